#include "services/api/http_exchange.h"

#include "core/files.h"
#include "core/sha256.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/api/answer_unpacking.h"
#include "services/api/certificate_refusal.h"
#include "services/api/connection_pool.h"
#include "services/api/http_answer_reader.h"
#include "services/api/upload_device.h"

#include <numeric>

namespace dizur {
namespace {

/// The most that one read takes from an answer: the socket holds no more than this ahead of it.
constexpr qint64 readSize = HttpConnection::readBufferSize;

const QString largestHeldText = u"512 MiB"_s;

/// The most of a refusal, an answer outside 2xx, that is read, as it came and unpacked. Its only use is the sentence
/// that tells why, which a server keeps to a line or a list of the fields that it refused: a list of an error for each
/// of thousands of rows stays under this. A longer one is told by its status alone, and no more of it is read.
constexpr qint64 largestRefusal = qint64(1) << 20;

/// How much of a request body is handed to the socket ahead of what has left it: the rest is read from its files only
/// as the socket drains.
constexpr qint64 sendAhead = 256 * 1024;
constexpr qint64 sendBlock = 64 * 1024;

const QString brokenText = u"Anslutningen till servern bröts."_s;

/// The pieces as one, each freed once it is copied, so that the body is held about once rather than twice.
QByteArray joinedOnce(QByteArrayList pieces, qint64 size)
{
    QByteArray whole;
    whole.reserve(size);
    for (QByteArray& piece : pieces)
        whole.append(std::exchange(piece, {}));
    return whole;
}

/// Copying megabytes would hold up the UI thread, so a large body is put together on a worker.
Task<QByteArray> joined(QByteArrayList pieces)
{
    if (pieces.size() <= 1)
        co_return pieces.value(0);
    const qint64 size = std::accumulate(pieces.begin(), pieces.end(), qint64(0),
        [](qint64 sum, const QByteArray& piece) { return sum + piece.size(); });
    if (size <= readSize)
        co_return joinedOnce(std::move(pieces), size);
    co_return co_await inBackground([&pieces, size] { return joinedOnce(std::exchange(pieces, {}), size); });
}

/// The system's own texts are English, and name Qt's classes. Nothing where it names no cause that the user can act
/// on.
std::optional<QString> networkFaultCause(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::SslHandshakeFailedError:
        return u"den säkra anslutningen till servern kunde inte upprättas."_s;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return u"proxyservern som datorn är inställd på släppte inte igenom anslutningen."_s;
    default: return std::nullopt;
    }
}

/// One request and its answer. Destroying it abandons both.
class Exchange {
public:
    explicit Exchange(HttpRequest request)
        : m_request(std::move(request)), m_origin(Origin::of(m_request.url)), m_reader(m_request.verb == "HEAD")
    {
        if (m_origin.scheme != u"http" && m_origin.scheme != u"https")
            throw Error(u"Nätverksfel: adressen börjar inte med http:// eller https://."_s, Error::Kind::Transport);
        // Opens every file at once, so that nothing is sent when one of them cannot be read.
        if (m_request.isWrite())
            m_upload = std::make_unique<UploadDevice>(m_request.body);
        m_head = requestHead(m_request, m_upload ? m_upload->length() : 0);
        if (m_request.totalLimit)
            m_totalTimer.once(*m_request.totalLimit, [this] { fail(unansweredTimeout()); });
        if (m_request.firstByteLimit)
            m_firstByteTimer.once(*m_request.firstByteLimit, [this] { fail(unansweredTimeout()); });
        restartIdleTimer();
        if (m_request.ownConnection) {
            use(std::make_unique<HttpConnection>(m_origin));
        } else {
            m_ticket = ConnectionPool::shared().ask(
                m_origin, [this](std::unique_ptr<HttpConnection> connection) { use(std::move(connection)); });
        }
    }

    Exchange(const Exchange&) = delete;

    ~Exchange()
    {
        if (m_ticket)
            ConnectionPool::shared().cancel(m_ticket);
        release(false);
        // What arrived of an answer that failed, up to the bound.
        if (m_received >= readSize && !m_pieces.isEmpty())
            destroyInBackground(std::exchange(m_pieces, {}));
    }

    Task<HttpAnswer> answer()
    {
        co_await m_ended.wait();
        if (m_saved)
            co_await inBackground([this] { m_saved->finish(); });
        m_answer.heldLimit = bound();
        try {
            if (isPacked())
                m_answer.body = co_await inBackground([this] { return unpacked(); });
            else
                m_answer.body = co_await joined(std::move(m_pieces));
        } catch (const std::bad_alloc&) {
            throw answered(Error::current());
        }
        co_return std::move(m_answer);
    }

private:
    void use(std::unique_ptr<HttpConnection> connection)
    {
        m_ticket = 0;
        m_connection = std::move(connection);
        QObject* user = m_connection->newUser();
        QAbstractSocket* socket = &m_connection->socket();
        QObject::connect(socket, &QAbstractSocket::readyRead, user, [this] { guarded(&Exchange::receive); });
        QObject::connect(socket, &QAbstractSocket::bytesWritten, user, [this](qint64 written) {
            m_sent += written;
            guarded(&Exchange::sendBody);
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, user, [this] { guarded(&Exchange::closed); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, user, [this](QAbstractSocket::SocketError error) {
            m_socketError = error;
            guarded(&Exchange::socketFailed);
        });
        if (m_connection->isReady())
            sendHead();
        else
            m_connection->open([this] { guarded(&Exchange::sendHead); });
    }

    /// The place in the pool stays this exchange's until it ends; the connection stays open for another request only
    /// if `keep`, and only in the pool.
    void release(bool keep)
    {
        if (!m_connection)
            return;
        if (m_request.ownConnection)
            m_connection.reset();
        else
            ConnectionPool::shared().giveBack(std::move(m_connection), keep);
    }

    void fail(const Error& failure)
    {
        m_ended.fail(failure);
        release(false);
    }

    /// No exception may pass through Qt's signal delivery. A failure ends the exchange, and nothing more is read:
    /// its connection is closed.
    void guarded(void (Exchange::*step)())
    {
        if (m_ended.isDone())
            return;
        try {
            (this->*step)();
        } catch (const Error&) {
            // Kept whole, so that a caller can tell a refused certificate.
            m_ended.fail(std::current_exception());
        } catch (const std::exception&) {
            m_ended.fail(Error::current());
        }
        if (m_ended.hasFailed())
            release(false);
    }

    void restartIdleTimer()
    {
        if (m_request.idleLimit)
            m_idleTimer.once(*m_request.idleLimit, [this] { fail(unansweredTimeout()); });
    }

    void sendHead()
    {
        m_connection->socket().write(m_head);
        sendBody();
    }

    /// The body is read from its files as the socket drains, so that no more than a few blocks of it are held. Once
    /// the answer has ended, as a refusal may before the body is all sent, no more of it goes.
    void sendBody()
    {
        QAbstractSocket& socket = m_connection->socket();
        while (m_upload && m_upload->bytesAvailable() > 0 && socket.bytesToWrite() < sendAhead) {
            QByteArray block(std::min(sendBlock, m_upload->bytesAvailable()), Qt::Uninitialized);
            const qint64 count = m_upload->read(block.data(), block.size());
            if (count <= 0)
                throw m_upload->failure().value_or(Error::fileSystem(u"Filen kunde inte läsas."_s, {}));
            socket.write(block.constData(), count);
        }
    }

    /// Whether every byte of the request has been handed to the socket.
    bool isSent() const { return !m_upload || m_upload->bytesAvailable() == 0; }

    void receive()
    {
        restartIdleTimer();
        QAbstractSocket& socket = m_connection->socket();
        while (!m_ended.isDone() && socket.bytesAvailable() > 0)
            read(socket.read(readSize));
    }

    void read(const QByteArray& bytes)
    {
        m_answerBegun |= !bytes.isEmpty();
        try {
            m_reader.feed(bytes);
        } catch (const Error& malformed) {
            throw answered(malformed);
        }
        if (!m_hasHead && m_reader.hasHead())
            readHead();
        if (m_hasHead) {
            if (const QByteArray body = m_reader.takeBody(); !body.isEmpty())
                take(body);
        }
        if (!m_ended.isDone() && m_reader.hasEnded())
            finish();
    }

    /// The connection has closed: what came before the close is read first.
    void closed()
    {
        receive();
        if (m_ended.isDone())
            return;
        if (!m_answerBegun) {
            // A connection that had carried an answer may have been closed by the server while this read was on its
            // way. A write is never sent twice.
            if (!m_request.isWrite() && m_connection->isReused() && !m_resent) {
                m_resent = true;
                m_sent = 0;
                m_connection.reset();
                return use(std::make_unique<HttpConnection>(m_origin));
            }
            throw transportFailure(brokenText);
        }
        m_reader.close();
        if (!m_reader.hasEnded())
            throw transportFailure(brokenText);
        finish();
    }

    void socketFailed()
    {
        if (m_socketError == QAbstractSocket::RemoteHostClosedError)
            return closed();
        if (m_socketError == QAbstractSocket::SslHandshakeFailedError) {
            if (auto refusal = CertificateRefused::from(m_request.url.host(), m_connection->certificateErrors()))
                throw *refusal;
        }
        throw transportFailure(transportText());
    }

    /// The status line and the headers of the final answer have arrived.
    void readHead()
    {
        m_firstByteTimer.stop();
        m_hasHead = true;
        m_answer.status = m_reader.status();
        m_answer.contentType = m_reader.field("Content-Type");
        if (const QByteArray location = m_reader.field("Location"); !location.isEmpty())
            m_answer.location = m_request.url.resolved(QUrl::fromEncoded(location)).toEncoded();
        m_encoding = m_reader.field("Content-Encoding");
    }

    void take(const QByteArray& bytes)
    {
        if (m_answer.status == 200 && !m_request.saveTo.isEmpty())
            return save(bytes);
        m_pieces.append(bytes);
        m_received += bytes.size();
        // A packed body is checked once it is unpacked.
        if (m_answer.status == 200 && !isPacked())
            expectPiece(bytes, m_received);
        if (m_received <= boundAsItCame())
            return;
        if (isRefusal())
            return toldByStatus();
        if (isLimited()) {
            // The caller tells by the size.
            m_ended.complete();
            return release(false);
        }
        throw answered(u"Serverns svar är större än "_s + largestHeldText + u" och togs inte emot."_s);
    }

    /// Whether the body arrives packed, and is unpacked at the end.
    bool isPacked() const { return isPackedEncoding(m_encoding); }

    /// Whether the answer is no success, and its body at most a sentence of why.
    bool isRefusal() const { return m_answer.status < 200 || m_answer.status >= 300; }

    /// The most of the body that is kept, unpacked, whatever the status: the call's own limit for any success, as
    /// for the one that it expects, and a sentence for a refusal, which says why the call failed rather than what it
    /// asked for, within the call's limit for refusals.
    qint64 bound() const
    {
        if (isRefusal() || isNoFile())
            return std::min(m_request.refusalLimit.value_or(largestRefusal), largestRefusal);
        return std::min(m_request.bodyLimit.value_or(largestHeldAnswer), largestHeldAnswer);
    }

    /// Whether the answer is a success other than 200 to a request that saves a file: it is no file, and says no
    /// more than a refusal would, so it is held no further than one.
    bool isNoFile() const { return !m_request.saveTo.isEmpty() && m_answer.status != 200; }

    /// Whether the caller named a bound of its own for a success, and tells a body past it by its size.
    bool isLimited() const { return !isRefusal() && bound() < largestHeldAnswer; }

    /// A packed body longer than this unpacks to more than the bound: deflate adds a few bytes for every block that it
    /// cannot pack, and its wrapping a few dozen.
    qint64 boundAsItCame() const
    {
        const qint64 unpacked = bound();
        return isPacked() && unpacked < largestHeldAnswer ? unpacked + unpacked / 4096 + 1024 : unpacked;
    }

    /// The refusal ends here, without its body.
    void toldByStatus()
    {
        m_pieces.clear();
        m_received = 0;
        m_ended.complete();
        release(false);
    }

    /// The packed body, unpacked and checked as one that came as it is would have been; run on a worker, while nothing
    /// else touches the exchange. It may pass the caller's limit by a byte, and no further; past the one for all
    /// answers it is refused. The body of a failure that cannot be unpacked is left out, so that the failure is told
    /// by its status, as one whose body is not JSON would be.
    QByteArray unpacked()
    {
        const qint64 bound = this->bound();
        QByteArray body;
        try {
            body = unpackedBody(std::exchange(m_pieces, {}), m_encoding, bound);
        } catch (const Error& unreadable) {
            if (isRefusal())
                return {};
            throw answered(unreadable);
        }
        if (isRefusal())
            return body.size() > bound ? QByteArray() : body;
        if (!isLimited() && body.size() > largestHeldAnswer)
            throw answered(u"Serverns svar packas upp till mer än "_s + largestHeldText + u" och togs inte emot."_s);
        if (m_answer.status == 200 && body.size() <= bound) {
            expectPiece(body, body.size());
            expectWhole(body.size());
        }
        return body;
    }

    /// The server has answered, but not with what Dizur can take: a write was received, and may have been carried out.
    Error answered(Error failure) const
    {
        if (m_request.isWrite())
            failure.setOutcomeUnknown();
        return failure;
    }
    Error answered(const QString& text) const { return answered(Error::format(text)); }

    void save(const QByteArray& bytes)
    {
        // The file was asked for as it is: packed, it is not what the server keeps.
        if (isPacked())
            throw answered(
                u"Servern skickade filen packad fast den ombads skicka den som den är, och den sparades inte."_s);
        if (!m_saved)
            m_saved =
                std::make_unique<SafeFileWriter>(m_request.saveTo, ReplaceRule{.temporarySuffix = u".dizur-part"_s});
        expectPiece(bytes, m_saved->size() + bytes.size());
        m_saved->write(bytes);
        if (m_request.onSaved) {
            m_request.onSaved(m_saved->size(), m_reader.declaredLength().value_or(0));
            stateChanged();
        }
        if (m_request.bodyLimit && m_saved->size() > *m_request.bodyLimit) {
            m_ended.complete();
            release(false);
        }
    }

    /// The answer has ended, by its framing or by the close.
    void finish()
    {
        const qint64 received = m_saved ? m_saved->size() : m_received;
        if (m_answer.status == 200 && !isPacked())
            expectWhole(received);
        // No file that Dizur fetches is empty: an empty one would be kept as if it were whole.
        if (m_answer.status == 200 && !m_request.saveTo.isEmpty() && received == 0 && m_request.expectedSize != 0)
            throw Error::format(u"Servern skickade en tom fil."_s);
        m_ended.complete();
        // The rest of a body that the server no longer waits for would be taken for the next request.
        release(m_reader.keepsConnection() && isSent() && !m_request.ownConnection);
    }

    /// A body that has outgrown the length that the list gave is refused before more of it is kept.
    void expectPiece(QByteArrayView bytes, qint64 total)
    {
        if (m_request.expectedSize && total > *m_request.expectedSize)
            throw Error::format(u"Servern skickade mer än de "_s + intText(*m_request.expectedSize)
                + u" byte som filen ska vara på."_s);
        if (m_request.expectedSha256) {
            if (!m_digest)
                m_digest = std::make_unique<Sha256>();
            m_digest->add(bytes);
        }
    }

    /// Without a declared length, a server that closes half-way looks like one that had no more to send; what the list
    /// said tells them apart. Throwing here leaves no file: the saved part is removed with the exchange.
    void expectWhole(qint64 received)
    {
        if (m_request.expectedSize && received != *m_request.expectedSize) {
            throw transportFailure(u"Anslutningen till servern bröts efter "_s + intText(received) + u" av "_s
                + intText(*m_request.expectedSize) + u" byte."_s);
        }
        if (m_request.expectedSha256) {
            const QString digest = m_digest ? m_digest->finish() : sha256({});
            if (digest != m_request.expectedSha256->toLower())
                throw Error::format(u"Filen från servern stämmer inte med sin SHA-256-summa."_s);
        }
    }

    /// Only a write of which no byte has left leaves no doubt that the server did not carry it out.
    bool mayHaveArrived() const { return m_request.isWrite() && m_sent > 0; }

    Error transportFailure(const QString& text) const
    {
        Error failure(text, Error::Kind::Transport);
        if (mayHaveArrived())
            failure.setOutcomeUnknown();
        return failure;
    }

    Error unansweredTimeout() const
    {
        Error failure = Error::timeout();
        if (mayHaveArrived())
            failure.setOutcomeUnknown();
        return failure;
    }

    QString transportText() const
    {
        switch (m_socketError) {
        case QAbstractSocket::ConnectionRefusedError: return u"Servern tar inte emot anslutningar."_s;
        case QAbstractSocket::HostNotFoundError: return u"Servern "_s + m_request.url.host() + u" hittades inte."_s;
        case QAbstractSocket::RemoteHostClosedError: return brokenText;
        case QAbstractSocket::SocketTimeoutError: return u"Servern svarade inte i tid."_s;
        default: break;
        }
        if (const std::optional<QString> cause = networkFaultCause(m_socketError))
            return u"Nätverksfel: "_s + *cause;
        // Once the server was reached, the way there is no longer in doubt; the connection broke.
        if (m_sent > 0 || m_answerBegun)
            return brokenText;
        return u"Nätverksfel: datorn når inte servern över nätverket. Kontrollera nätverksanslutningen och "
               u"serveradressen."_s;
    }

    const HttpRequest m_request;
    const Origin m_origin;
    std::unique_ptr<UploadDevice> m_upload;
    QByteArray m_head;
    quint64 m_ticket = 0;
    std::unique_ptr<HttpConnection> m_connection;
    QAbstractSocket::SocketError m_socketError = QAbstractSocket::UnknownSocketError;
    /// Bytes of the request that have left for the server.
    qint64 m_sent = 0;
    /// Whether a byte of the answer has come.
    bool m_answerBegun = false;
    bool m_resent = false;
    HttpAnswerReader m_reader;
    /// Whether the final answer's status line and headers have arrived.
    bool m_hasHead = false;
    QByteArray m_encoding;
    std::unique_ptr<SafeFileWriter> m_saved;
    std::unique_ptr<Sha256> m_digest;
    Timer m_totalTimer;
    Timer m_firstByteTimer;
    Timer m_idleTimer;
    HttpAnswer m_answer;
    /// The body as it arrived, put together at the end so that no piece is copied twice.
    QByteArrayList m_pieces;
    qint64 m_received = 0;
    Completer<> m_ended;
};

} // namespace

Task<HttpAnswer> sendOnce(HttpRequest request)
{
    Exchange exchange(std::move(request));
    co_return co_await exchange.answer();
}

} // namespace dizur
