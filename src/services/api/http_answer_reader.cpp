/*
 * Reads an HTTP/1.x answer piece by piece as its bytes arrive, and writes the head of a request.
 * `feed` runs a state machine: line states gather bytes up to a line feed and pass the line to
 * `readLine`, and body states pass bytes to `readBody`. `endHead` chooses how the body is framed,
 * and so which states follow. The owner empties the body with `takeBody`, reports the end of the
 * connection with `close`, and asks `keepsConnection` whether it can serve again. A breach of the
 * format goes through `fail`, after which the reader takes nothing more.
 */
#include "services/api/http_answer_reader.h"

#include "core/error.h"

#include <limits>

namespace dizur {
namespace {

/// A chunk-size line holds a few hex digits and perhaps extensions, which say nothing that Dizur reads.
constexpr qsizetype maxChunkLine = 4096;
/// Fifteen hex digits name less than 2^60 bytes, so that no sum of sizes overflows.
constexpr qsizetype maxChunkDigits = 15;
/// Eighteen decimal digits stay below 2^63.
constexpr qsizetype maxLengthDigits = 18;

const QString tooManyLines =
    u"Serverns svar har fler eller längre rubrikrader än Dizur kan läsa, och togs inte emot."_s;

// Space and tab only, so `trimmed` leaves a stray CR in place for the checks that refuse it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// A character of a token, the shape of a field name or a method.
bool isTokenCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, isTokenCharacter);
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

/// The comma-separated elements of a list field, blanks around them gone, empty ones left out.
QList<QByteArrayView> elements(QByteArrayView value)
{
    // " gzip , ,chunked" gives "gzip" and "chunked". The results are views into `value`, whose
    // bytes must outlive them.
    QList<QByteArrayView> result;
    while (true) {
        const qsizetype comma = value.indexOf(',');
        if (const QByteArrayView item = trimmed(comma < 0 ? value : value.first(comma)); !item.isEmpty())
            result.append(item);
        if (comma < 0)
            return result;
        value = value.sliced(comma + 1);
    }
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

QString invalidAnswerText()
{
    return u"Svaret från servern var inte ett giltigt HTTP-svar. Kontrollera att adressen går till Dizurs server."_s;
}

// `bodiless` is for an answer that has no body whatever its head declares, as to a HEAD request.
// The answer itself does not show this, so the caller must say it.
HttpAnswerReader::HttpAnswerReader(bool bodiless) : m_bodiless(bodiless) {}

// Never returns, and the checks that call it rely on that. The state is set before the throw, so
// that a later `feed` throws too.
void HttpAnswerReader::fail(const QString& reason)
{
    m_state = State::Failed;
    m_line.clear();
    m_body.clear();
    throw Error::format(reason);
}

// Gives the first field of that name. An absent field and one with an empty value look the same.
QByteArray HttpAnswerReader::field(QByteArrayView name) const
{
    for (const HttpField& field : m_fields)
        if (name.compare(field.name, Qt::CaseInsensitive) == 0)
            return field.value;
    return {};
}

// Keeps the order of arrival. Use this for fields that may be repeated, where `field` would see
// only the first.
QList<QByteArray> HttpAnswerReader::fieldValues(QByteArrayView name) const
{
    QList<QByteArray> result;
    for (const HttpField& field : m_fields)
        if (name.compare(field.name, Qt::CaseInsensitive) == 0)
            result.append(field.value);
    return result;
}

QByteArray HttpAnswerReader::takeBody()
{
    return std::exchange(m_body, {});
}

bool HttpAnswerReader::keepsConnection() const
{
    // HTTP/1.0 closes unless agreed otherwise, and a body that ran to the close has used the
    // connection up. With both framings given, or bytes left over, it is uncertain where the next
    // answer would begin.
    if (!hasEnded() || m_minor != 1 || m_toClose || m_bothFramings || m_leftOver > 0)
        return false;
    for (const QByteArray& value : fieldValues("Connection"))
        for (QByteArrayView option : elements(value))
            if (option.compare("close", Qt::CaseInsensitive) == 0)
                return false;
    return true;
}

void HttpAnswerReader::feed(QByteArrayView bytes)
{
    if (m_state == State::Failed)
        throw Error::format(invalidAnswerText());
    while (!bytes.isEmpty()) {
        qsizetype used = 0;
        switch (m_state) {
        case State::Ended:
        // Bytes after the end belong to no answer that was asked for. They are counted, not kept,
        // and the count bars reuse.
        case State::Failed: m_leftOver += bytes.size(); return;
        case State::Body:
        case State::ChunkData: used = readBody(bytes); break;
        case State::Head:
        case State::Chunk:
        case State::ChunkEnd:
        case State::Trailer: {
            // The bytes may be cut anywhere. For "0\r\nrest" `end` is 2, `part` is "0\r" and
            // `used` is 3, so the line feed is consumed but not stored.
            const qsizetype end = bytes.indexOf('\n');
            const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
            used = end < 0 ? bytes.size() : end + 1;
            const bool isHeadLine = m_state == State::Head || m_state == State::Trailer;
            // Both limits are tested before the append, so `m_line` cannot outgrow them. Chunk
            // lines have a limit each instead of sharing the head's total, since a long body may
            // have very many.
            if (isHeadLine && m_headBytes + used > maxHeadBytes)
                fail(tooManyLines);
            if (!isHeadLine && m_line.size() + used > maxChunkLine)
                fail(invalidAnswerText());
            m_line.append(part);
            // Bytes that cannot begin a status line end the reading at once, rather than once a line ends: an answer
            // of another protocol need have none.
            if (m_state == State::Head && !m_seenStatus) {
                static constexpr QByteArrayView start = "HTTP/1.";
                // Only as much as has arrived is compared: "HT" passes for now, while "SSH" fails
                // at once.
                const qsizetype known = std::min(m_line.size(), start.size());
                if (QByteArrayView(m_line).first(known) != start.first(known))
                    fail(invalidAnswerText());
            }
            m_used += used;
            if (isHeadLine)
                m_headBytes += used;
            // The line is unfinished. Its start stays in `m_line` until the next call.
            if (end < 0)
                return;
            QByteArray line = std::exchange(m_line, {});
            // One CR before the line feed is part of the line ending. Any other is left for the
            // line's reader to refuse.
            if (line.endsWith('\r'))
                line.chop(1);
            readLine(line);
            bytes = bytes.sliced(used);
            // Skips the counting below, since these bytes are already counted.
            continue;
        }
        }
        m_used += used;
        bytes = bytes.sliced(used);
    }
}

void HttpAnswerReader::close()
{
    if (m_state == State::Failed || m_state == State::Ended)
        return;
    // Only a body without declared length ends rightly with the connection. Anything else was cut
    // short, such as 60 bytes received of a `Content-Length` of 100.
    if (m_state == State::Body && m_toClose) {
        m_state = State::Ended;
        return;
    }
    m_cutShort = true;
}

void HttpAnswerReader::readLine(QByteArrayView line)
{
    switch (m_state) {
    case State::Head:
        if (!m_seenStatus)
            return readStatusLine(line);
        if (line.isEmpty())
            return endHead();
        return readField(line, m_fields);
    case State::Trailer:
        if (line.isEmpty()) {
            m_state = State::Ended;
            return;
        }
        return readField(line, m_trailers);
    case State::Chunk: return readChunkSize(line);
    case State::ChunkEnd:
        // A chunk's data must be followed by an empty line; anything else means that its size was
        // wrong.
        if (!line.isEmpty())
            fail(invalidAnswerText());
        m_state = State::Chunk;
        return;
    default: return;
    }
}

// "HTTP/1.1 200" is exactly 12 characters and is accepted without a reason. A 13th must be a
// space, so "HTTP/1.1 2000" fails. The size is tested first because the rest indexes into the
// line.
void HttpAnswerReader::readStatusLine(QByteArrayView line)
{
    // HTTP/1.x SP 3DIGIT [SP reason]
    const bool valid = line.size() >= 12 && line.startsWith("HTTP/1.") && (line[7] == '0' || line[7] == '1')
        && line[8] == ' ' && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11])
        && (line.size() == 12 || line[12] == ' ') && !line.contains('\0') && !line.contains('\r');
    if (!valid)
        fail(invalidAnswerText());
    m_status = line.sliced(9, 3).toInt();
    m_minor = line[7] - '0';
    // 101 switches to another protocol, which Dizur never asks for.
    if (m_status < 100 || m_status > 599 || m_status == 101)
        fail(invalidAnswerText());
    m_seenStatus = true;
    // The count runs on through interim answers and trailers, so an endless row of interim answers
    // meets the limit too.
    if (++m_headLines > maxHeadLines)
        fail(tooManyLines);
}

void HttpAnswerReader::readField(QByteArrayView line, QList<HttpField>& into)
{
    if (++m_headLines > maxHeadLines)
        fail(tooManyLines);
    // A line that begins with a blank continues the one before it, in a folding that HTTP/1.1 no longer allows. A
    // name with a blank before its colon could be read as two different names.
    const qsizetype colon = line.indexOf(':');
    // `colon` is -1 without a colon and 0 with an empty name.
    if (colon <= 0 || !isToken(line.first(colon)))
        fail(invalidAnswerText());
    const QByteArrayView value = trimmed(line.sliced(colon + 1));
    if (value.contains('\0') || value.contains('\r'))
        fail(invalidAnswerText());
    into.append({line.first(colon).toByteArray(), value.toByteArray()});
}

void HttpAnswerReader::endHead()
{
    if (m_status < 200) {
        // An interim answer says that the final one is coming.
        ++m_interim;
        // The state stays `Head`, and the next line is read as a new status line. The interim
        // fields must go, or they would mix with those of the final answer.
        m_fields.clear();
        m_seenStatus = false;
        return;
    }
    const QList<QByteArray> codings = fieldValues("Transfer-Encoding");
    const QList<QByteArray> lengths = fieldValues("Content-Length");
    if (!codings.isEmpty()) {
        QList<QByteArrayView> all;
        for (const QByteArray& value : codings)
            all += elements(value);
        // Chunked is the only coding that Dizur reads, and it frames the body once.
        if (m_minor == 0 || all.size() != 1 || all.front().compare("chunked", Qt::CaseInsensitive) != 0)
            fail(invalidAnswerText());
        // Chunked framing wins over any `Content-Length`, whose value is then not even parsed.
        m_chunked = true;
        m_bothFramings = !lengths.isEmpty();
    } else if (!lengths.isEmpty()) {
        for (const QByteArray& value : lengths) {
            const QList<QByteArrayView> items = elements(value);
            if (items.isEmpty())
                fail(invalidAnswerText());
            // Repeated lengths are accepted if they agree: "5, 5" means 5, while "5, 6" fails.
            // Testing for digits also refuses "+5", which the conversion would take.
            for (QByteArrayView item : items) {
                if (item.size() > maxLengthDigits || !std::ranges::all_of(item, isDigit))
                    fail(invalidAnswerText());
                const qint64 length = item.toLongLong();
                if (m_declared && *m_declared != length)
                    fail(invalidAnswerText());
                m_declared = length;
            }
        }
    }
    // Comes after the framing checks, so a malformed framing fails even where no body follows.
    if (m_bodiless || m_status == 204 || m_status == 304) {
        m_declared.reset();
        m_state = State::Ended;
        return;
    }
    if (m_chunked) {
        m_state = State::Chunk;
        return;
    }
    m_toClose = !m_declared;
    m_left = m_declared.value_or(0);
    // A length of 0 must end here, since no further byte may come to move the state on.
    m_state = m_toClose || m_left > 0 ? State::Body : State::Ended;
}

void HttpAnswerReader::readChunkSize(QByteArrayView line)
{
    // "1a;name=x" gives 26 bytes, with the extension ignored. Leading zeros count towards the
    // limit on digits.
    qsizetype digits = 0;
    while (digits < line.size() && isHex(line[digits]))
        ++digits;
    if (digits == 0 || digits > maxChunkDigits)
        fail(invalidAnswerText());
    const QByteArrayView rest = trimmed(line.sliced(digits));
    if (!rest.isEmpty() && rest.front() != ';')
        fail(invalidAnswerText());
    if (rest.contains('\0') || rest.contains('\r'))
        fail(invalidAnswerText());
    const qint64 size = line.first(digits).toLongLong(nullptr, 16);
    // Size 0 marks the last chunk. Trailer fields may follow, up to an empty line.
    if (size == 0) {
        m_state = State::Trailer;
        return;
    }
    m_left = size;
    m_state = State::ChunkData;
}

qsizetype HttpAnswerReader::readBody(QByteArrayView bytes)
{
    // Takes no more than the body still needs: with 10 left and 14 given it takes 10, and `feed`
    // goes on with the other 4 in the next state.
    const qsizetype used = m_toClose ? bytes.size() : qsizetype(std::min<qint64>(m_left, bytes.size()));
    m_body.append(bytes.first(used));
    m_bodyReceived += used;
    if (m_toClose)
        return used;
    m_left -= used;
    if (m_left == 0)
        m_state = m_state == State::ChunkData ? State::ChunkEnd : State::Ended;
    return used;
}

// Gives everything up to and including the empty line; the body is sent separately and must be
// `bodyLength` bytes long.
QByteArray requestHead(const HttpRequest& request, qint64 bodyLength)
{
    const auto refuse = [](const QByteArray& name) {
        throw Error::format(u"Ogiltigt värde för "_s + QString::fromLatin1(name) + u'.');
    };
    if (!isToken(request.verb))
        refuse(request.verb);
    QByteArray target = request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    const QString name = request.url.host();
    // A colon in the host name means an IPv6 address, which needs brackets. Other names are put in
    // their ASCII form.
    QByteArray host = name.contains(u':') ? '[' + name.toLatin1() + ']' : QUrl::toAce(name);
    const int usualPort = request.url.scheme() == u"https" ? 443 : 80;
    // The port is named only when it is not the scheme's own: https on 8443 gives ":8443", on 443
    // nothing.
    if (request.url.port(usualPort) != usualPort)
        host += ':' + QByteArray::number(request.url.port());

    QByteArray head = request.verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (auto header = request.headers.begin(); header != request.headers.end(); ++header) {
        // A line break in a value would end the field early and let the rest pass as another
        // field.
        const QByteArray& value = header.value();
        if (!isToken(header.key()) || value.contains('\r') || value.contains('\n') || value.contains('\0'))
            refuse(header.key());
        head += header.key() + ": " + value + "\r\n";
    }
    // A write states its length even when it is 0, so that the server does not wait for a body.
    if (request.isWrite())
        head += "Content-Length: " + QByteArray::number(bodyLength) + "\r\n";
    // A packed answer is unpacked on a worker, and with a bound. A file is asked for as it is, since it is saved as it
    // comes.
    if (!request.headers.contains("Accept-Encoding"))
        head += request.saveTo.isEmpty() ? "Accept-Encoding: gzip, deflate\r\n" : "Accept-Encoding: identity\r\n";
    if (request.ownConnection)
        head += "Connection: close\r\n";
    return head + "\r\n";
}

} // namespace dizur
