#include "services/api/http_client.h"

#include "core/files.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/prompt_sending.h"
#include "services/api/answer_unpacking.h"
#include "services/api/certificate_refusal.h"
#include "services/api/upload_device.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <numeric>

namespace dizur {
namespace {

constexpr int maxRedirects = 5;

/// Why the latest handshake with each server was refused. Qt tells it to one of the requests that wait on a handshake,
/// and the others only that it failed; each of them is owed the reason.
QHash<QString, QList<QSslError>>& refusedHandshakes()
{
    static QHash<QString, QList<QSslError>> byServer;
    return byServer;
}

QString serverOf(const QUrl& url)
{
    return url.host() + u':' + intText(url.port(443));
}
/// The most that one read on the UI thread takes from an answer; a large one arrives in pieces of this size.
constexpr qint64 readBufferSize = 1 << 20;

/// The most of an answer that is held in memory, as it came and unpacked. The largest that a workshop's server gives
/// is the stock list: 100,000 lots with every field filled come to 140 MiB (bench/api), so this leaves room more than
/// three times over. What is larger than this is a file, and is saved as it comes.
constexpr qint64 largestHeldAnswer = qint64(512) << 20;
const QString largestHeldText = u"512 MiB"_s;

/// What the values parsed from an answer may take in memory. Any answer may take sixteen times the most of it that
/// was held, as a list of zeros would, up to 128 MiB; past that, four times its own size more, as the stock list of
/// 100,000 lots takes (bench/api). A text of few values can never ask for more than that, and one of many small ones
/// is refused before its values take hundreds of megabytes.
constexpr qint64 parsedPerByte = 4;
constexpr qint64 parsedPerHeldByte = 16;
constexpr qint64 parsedOfAnyShape = qint64(128) << 20;

/// The most of a refusal, an answer outside 2xx, that is read, as it came and unpacked. Its only use is the sentence
/// that tells why, which a server keeps to a line or a list of the fields that it refused: a list of an error for each
/// of thousands of rows stays under this. A longer one is told by its status alone, and no more of it is read.
constexpr qint64 largestRefusal = qint64(1) << 20;

QString charsetOf(const QByteArray& contentType)
{
    static const auto parameter = pattern(uR"(;\s*charset\s*=\s*"?([^";\s]+))");
    const QString type = QString::fromLatin1(contentType).toLower();
    if (const auto match = parameter.match(type); match.hasMatch())
        return match.captured(1);
    return trim(type.section(u';', 0, 0)) == u"application/json" ? u"utf-8"_s : u"iso-8859-1"_s;
}

/// The manager that requests share, made anew once the last one is retired.
QNetworkAccessManager*& currentManager()
{
    static QNetworkAccessManager* manager = nullptr;
    return manager;
}

QNetworkAccessManager* sharedManager()
{
    QNetworkAccessManager*& manager = currentManager();
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

/// A retired manager takes no new request, and goes, with its connections, once its last reply has gone.
void deleteIfIdle(QNetworkAccessManager* manager)
{
    if (manager != currentManager() && manager->findChildren<QNetworkReply*>().isEmpty())
        manager->deleteLater();
}

QNetworkRequest networkRequest(const HttpRequest& request)
{
    QNetworkRequest result(request.url);
    for (auto header = request.headers.begin(); header != request.headers.end(); ++header) {
        if (header.value().contains('\r') || header.value().contains('\n'))
            throw Error::format(u"Ogiltigt värde för "_s + QString::fromLatin1(header.key()) + u'.');
        result.setRawHeader(header.key(), header.value());
    }
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // HTTP/2 has resending rules of its own.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt would unpack a packed answer on the UI thread, and without a bound; one that it did not ask for itself it
    // leaves as it came, and Exchange unpacks it on a worker. A file is asked for as it is, since it is saved as it
    // comes.
    if (!request.headers.contains("Accept-Encoding"))
        result.setRawHeader("Accept-Encoding", request.saveTo.isEmpty() ? "gzip, deflate" : "identity");
    return result;
}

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
    if (size <= readBufferSize)
        co_return joinedOnce(std::move(pieces), size);
    co_return co_await inBackground([&pieces, size] { return joinedOnce(std::exchange(pieces, {}), size); });
}

class Exchange;

/// The exchanges under way, so that those on a manager that is retired can be told.
QList<Exchange*>& liveExchanges()
{
    static QList<Exchange*> exchanges;
    return exchanges;
}

/// One request and its answer. Destroying it abandons both.
class Exchange : public QObject {
public:
    explicit Exchange(const HttpRequest& request) : m_request(request)
    {
        liveExchanges().append(this);
        if (m_request.ownConnection)
            m_ownManager = std::make_unique<QNetworkAccessManager>(QCoreApplication::instance());
        start();
        if (request.totalLimit)
            m_totalTimer.once(*request.totalLimit, [this] { m_ended.fail(unansweredTimeout()); });
        if (request.firstByteLimit)
            m_firstByteTimer.once(*request.firstByteLimit, [this] { m_ended.fail(unansweredTimeout()); });
        restartIdleTimer();
    }

    ~Exchange() override
    {
        liveExchanges().removeOne(this);
        QNetworkAccessManager* const manager = m_manager;
        dropReply();
        if (!m_ownManager)
            deleteIfIdle(manager);
        // What arrived of an answer that failed, up to the bound.
        if (m_received >= readBufferSize && !m_pieces.isEmpty())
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

    /// Every connection of the shared manager that this exchange went through is given up, as one of them carried an
    /// interim answer: the final answer that followed it waits there, and would be read as the answer to the next
    /// request sent on it. The exchanges that the manager has not told of an answer yet may be the ones it reached.
    static void retire(QNetworkAccessManager* manager, const Exchange* teller)
    {
        if (manager != currentManager())
            return;
        currentManager() = nullptr;
        for (Exchange* exchange : QList(liveExchanges())) {
            if (exchange != teller && exchange->m_manager == manager && !exchange->m_hasHead)
                exchange->leave();
        }
        deleteIfIdle(manager);
    }

private:
    void start()
    {
        QNetworkRequest request = networkRequest(m_request);
        m_manager = m_ownManager ? m_ownManager.get() : sharedManager();
        if (m_request.verb == "GET") {
            m_reply = m_manager->get(request);
        } else {
            m_upload = std::make_unique<UploadDevice>(m_request.body);
            connect(
                m_upload.get(), &QIODevice::readChannelFinished, this, [this] { m_ended.fail(*m_upload->failure()); });
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            request.setHeader(QNetworkRequest::ContentLengthHeader, m_upload->length());
            // Unlike post(), this invents no content type.
            m_reply = m_manager->sendCustomRequest(request, m_request.verb, m_upload.get());
        }
        m_reply->setReadBufferSize(readBufferSize);
        // Qt's HTTP thread hears of the bound only once the request has started there, and one with a body starts on
        // the next turn of the event loop: told only now, Qt would hand its answer up as fast as it came, and a 401 or
        // 407, which it holds back to its end, whole at once.
        QMetaObject::invokeMethod(
            m_reply, [reply = m_reply] { reply->setReadBufferSize(readBufferSize); }, Qt::QueuedConnection);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { guarded(&Exchange::readHead); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { guarded(&Exchange::receive); });
        // Once a body's first block has left, its connection exists; the blocks after it are then sent without
        // waiting for the server to acknowledge the first.
        connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent) {
            m_reached |= sent > 0;
            if (sent > 0 && !std::exchange(m_sendsPromptly, true))
                sendPromptlyTo(quint16(m_request.url.port(m_request.url.scheme() == u"https" ? 443 : 80)));
        });
        connect(m_reply, &QNetworkReply::finished, this, [this] { guarded(&Exchange::finish); });
        // Why Qt refuses the certificate, told before the exchange ends. Nothing ever ignores these.
        connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
            m_sslErrors = errors;
            refusedHandshakes().insert(serverOf(m_reply->url()), errors);
        });
        connect(
            m_reply, &QNetworkReply::encrypted, this, [this] { refusedHandshakes().remove(serverOf(m_reply->url())); });
    }

    void dropReply()
    {
        if (!m_reply)
            return;
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }

    /// Nothing more of the answer is received: a connection that is left in the middle of an answer is closed.
    void stopReading()
    {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
    }

    /// The manager is retired before it told of this answer, which may be one meant for another request. A read is
    /// asked again on a new connection; a write may have gone, and is never sent twice.
    void leave()
    {
        if (m_ended.isDone())
            return;
        if (!m_request.isWrite()) {
            dropReply();
            return start();
        }
        Error broken(u"Anslutningen till servern bröts."_s, Error::Kind::Transport);
        broken.setOutcomeUnknown();
        m_ended.fail(broken);
        stopReading();
    }

    /// No exception may pass through Qt's signal delivery. A failure ends the exchange, and nothing more is read.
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
            stopReading();
    }

    void restartIdleTimer()
    {
        if (m_request.idleLimit)
            m_idleTimer.once(*m_request.idleLimit, [this] { m_ended.fail(unansweredTimeout()); });
    }

    /// The status line and the headers have arrived.
    void readHead()
    {
        m_firstByteTimer.stop();
        restartIdleTimer();
        m_hasHead = true;
        m_reached = true;
        m_answer.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_encoding = m_reply->rawHeader("Content-Encoding");
        // Qt passes over 100 Continue alone, and ends the exchange at any other interim answer. The final answer then
        // waits on the connection for the next request that Qt sends there.
        if (m_answer.status >= 100 && m_answer.status < 200) {
            retire(m_manager, this);
            throw answered(u"Servern skickade ett preliminärt svar ("_s + intText(m_answer.status)
                + u") som Dizur inte kan läsa förbi, så dess svar togs inte emot."_s);
        }
        // Qt keeps none of the headers of an answer whose header lines it cannot read, and then waits for an end that
        // no length names.
        if (m_reply->rawHeaderPairs().isEmpty())
            throw answered(u"Serverns svar har fler eller längre rubrikrader än Dizur kan läsa, och togs inte emot."_s);
    }

    void receive()
    {
        restartIdleTimer();
        if (!m_hasHead && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            readHead();
        const QByteArray bytes = m_reply->isReadable() ? m_reply->readAll() : QByteArray();
        if (m_answer.status == 200 && !m_request.saveTo.isEmpty())
            return save(bytes);
        if (bytes.isEmpty())
            return;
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
            takeHeaders();
            m_ended.complete();
            return stopReading();
        }
        throw answered(u"Serverns svar är större än "_s + largestHeldText + u" och togs inte emot."_s);
    }

    /// Whether the body arrives packed, and is unpacked at the end.
    bool isPacked() const { return isPackedEncoding(m_encoding); }

    /// Whether the answer is no success, and its body at most a sentence of why.
    bool isRefusal() const { return m_answer.status < 200 || m_answer.status >= 300; }

    /// The most of the body that is kept, unpacked, whatever the status: the call's own limit for any success, as
    /// for the one that it expects, and a sentence for a refusal, which says why the call failed rather than what it
    /// asked for.
    qint64 bound() const
    {
        if (isRefusal())
            return largestRefusal;
        return std::min(m_request.bodyLimit.value_or(largestHeldAnswer), largestHeldAnswer);
    }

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
        takeHeaders();
        m_ended.complete();
        stopReading();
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
            m_request.onSaved(m_saved->size(), m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            stateChanged();
        }
        if (m_request.bodyLimit && m_saved->size() > *m_request.bodyLimit) {
            m_ended.complete();
            stopReading();
        }
    }

    void finish()
    {
        receive();
        if (m_ended.isDone())
            return;
        // Qt calls an error status an error too, but that is an answer. Its codes below 200 are the network's own.
        const auto error = m_reply->error();
        if (m_answer.status == 0 || (error != QNetworkReply::NoError && (error < 200 || m_answer.status < 300))) {
            const QList<QSslError> refused = m_sslErrors.isEmpty() && error == QNetworkReply::SslHandshakeFailedError
                ? refusedHandshakes().value(serverOf(m_reply->url()))
                : m_sslErrors;
            if (auto refusal = CertificateRefused::from(m_request.url.host(), refused))
                throw *refusal;
            throw transportFailure(transportText());
        }
        // A server that stops half-way must not pass for one that had no more to send.
        const qint64 received = m_saved ? m_saved->size() : m_received;
        if (m_answer.status == 200 && received < declaredLength().value_or(0))
            throw transportFailure(u"Anslutningen till servern bröts."_s);
        if (m_answer.status == 200 && !isPacked())
            expectWhole(received);
        // No file that Dizur fetches is empty: an empty one would be kept as if it were whole.
        if (m_answer.status == 200 && !m_request.saveTo.isEmpty() && received == 0 && m_request.expectedSize != 0)
            throw Error::format(u"Servern skickade en tom fil."_s);
        takeHeaders();
        m_ended.complete();
    }

    void takeHeaders()
    {
        m_answer.contentType = m_reply->rawHeader("Content-Type");
        if (const QByteArray location = m_reply->rawHeader("Location"); !location.isEmpty())
            m_answer.location = m_request.url.resolved(QUrl::fromEncoded(location)).toEncoded();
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

    /// Only a connection that was never made leaves no doubt that the server did not carry a write out.
    Error transportFailure(const QString& text) const
    {
        Error failure(text, Error::Kind::Transport);
        static constexpr std::array unsent = {QNetworkReply::ConnectionRefusedError, QNetworkReply::HostNotFoundError,
            QNetworkReply::SslHandshakeFailedError};
        if (m_request.isWrite() && std::ranges::find(unsent, m_reply->error()) == unsent.end())
            failure.setOutcomeUnknown();
        return failure;
    }

    Error unansweredTimeout() const
    {
        Error failure = Error::timeout();
        if (m_request.isWrite())
            failure.setOutcomeUnknown();
        return failure;
    }

    /// That of the body as it came, packed or not: Qt leaves a packed one as it is.
    std::optional<qint64> declaredLength() const
    {
        if (!m_reply->hasRawHeader("Content-Length"))
            return std::nullopt;
        return m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    }

    QString transportText() const
    {
        switch (m_reply->error()) {
        case QNetworkReply::ConnectionRefusedError: return u"Servern tar inte emot anslutningar."_s;
        case QNetworkReply::HostNotFoundError: return u"Servern "_s + m_request.url.host() + u" hittades inte."_s;
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError: return u"Anslutningen till servern bröts."_s;
        case QNetworkReply::TimeoutError: return u"Servern svarade inte i tid."_s;
        default: break;
        }
        if (const std::optional<QString> cause = networkFaultCause(m_reply->error()))
            return u"Nätverksfel: "_s + *cause;
        // Once the server was reached, the way there is no longer in doubt; the connection broke.
        if (m_reached)
            return u"Anslutningen till servern bröts."_s;
        return u"Nätverksfel: datorn når inte servern över nätverket. Kontrollera nätverksanslutningen och "
               u"serveradressen."_s;
    }

    /// Qt's own texts are English, and name its classes. Nothing where Qt names no cause that the user can act on.
    static std::optional<QString> networkFaultCause(QNetworkReply::NetworkError error)
    {
        switch (error) {
        case QNetworkReply::OperationCanceledError: return u"förfrågan avbröts innan servern hade svarat."_s;
        case QNetworkReply::SslHandshakeFailedError:
            return u"den säkra anslutningen till servern kunde inte upprättas."_s;
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return u"datorns nätverksanslutning bröts. Kontrollera nätverket och försök igen."_s;
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return u"proxyservern som datorn är inställd på släppte inte igenom anslutningen."_s;
        case QNetworkReply::ProtocolUnknownError: return u"adressen börjar inte med http:// eller https://."_s;
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::InsecureRedirectError:
            return u"svaret från servern var inte ett giltigt HTTP-svar. Kontrollera att adressen går till Dizurs server."_s;
        default: return std::nullopt;
        }
    }

    const HttpRequest m_request;
    std::unique_ptr<UploadDevice> m_upload;
    bool m_sendsPromptly = false;
    std::unique_ptr<QNetworkAccessManager> m_ownManager;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    /// Whether the status line and headers have arrived, and so whether bytes have come from the server.
    bool m_hasHead = false;
    /// Whether a byte of the request has left, or one of the answer arrived: the server was reached.
    bool m_reached = false;
    QByteArray m_encoding;
    std::unique_ptr<SafeFileWriter> m_saved;
    std::unique_ptr<Sha256> m_digest;
    QList<QSslError> m_sslErrors;
    Timer m_totalTimer;
    Timer m_firstByteTimer;
    Timer m_idleTimer;
    HttpAnswer m_answer;
    /// The body as it arrived, put together at the end so that no piece is copied twice.
    QByteArrayList m_pieces;
    qint64 m_received = 0;
    Completer<> m_ended;
};

bool isSameOrigin(const QUrl& left, const QUrl& right)
{
    const int usualPort = left.scheme() == u"https" ? 443 : 80;
    return left.scheme() == right.scheme() && left.host() == right.host()
        && left.port(usualPort) == right.port(usualPort);
}

bool carriesCredentials(const HttpRequest& request)
{
    return request.carriesSecret || request.headers.contains("Authorization");
}

struct Upgrade {
    int status;
    QUrl target;
};

/// By plain http origin, the redirect to https that it answered last. Kept for as long as the program runs: a password
/// must not go in the clear to a server that has said it wants TLS, whichever request heard it say so.
QMap<QString, Upgrade>& upgrades()
{
    static QMap<QString, Upgrade> known;
    return known;
}

QString plainOrigin(const QUrl& url)
{
    return url.scheme() == u"http" ? url.host() + u':' + intText(url.port(80)) : QString();
}

void noteUpgrade(const HttpRequest& request, const HttpAnswer& answer)
{
    const QString origin = plainOrigin(request.url);
    const QUrl target = QUrl::fromEncoded(answer.location);
    if (!origin.isEmpty() && answer.isRedirect() && target.scheme() == u"https")
        upgrades()[origin] = {answer.status, target};
}

/// The redirect in place of the answer, when the request would carry credentials in the clear to a server that wants
/// https.
std::optional<HttpAnswer> unsentForUpgrade(const HttpRequest& request)
{
    const auto upgrade = upgrades().constFind(plainOrigin(request.url));
    if (!carriesCredentials(request) || upgrade == upgrades().cend())
        return std::nullopt;
    QUrl secure = request.url;
    secure.setScheme(u"https"_s);
    secure.setHost(upgrade->target.host());
    secure.setPort(upgrade->target.port());
    return HttpAnswer{.status = upgrade->status, .location = secure.toEncoded()};
}

/// The request that the answer points to, if it is a redirect that may be followed.
std::optional<HttpRequest> redirected(HttpRequest request, const HttpAnswer& answer)
{
    const bool movesRead = request.verb == "GET" && QList{301, 302, 303, 307, 308}.contains(answer.status);
    const bool showsResult = request.verb == "POST" && answer.status == 303;
    if (!request.followRedirects || answer.location.isEmpty() || !(movesRead || showsResult))
        return std::nullopt;
    const QUrl target = QUrl::fromEncoded(answer.location);
    if (target.scheme() != u"https" && target.scheme() != request.url.scheme())
        return std::nullopt;
    // Followed without its token, it would only be refused there; the redirect itself tells the user what to change.
    if (carriesCredentials(request) && target.scheme() != request.url.scheme())
        return std::nullopt;
    if (!isSameOrigin(request.url, target))
        request.headers.remove("Authorization");
    request.headers.remove("Content-Type");
    request.verb = "GET";
    request.body.clear();
    request.url = target;
    return request;
}

} // namespace

void releaseBody(QByteArray& body)
{
    if (body.size() >= readBufferSize)
        destroyInBackground(std::exchange(body, {}));
    else
        body = {};
}

QString HttpAnswer::text() const
{
    const QString charset = charsetOf(contentType);
    std::optional<QString> result = QString::fromLatin1(body);
    if (charset == u"utf-8")
        result = decodeUtf8(body);
    else if (charset.endsWith(u"ascii") && std::ranges::any_of(body, [](char byte) { return byte & 0x80; }))
        result.reset();
    if (!result)
        throw Error::format(u"Serverns svar är inte giltig text."_s);
    return *result;
}

namespace {

qint64 parsedBudget(const HttpAnswer& answer)
{
    const qint64 held = answer.heldLimit > 0 ? answer.heldLimit : largestHeldAnswer;
    return parsedPerByte * answer.body.size() + std::min(parsedOfAnyShape, parsedPerHeldByte * held);
}

} // namespace

Json HttpAnswer::json() const
{
    const qint64 budget = parsedBudget(*this);
    return charsetOf(contentType) == u"utf-8" ? Json::parse(body, budget) : Json::parseText(text(), budget);
}

std::optional<Json> HttpAnswer::utf8Json() const
{
    try {
        return Json::parse(body, parsedBudget(*this));
    } catch (const Error&) {
        return std::nullopt;
    }
}

Task<HttpAnswer> HttpClient::send(HttpRequest request)
{
    // Once a write has been answered with 303, what fails after it cannot undo it.
    bool carriedOut = false;
    try {
        for (int redirects = 0;; ++redirects) {
            if (std::optional<HttpAnswer> unsent = unsentForUpgrade(request)) {
                unsent->carriedOutWrite = carriedOut;
                co_return std::move(*unsent);
            }
            Exchange exchange(request);
            HttpAnswer answer = co_await exchange.answer();
            carriedOut |= request.isWrite() && answer.status == 303;
            answer.carriedOutWrite = carriedOut;
            noteUpgrade(request, answer);
            std::optional<HttpRequest> next = redirected(request, answer);
            if (!next)
                co_return answer;
            if (redirects == maxRedirects)
                throw Error(u"För många omdirigeringar."_s, Error::Kind::Transport);
            releaseBody(answer.body);
            request = std::move(*next);
        }
    } catch (Error& failure) {
        if (carriedOut)
            failure.setCarriedOut();
        throw;
    }
}

void HttpClient::forgetServers()
{
    upgrades().clear();
}

QUrl HttpClient::parseAddress(const QString& text)
{
    const QUrl url(text);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw Error::format(u"Ogiltig serveradress. Den ska börja med https:// eller http://."_s);
    // A password in the address would be kept in the clear with it and shown wherever the address is. QUrl forgets an
    // empty user name, so the authority is read as written.
    if (url.authority(QUrl::FullyEncoded).contains(u'@') || !url.password().isEmpty())
        throw Error::format(u"Serveradressen får inte innehålla användarnamn eller lösenord. "
                            u"Skriv den utan dem, och logga in med fälten för användarnamn och lösenord."_s);
    return url;
}

} // namespace dizur
