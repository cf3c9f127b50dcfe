#pragma once

#include "services/api/http_client.h"

#include <functional>

namespace dizur {

using namespace std::chrono_literals;

/// What stands for a `{}` in a path: a number, or a text that becomes exactly one segment.
using PathIds = std::initializer_list<std::variant<Id, QString>>;

/// The answer's "detail" when it has one, or else `fallback` and the status.
QString errorText(const HttpAnswer& answer, const QString& fallback);

/// The "detail" of an answer that is read as UTF-8 whatever it declares.
QString utf8Detail(const HttpAnswer& answer, const QString& whenAbsent);

/// "text (500)"
QString withStatus(const QString& text, int status);

/// The answer's JSON, read on a worker when it is large, and freed there. The one way that an answer is parsed.
Task<Json> parsedAnswer(HttpAnswer answer);

/// For tests: `watcher` is called, on the thread that reads it, with the size of each answer whose JSON is read.
void watchAnswerParsing(std::function<void(qsizetype bytes)> watcher);

/// The text, and where the answer sends Dizur instead when it is a redirect, with the secrets masked in that address.
QString withRedirect(const QString& text, const HttpAnswer& answer, const QStringList& secrets = {});

/// The description of one call to the workshop server, and its sending. Unless it says otherwise, the call carries the
/// bearer token, is sent once more after a 401 and a successful token refresh, succeeds on 200 only, and has no
/// time-out. Every failure, a bad address included, comes from the task, which needs nothing else to stay alive. A
/// refused redirect names its target after the refusal's text. A write's broken connection, time-out or 5xx answer,
/// another 2xx than the one expected for it, an accepted answer to it that cannot be read, and whatever fails after a
/// 303 to it leave the outcome unknown (Error::isOutcomeUnknown()). A read's failure never does: a GET changes nothing
/// on the server. After a 303 the write has been carried out (Error::isCarriedOut()), and no status has the meaning
/// that on() gives it: it answers the read that followed.
class ApiRequest {
public:
    /// Throws what a refused answer means. It touches nothing but the answer: a long one is read on a worker.
    using Refusal = std::function<void(const HttpAnswer&)>;

    ApiRequest(QString baseUrl, QByteArray verb, const char* path, PathIds ids = {});

    ApiRequest& query(const char* key, const QString& value);
    ApiRequest& query(const char* key, qint64 value) { return query(key, intText(value)); }
    ApiRequest& header(const char* name, const QString& value);

    ApiRequest& body(std::initializer_list<JsonMember> members) { return body(Json::object(members)); }
    ApiRequest& body(Json json);
    /// JSON that is sent exactly as it is written.
    ApiRequest& jsonText(const QString& text);
    ApiRequest& rawBody(QByteArray bytes);
    ApiRequest& fileBody(const QString& path);

    /// The parts of a multipart form, in order.
    ApiRequest& field(const char* name, const QString& value);
    ApiRequest& file(const char* name, const QString& path);
    ApiRequest& file(const char* name, const QString& fileName, const QByteArray& bytes);

    ApiRequest& anonymous();
    /// The body holds this password or token (HttpRequest::carriesSecret). Where a refused answer repeats it, as a
    /// server's account of the fields it refused may, its text shows it masked.
    ApiRequest& secretBody(const QString& secret);
    /// Not sent again after a 401. The session is still renewed for the next request, or found ended.
    ApiRequest& noRefresh();
    /// Bounds the whole call, a refresh included, and leaves the exchange to finish unobserved.
    ApiRequest& timeout(std::chrono::milliseconds limit);
    /// Bounds each send until its answer begins.
    ApiRequest& firstByteTimeout(std::chrono::milliseconds limit);
    /// Bounds each wait, for the answer to begin and then for each piece of it: for a long download, which no limit on
    /// the whole call fits.
    ApiRequest& idleTimeout(std::chrono::milliseconds limit);
    /// On a connection of its own, which is closed afterwards and when `limit` has passed.
    ApiRequest& ownConnection(std::chrono::milliseconds limit);
    ApiRequest& noRedirects();

    /// A successful answer is UTF-8, whatever it declares.
    ApiRequest& utf8();
    ApiRequest& maxBytes(qint64 limit, Error whenLarger);
    /// No more of the body than about this is received, whatever the status; for a caller that reads little of it.
    ApiRequest& receiveAtMost(qint64 limit);
    /// No more of a success's body than about this is received: a longer one comes cut past it, for a caller that
    /// refuses it by its size. A refusal still gives its sentence. Nothing without a limit.
    ApiRequest& successAtMost(std::optional<qint64> limit);
    /// Nothing of a refusal's body is received, for a caller that tells a refusal by its status alone.
    ApiRequest& refusalsByStatus();
    /// What a list said of the body; a 200 answer that differs fails, and nothing of it is kept or saved.
    ApiRequest& expectBody(std::optional<qint64> size, std::optional<QString> sha256 = std::nullopt);
    ApiRequest& alsoAccept(int status);
    /// The answer is the record with this id under `key`: an object that names another, or whose `key` is no id, is a
    /// format error, so that an answer meant for another request never takes this record's place. An object without
    /// `key`, and a JSON null that json() accepts, name no other record, and pass as they came.
    ApiRequest& answersFor(Id id, const char* key = "id");

    /// A refusal gives errorText().
    ApiRequest& fallback(const QString& text, Error::Kind kind = Error::Kind::General);
    /// A refusal gives withStatus(), whatever the answer says.
    ApiRequest& fixedFailure(const QString& text);
    /// A refusal gives a state error with the status between the two texts.
    ApiRequest& statusFailure(const QString& before, const QString& after);
    ApiRequest& onRefusal(Refusal refusal);
    /// Statuses with a meaning of their own, unless they answer where a 303 to a write led.
    ApiRequest& on(std::initializer_list<int> statuses, const Refusal& refusal);

    /// The final answer, whatever its status.
    Task<HttpAnswer> answer() const;

    /// Reads nothing of a successful answer, and so receives little of it.
    Task<> done() const;
    Task<QByteArray> bytes() const;
    /// A picture that is kept, copied or printed as it came must be whole (requireWholePicture()): a page of text in
    /// its place, or a picture whose end is missing, is refused.
    Task<QByteArray> picture() const;
    /// Writing stops once the file is longer than `maxBytes`; the caller tells by its size.
    Task<> saveTo(const QString& path, std::optional<qint64> maxBytes = std::nullopt);
    /// Large answers are parsed on a worker thread.
    Task<Json> json() const;
    Task<Json> object() const;
    /// Nothing for 404.
    Task<std::optional<Json>> objectIfFound();
    /// An array of objects.
    Task<JsonList> list() const;
    /// The array of objects that the answer holds under `key`; empty when that is absent or null.
    Task<JsonList> listUnder(const char* key) const;

    template <class T>
    Task<T> record() const
    {
        co_return T(co_await object());
    }

    /// A long list is wrapped on a worker, which frees the rows as read: a stock of 100,000 lots would hold up the UI
    /// thread for most of a frame.
    template <class T>
    Task<QList<T>> recordList() const
    {
        JsonList rows = co_await list();
        if (rows.size() < 4096)
            co_return records<T>(rows);
        co_return co_await inBackground([&rows] { return records<T>(std::exchange(rows, {})); });
    }

private:
    static Task<HttpAnswer> exchange(ApiRequest request);
    static Task<HttpAnswer> accepted(ApiRequest request);
    /// An accepted answer to a write that cannot be read leaves the outcome unknown.
    static Task<Json> readJson(ApiRequest request, bool asObject);

    HttpRequest httpRequest() const;
    /// Throws what the refused answer means, as its refusal tells it; touches nothing but the answer, so that a long
    /// one is read on a worker.
    [[noreturn]] void throwMeaning(const HttpAnswer& answer) const;
    /// Fails with what the refused answer means, and whether the write's outcome is unknown.
    Task<> refuse(const HttpAnswer& answer) const;
    /// What a write that its 303 says was carried out tells, in place of a refusal's words.
    static QString carriedOut(const HttpAnswer& answer);
    void beginPart(const char* name, const std::optional<QString>& fileName);

    QString m_baseUrl;
    QString m_path;
    bool m_hasInvalidId = false;
    QByteArrayList m_query;
    std::optional<Json> m_json;
    QByteArray m_boundary;
    HttpRequest m_http;

    bool m_authorized = true;
    bool m_refreshes = true;
    bool m_utf8 = false;
    std::optional<std::chrono::milliseconds> m_timeout;
    std::optional<Error> m_tooLarge;
    std::optional<Id> m_recordId;
    const char* m_recordKey = "id";
    QList<int> m_accepted = {200};
    Refusal m_refusal;
    QMap<int, Refusal> m_refusalByStatus;
    QStringList m_secrets;
};

/// The base of the endpoint groups. A group is a cheap value and usually a temporary, so an operation that is a
/// coroutine must not touch its group after its first `co_await`.
class Endpoints {
public:
    explicit Endpoints(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

protected:
    ApiRequest get(const char* path, PathIds ids = {}) const { return {m_baseUrl, "GET", path, ids}; }
    ApiRequest post(const char* path, PathIds ids = {}) const { return {m_baseUrl, "POST", path, ids}; }
    ApiRequest put(const char* path, PathIds ids = {}) const { return {m_baseUrl, "PUT", path, ids}; }
    ApiRequest patch(const char* path, PathIds ids = {}) const { return {m_baseUrl, "PATCH", path, ids}; }
    ApiRequest remove(const char* path, PathIds ids = {}) const { return {m_baseUrl, "DELETE", path, ids}; }

    QString m_baseUrl;
};

} // namespace dizur
