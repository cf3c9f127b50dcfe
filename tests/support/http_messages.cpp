/*
 * Turns received bytes into requests and answers into bytes to send. ServerRequest::take() cuts
 * one request off the front of a growing buffer and parses a JSON or form body by its content
 * type. ServerAnswer's factories build on one another, and onTheWire() writes the result out.
 */
#include "support/http_messages.h"

#include "core/text.h"

namespace dizur {
namespace {

const QByteArray endOfHead = "\r\n\r\n";

QList<FormPart> formParts(const QByteArray& body, const QByteArray& boundary)
{
    static const auto disposition = pattern(uR"re(form-data; name="([^"]*)"(?:; filename="([^"]*)")?)re");
    const QByteArray separator = "\r\n--" + boundary;
    QList<FormPart> parts;
    // The body opens with its boundary but no line break before it, so the first separator found
    // is the end of the first part. The closing boundary ends the last part, and no separator
    // follows it.
    for (qsizetype start = 0, end = 0; (end = body.indexOf(separator, start)) >= 0; start = end + separator.size()) {
        const qsizetype content = body.indexOf(endOfHead, start) + endOfHead.size();
        const auto match = disposition.match(QString::fromUtf8(body.mid(start, content - start)));
        // An empty file name still counts as captured, so a file without a name stays a file.
        parts.append({match.captured(1), match.hasCaptured(2) ? std::optional(match.captured(2)) : std::nullopt,
            body.mid(content, end - content)});
    }
    return parts;
}

} // namespace

QString ServerRequest::query(const QString& key) const
{
    for (const QString& pair : target.section(u'?', 1).split(u'&')) {
        // Keys are compared as sent, and the first match wins. Plus signs become spaces before the
        // percent codes are decoded, so "a+b%2Bc" gives "a b+c".
        if (pair.section(u'=', 0, 0) == key)
            return QUrl::fromPercentEncoding(pair.section(u'=', 1).toLatin1().replace('+', ' '));
    }
    return {};
}

FormPart ServerRequest::part(const QString& name) const
{
    const auto found = std::ranges::find(parts, name, &FormPart::name);
    return found == parts.end() ? FormPart() : *found;
}

std::optional<ServerRequest> ServerRequest::take(QByteArray& received)
{
    const qsizetype headSize = received.indexOf(endOfHead);
    // Nothing has been removed yet, here or at the check of the length, so the caller can add more
    // bytes and try again.
    if (headSize < 0)
        return std::nullopt;
    const QStringList lines = QString::fromLatin1(received.first(headSize)).split(u"\r\n"_s);
    ServerRequest request{.verb = lines[0].section(u' ', 0, 0), .target = lines[0].section(u' ', 1, 1)};
    // Splits at the first colon only, so "Host: localhost:8080" keeps its port. Of a repeated
    // header the last one stays.
    for (const QString& line : lines.sliced(1))
        request.headers[line.section(u':', 0, 0).toLower()] = line.section(u':', 1).trimmed();

    const qsizetype start = headSize + endOfHead.size();
    // Without this header the length is 0 and the body is empty.
    const qsizetype length = request.header("Content-Length").toUInt();
    if (received.size() < start + length)
        return std::nullopt;
    request.body = received.sliced(start, length);
    // Bytes of a following request stay in the buffer for the next call.
    received.remove(0, start + length);

    const QString type = request.header("Content-Type");
    if (type.startsWith(u"application/json"))
        request.json = Json::tryParse(request.body).value_or(Json());
    // Everything after "boundary=" is taken as it stands, so the boundary must come last and
    // without quotes.
    if (type.startsWith(u"multipart/form-data"))
        request.parts = formParts(request.body, type.section(u"boundary="_s, 1).toLatin1());
    return request;
}

ServerAnswer::ServerAnswer(const Json& json, int status)
    : status(status), headers{{"Content-Type", "application/json"}}, body(json.toUtf8())
{
}

ServerAnswer ServerAnswer::bytes(QByteArray body, QByteArray contentType, int status)
{
    ServerAnswer answer(Json(), status);
    answer.body = std::move(body);
    return answer.withHeader("Content-Type", contentType);
}

ServerAnswer ServerAnswer::error(int status, const QString& detail)
{
    const ServerAnswer answer =
        detail.isEmpty() ? bytes({}, "text/plain", status) : ServerAnswer(Json::object({{"detail", detail}}), status);
    // HTTP expects a 401 to name the way to sign in.
    return status == 401 ? answer.withHeader("WWW-Authenticate", "Bearer") : answer;
}

ServerAnswer ServerAnswer::untilClosed(QByteArray body)
{
    ServerAnswer answer = bytes(std::move(body));
    answer.endsByClosing = true;
    return answer.withHeader("Connection", "close");
}

ServerAnswer ServerAnswer::drop()
{
    ServerAnswer answer = ok();
    answer.dropped = true;
    return answer;
}

ServerAnswer ServerAnswer::withHeader(const QByteArray& name, const QByteArray& value) const
{
    ServerAnswer answer = *this;
    answer.headers[name] = value;
    return answer;
}

QByteArray ServerAnswer::onTheWire() const
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    for (auto header = headers.begin(); header != headers.end(); ++header)
        text += header.key() + ": " + header.value() + "\r\n";
    // A length that a test has set itself is sent as it is, even if it doesn't fit the body.
    if (!headers.contains("Content-Length") && !endsByClosing)
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The empty line that ends the head follows directly, so `headerLines` must bring the line
    // break of its last line.
    return text + headerLines + "\r\n" + body;
}

} // namespace dizur
