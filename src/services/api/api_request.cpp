#include "services/api/api_request.h"

#include "core/address.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/images.h"
#include "services/account/session_service.h"
#include "services/api/server_reachability.h"
#include "services/api/token_refresh.h"

#include <QScopeGuard>

namespace dizur {
namespace {

constexpr qsizetype largeAnswerSize = 128 * 1024;
/// What is received of a successful answer that the call does not read.
constexpr qint64 unreadAnswerLimit = 64 * 1024;

QByteArray formEncoded(const QString& value)
{
    return QUrl::toPercentEncoding(value).replace("%20", "+");
}

QByteArray quotedFileName(const QString& name)
{
    return '"' + name.toUtf8().replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

Task<HttpAnswer> sendWithToken(HttpRequest request, QString token)
{
    if (!token.isEmpty())
        request.headers["Authorization"] = "Bearer " + token.toUtf8();
    return HttpClient::send(std::move(request));
}

Task<QString> storedAccessToken()
{
    co_return (co_await SessionService::accessToken()).value_or(QString());
}

std::function<void(qsizetype)>& parsingWatcher()
{
    static std::function<void(qsizetype)> watcher;
    return watcher;
}

/// Every reading of an answer's JSON here goes through this, on the thread that reads it.
Json jsonOf(const HttpAnswer& answer)
{
    if (const auto& watcher = parsingWatcher())
        watcher(answer.body.size());
    return answer.json();
}

/// Tells the server's state what the request met, so that no screen says "Online" beside a failure for want of it.
Task<HttpAnswer> reported(Task<HttpAnswer> sending, QString baseUrl)
{
    try {
        HttpAnswer answer = co_await sending;
        noteServerAnswer(baseUrl, answer.status);
        co_return answer;
    } catch (const Error& failure) {
        noteServerFailure(baseUrl, failure);
        throw;
    }
}

/// The object, once it is known to be no other record than the one asked for, if one was. An answer that names no
/// record is passed on as it came: the caller knows which record it asked for.
Json recordAskedFor(Json answer, std::optional<Id> asked, const char* key)
{
    answer.asObject();
    if (!asked || answer[key].isNull() || answer[key] == Json(*asked))
        return answer;
    const std::optional<qint64> other = answer[key].optInt();
    const QString named = other ? u"med ID "_s + intText(*other) : u"utan giltigt ID"_s;
    throw Error::format(
        u"Servern svarade "_s + named + u" när ID "_s + intText(*asked) + u" efterfrågades, så svaret används inte."_s);
}

/// The text with each of the secrets in it masked, the longest first, so that none shows a part of another.
QString masked(QString text, QStringList secrets)
{
    std::ranges::sort(secrets, std::greater(), &QString::size);
    for (const QString& secret : std::as_const(secrets))
        text.replace(secret, u"•••••"_s);
    return text;
}

/// The same value with the secrets masked in each of its texts.
Json masked(const Json& value, const QStringList& secrets)
{
    if (value.isString())
        return masked(value.asString(), secrets);
    if (value.isArray())
        return mapped(value.items(), [&](const Json& item) { return masked(item, secrets); });
    if (!value.isObject())
        return value;
    Json result = Json::object();
    for (const auto& [key, member] : value.members())
        result.set(key, masked(member, secrets));
    return result;
}

/// The answer with the secrets masked in its JSON, so that a server that repeats what was sent, as an account of the
/// fields it refused may, shows none of them. The texts around the server's words are left whole.
HttpAnswer withoutSecrets(HttpAnswer answer, const QStringList& secrets)
{
    if (secrets.isEmpty())
        return answer;
    try {
        answer.body = masked(jsonOf(answer), secrets).toUtf8();
        answer.contentType = "application/json";
    } catch (const Error&) {
        // Not JSON: a refusal then gives its own words.
    }
    return answer;
}

/// The answer's "detail", when it is JSON that has one. A blank one says nothing, and would leave a failure without
/// words.
std::optional<QString> detailOf(const HttpAnswer& answer)
{
    try {
        const Json json = jsonOf(answer);
        if (const Json& detail = json["detail"]; !detail.isNull()) {
            if (QString text = detail.text(); !trim(text).isEmpty())
                return text;
        }
    } catch (const Error&) {
        // Not JSON, or no object: there are no words of the server's own.
    }
    return std::nullopt;
}

} // namespace

QString withStatus(const QString& text, int status)
{
    return text + u" ("_s + intText(status) + u')';
}

QString withRedirect(const QString& text, const HttpAnswer& answer, const QStringList& secrets)
{
    if (!answer.isRedirect())
        return text;
    // A password that the server wrote into the address is not shown with it.
    const QUrl target = QUrl::fromEncoded(answer.location).adjusted(QUrl::RemovePassword);
    QString address = QString::fromUtf8(target.toEncoded());
    for (const QString& secret : secrets)
        address.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), secret);
    return text + u": servern skickar Dizur vidare till "_s + masked(address, secrets) + u'.';
}

QString errorText(const HttpAnswer& answer, const QString& fallback)
{
    return detailOf(answer).value_or(withStatus(fallback, answer.status));
}

QString utf8Detail(const HttpAnswer& answer, const QString& whenAbsent)
{
    HttpAnswer asUtf8 = answer;
    asUtf8.contentType = "application/json";
    try {
        const QString text = jsonOf(asUtf8)["detail"].text(whenAbsent);
        return trim(text).isEmpty() ? whenAbsent : text;
    } catch (const Error&) {
        return whenAbsent;
    }
}

Task<Json> parsedAnswer(HttpAnswer answer)
{
    if (answer.body.size() < largeAnswerSize)
        co_return jsonOf(answer);
    co_return co_await inBackground([&answer] { return jsonOf(std::exchange(answer, {})); });
}

void watchAnswerParsing(std::function<void(qsizetype bytes)> watcher)
{
    parsingWatcher() = std::move(watcher);
}

ApiRequest::ApiRequest(QString baseUrl, QByteArray verb, const char* path, PathIds ids) : m_baseUrl(std::move(baseUrl))
{
    m_http.verb = std::move(verb);
    const QStringList fixedParts = QString::fromLatin1(path).split(u"{}"_s);
    Q_ASSERT(fixedParts.size() == qsizetype(ids.size()) + 1);
    auto fixedPart = fixedParts.begin();
    m_path = *fixedPart;
    for (const auto& id : ids) {
        // A text id may come from a file or an answer, and must not lead an authenticated call elsewhere.
        const QString text = std::holds_alternative<Id>(id) ? intText(std::get<Id>(id)) : std::get<QString>(id);
        m_hasInvalidId |= text.isEmpty() || text == u"." || text == u"..";
        m_path += QString::fromLatin1(QUrl::toPercentEncoding(text)) + *++fixedPart;
    }
}

ApiRequest& ApiRequest::query(const char* key, const QString& value)
{
    m_query.append(QByteArray(key) + '=' + formEncoded(value));
    return *this;
}

ApiRequest& ApiRequest::header(const char* name, const QString& value)
{
    m_http.headers[name] = value.toUtf8();
    return *this;
}

ApiRequest& ApiRequest::body(Json json)
{
    m_json = std::move(json);
    return jsonText({});
}

ApiRequest& ApiRequest::jsonText(const QString& text)
{
    return header("Content-Type", u"application/json; charset=utf-8"_s).rawBody(text.toUtf8());
}

ApiRequest& ApiRequest::rawBody(QByteArray bytes)
{
    m_http.body = {{std::move(bytes)}};
    return *this;
}

ApiRequest& ApiRequest::fileBody(const QString& path)
{
    m_http.body = {{.filePath = path}};
    return *this;
}

void ApiRequest::beginPart(const char* name, const std::optional<QString>& fileName)
{
    QByteArray head = m_boundary.isEmpty() ? "" : "\r\n";
    if (m_boundary.isEmpty()) {
        m_boundary = "dizur-" + newUuid().toLatin1();
        m_http.headers["Content-Type"] = "multipart/form-data; boundary=" + m_boundary;
    }
    head += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=\"" + name + '"';
    if (fileName)
        head += "; filename=" + quotedFileName(*fileName) + "\r\nContent-Type: application/octet-stream";
    m_http.body.append({head + "\r\n\r\n"});
}

ApiRequest& ApiRequest::field(const char* name, const QString& value)
{
    beginPart(name, std::nullopt);
    m_http.body.append({value.toUtf8()});
    return *this;
}

ApiRequest& ApiRequest::file(const char* name, const QString& path)
{
    beginPart(name, QFileInfo(path).fileName());
    m_http.body.append({.filePath = path});
    return *this;
}

ApiRequest& ApiRequest::file(const char* name, const QString& fileName, const QByteArray& bytes)
{
    beginPart(name, fileName);
    m_http.body.append({bytes});
    return *this;
}

ApiRequest& ApiRequest::anonymous()
{
    m_authorized = false;
    return *this;
}

ApiRequest& ApiRequest::secretBody(const QString& secret)
{
    m_http.carriesSecret = true;
    if (!secret.isEmpty())
        m_secrets.append(secret);
    return *this;
}

ApiRequest& ApiRequest::noRefresh()
{
    m_refreshes = false;
    return *this;
}

ApiRequest& ApiRequest::timeout(std::chrono::milliseconds limit)
{
    m_timeout = limit;
    return *this;
}

ApiRequest& ApiRequest::firstByteTimeout(std::chrono::milliseconds limit)
{
    m_http.firstByteLimit = limit;
    return *this;
}

ApiRequest& ApiRequest::idleTimeout(std::chrono::milliseconds limit)
{
    m_http.idleLimit = limit;
    return *this;
}

ApiRequest& ApiRequest::ownConnection(std::chrono::milliseconds limit)
{
    m_http.ownConnection = true;
    m_http.totalLimit = limit;
    return *this;
}

ApiRequest& ApiRequest::noRedirects()
{
    m_http.followRedirects = false;
    return *this;
}

ApiRequest& ApiRequest::utf8()
{
    m_utf8 = true;
    return *this;
}

ApiRequest& ApiRequest::maxBytes(qint64 limit, Error whenLarger)
{
    m_http.bodyLimit = limit;
    m_tooLarge = std::move(whenLarger);
    return *this;
}

ApiRequest& ApiRequest::receiveAtMost(qint64 limit)
{
    m_http.bodyLimit = limit;
    m_http.refusalLimit = limit;
    return *this;
}

ApiRequest& ApiRequest::successAtMost(std::optional<qint64> limit)
{
    if (limit)
        m_http.bodyLimit = limit;
    return *this;
}

ApiRequest& ApiRequest::refusalsByStatus()
{
    m_http.refusalLimit = 0;
    return *this;
}

ApiRequest& ApiRequest::expectBody(std::optional<qint64> size, std::optional<QString> sha256)
{
    m_http.expectedSize = size;
    m_http.expectedSha256 = std::move(sha256);
    return *this;
}

ApiRequest& ApiRequest::alsoAccept(int status)
{
    m_accepted.append(status);
    return *this;
}

ApiRequest& ApiRequest::answersFor(Id id, const char* key)
{
    m_recordId = id;
    m_recordKey = key;
    return *this;
}

ApiRequest& ApiRequest::fallback(const QString& text, Error::Kind kind)
{
    return onRefusal([=](const HttpAnswer& answer) { throw Error(errorText(answer, text), kind); });
}

ApiRequest& ApiRequest::fixedFailure(const QString& text)
{
    return onRefusal([=](const HttpAnswer& answer) { throw Error(withStatus(text, answer.status)); });
}

ApiRequest& ApiRequest::statusFailure(const QString& before, const QString& after)
{
    return onRefusal([=](const HttpAnswer& answer) { throw Error::state(before + intText(answer.status) + after); });
}

ApiRequest& ApiRequest::onRefusal(Refusal refusal)
{
    m_refusal = std::move(refusal);
    return *this;
}

ApiRequest& ApiRequest::on(std::initializer_list<int> statuses, const Refusal& refusal)
{
    for (const int status : statuses)
        m_refusalByStatus[status] = refusal;
    return *this;
}

HttpRequest ApiRequest::httpRequest() const
{
    if (m_hasInvalidId)
        throw Error::argument(u"Ogiltigt ID."_s);
    HttpRequest request = m_http;
    request.url = HttpClient::parseAddress(withoutTrailingSlash(m_baseUrl) + m_path);
    if (!m_query.isEmpty())
        request.url.setQuery(QString::fromLatin1(m_query.join('&')), QUrl::StrictMode);
    if (m_json)
        request.body = {{m_json->toUtf8()}};
    if (!m_boundary.isEmpty())
        request.body.append({"\r\n--" + m_boundary + "--\r\n"});
    return request;
}

Task<HttpAnswer> ApiRequest::exchange(ApiRequest request)
{
    const HttpRequest http = request.httpRequest();
    if (!request.m_authorized)
        co_return co_await HttpClient::send(http);

    const QString token = co_await storedAccessToken();
    HttpAnswer answer = co_await sendWithToken(http, token);
    if (answer.status != 401)
        co_return answer;
    // A request that must not go twice still renews the session, so that the next press finds it, or learns that the
    // server has ended it, so that the new login is offered rather than the same refusal again. A write whose 401
    // came from where its 303 led has been carried out, and is not sent again.
    const bool renewed = co_await refreshTokens(request.m_baseUrl, token);
    if (renewed && request.m_refreshes && !answer.carriedOutWrite)
        answer = co_await sendWithToken(http, co_await storedAccessToken());
    co_return answer;
}

Task<HttpAnswer> ApiRequest::answer() const
{
    return reported(m_timeout ? withTimeout(exchange(*this), *m_timeout) : exchange(*this), m_baseUrl);
}

Task<HttpAnswer> ApiRequest::accepted(ApiRequest request)
{
    HttpAnswer answer;
    try {
        answer = co_await request.answer();
    } catch (Error& failure) {
        if (failure.kind() == Error::Kind::Timeout && request.m_http.isWrite())
            failure.setOutcomeUnknown(); // the exchange goes on unobserved
        throw;
    }
    // What is not passed on is dropped here.
    const auto release = qScopeGuard([&answer] { releaseBody(answer.body); });
    if (!request.m_accepted.contains(answer.status))
        co_await request.refuse(answer);
    if (request.m_tooLarge && answer.body.size() > *request.m_http.bodyLimit)
        throw *request.m_tooLarge;
    if (request.m_utf8)
        answer.contentType = "application/json";
    co_return std::move(answer);
}

void ApiRequest::throwMeaning(const HttpAnswer& answer) const
{
    const HttpAnswer told = withoutSecrets(answer, m_secrets);
    // A status means what it says of the request it answers. Where a 303 led, it answers the read that followed a
    // write that the server has carried out, and refuses nothing of that write: the refusal says only what failed.
    // Nor do the refusal's own words fit: they would say that nothing was done. The server's words for what failed
    // after are told as they stand. A login or a refresh is done only once its tokens arrive, and none did.
    if (told.carriedOutWrite && !m_http.carriesSecret && !detailOf(told))
        throw Error(carriedOut(told));
    const Refusal& meaning = told.carriedOutWrite ? m_refusal : m_refusalByStatus.value(told.status, m_refusal);
    if (const Refusal refusal = meaning)
        refusal(told);
    throw Error(errorText(told, u"Servern avvisade begäran"_s));
}

Task<> ApiRequest::refuse(const HttpAnswer& answer) const
{
    try {
        if (answer.body.size() < largeAnswerSize)
            throwMeaning(answer);
        co_await inBackground([this, &answer] { throwMeaning(answer); });
    } catch (Error& refused) {
        if (m_authorized && answer.status == 401)
            noteSessionRefusal(refused.message());
        // A server that failed on a write may have failed after the change was made, and one that answered a write
        // with another success than the one expected, or with a 303, has made it. A read changed nothing, whatever
        // its answer.
        const bool otherSuccess = answer.status >= 200 && answer.status < 300;
        if (m_http.isWrite() && answer.carriedOutWrite)
            refused.setCarriedOut();
        else if (m_http.isWrite() && (answer.status >= 500 || otherSuccess))
            refused.setOutcomeUnknown();
        // Left as it is, "(307)" would not tell the user that the server points elsewhere.
        if (!answer.isRedirect())
            throw;
        throw refused.rephrased(withRedirect(refused.message(), answer, m_secrets));
    }
}

QString ApiRequest::carriedOut(const HttpAnswer& answer)
{
    const QString lead = withStatus(u"Servern har utfört begäran"_s, 303);
    if (answer.status == 303)
        return lead;
    return lead + u", men svaret som den pekade på kunde inte läsas ("_s + intText(answer.status) + u")."_s;
}

Task<> ApiRequest::done() const
{
    ApiRequest request = *this;
    if (!request.m_http.bodyLimit)
        request.m_http.bodyLimit = unreadAnswerLimit;
    co_await accepted(std::move(request));
}

Task<QByteArray> ApiRequest::bytes() const
{
    co_return (co_await accepted(*this)).body;
}

Task<QByteArray> ApiRequest::picture() const
{
    QByteArray body = (co_await accepted(*this)).body;
    if (body.isEmpty())
        throw Error(u"Servern returnerade en tom bild."_s);
    // Checking a large picture takes longer than a frame.
    co_await inBackground([&body] { requireWholePicture(body); });
    co_return body;
}

Task<> ApiRequest::saveTo(const QString& path, std::optional<qint64> maxBytes)
{
    m_http.saveTo = path;
    m_http.bodyLimit = maxBytes;
    // Left to finish unobserved, it would go on writing where the caller has already cleaned up.
    if (m_timeout)
        m_http.totalLimit = std::exchange(m_timeout, std::nullopt);
    co_await accepted(*this);
}

Task<Json> ApiRequest::json() const
{
    return readJson(*this, false);
}

Task<Json> ApiRequest::object() const
{
    return readJson(*this, true);
}

Task<Json> ApiRequest::readJson(ApiRequest request, bool asObject)
{
    HttpAnswer answer = co_await accepted(request);
    const bool carriedOut = answer.carriedOutWrite;
    try {
        Json json = co_await parsedAnswer(std::move(answer));
        // A null, which json() passes on, is no record and names none.
        if (asObject || (request.m_recordId && !json.isNull()))
            json = recordAskedFor(std::move(json), request.m_recordId, request.m_recordKey);
        co_return json;
    } catch (Error& unreadable) {
        // The server took the write: only what it did is unknown.
        if (carriedOut)
            unreadable.setCarriedOut();
        else if (request.m_http.isWrite())
            unreadable.setOutcomeUnknown();
        throw;
    }
}

Task<std::optional<Json>> ApiRequest::objectIfFound()
{
    const std::optional<Id> asked = m_recordId;
    const char* const key = m_recordKey;
    HttpAnswer answer = co_await accepted(alsoAccept(404));
    if (answer.status == 404)
        co_return std::optional<Json>();
    co_return std::optional<Json>(std::in_place, recordAskedFor(co_await parsedAnswer(std::move(answer)), asked, key));
}

Task<JsonList> ApiRequest::list() const
{
    co_return (co_await json()).asObjects();
}

Task<JsonList> ApiRequest::listUnder(const char* key) const
{
    co_return (co_await object())[key].orElse(Json::array()).asObjects();
}

} // namespace dizur
