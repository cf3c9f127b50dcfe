#include "services/api/http_client.h"

#include "core/text.h"
#include "services/api/http_exchange.h"

namespace dizur {
namespace {

constexpr int maxRedirects = 5;

/// What the values parsed from an answer may take in memory. Any answer may take sixteen times the most of it that
/// was held, as a list of zeros would, up to 128 MiB; past that, four times its own size more, as the stock list of
/// 100,000 lots takes (bench/api). A text of few values can never ask for more than that, and one of many small ones
/// is refused before its values take hundreds of megabytes.
constexpr qint64 parsedPerByte = 4;
constexpr qint64 parsedPerHeldByte = 16;
constexpr qint64 parsedOfAnyShape = qint64(128) << 20;

/// A body this large is freed on a worker.
constexpr qint64 largeBody = qint64(1) << 20;

QString charsetOf(const QByteArray& contentType)
{
    static const auto parameter = pattern(uR"(;\s*charset\s*=\s*"?([^";\s]+))");
    const QString type = QString::fromLatin1(contentType).toLower();
    if (const auto match = parameter.match(type); match.hasMatch())
        return match.captured(1);
    return trim(type.section(u';', 0, 0)) == u"application/json" ? u"utf-8"_s : u"iso-8859-1"_s;
}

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
    if (body.size() >= largeBody)
        destroyInBackground(std::exchange(body, {}));
    else
        body = {};
}

namespace {

Error invalidText()
{
    return Error::format(u"Serverns svar är inte giltig text."_s);
}

/// A body that names ASCII holds no byte above it; any other that is not UTF-8 is read as Latin-1.
void requireAscii(const QString& charset, QByteArrayView body)
{
    if (charset.endsWith(u"ascii") && std::ranges::any_of(body, [](char byte) { return byte & 0x80; }))
        throw invalidText();
}

} // namespace

QString HttpAnswer::text() const
{
    const QString charset = charsetOf(contentType);
    if (charset != u"utf-8") {
        requireAscii(charset, body);
        return QString::fromLatin1(body);
    }
    std::optional<QString> result = decodeUtf8(body);
    if (!result)
        throw invalidText();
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
    const QString charset = charsetOf(contentType);
    if (charset == u"utf-8")
        return Json::parse(body, budget);
    requireAscii(charset, body);
    return Json::parseLatin1(body, budget);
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
            HttpAnswer answer = co_await sendOnce(request);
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
