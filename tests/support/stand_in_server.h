#pragma once

#include "core/task.h"
#include "support/http_messages.h"
#include "support/test_certificates.h"
#include "support/testing.h"

#include <QPointer>

class QTcpSocket;

namespace dizur {

class StandInListener;

/// A workshop server on loopback that speaks real HTTP in the test's own event loop. A request that no route expects
/// fails the test.
///
///     server.on("GET /api/projects", R"([{"id": 1}])"_json);
///     server.on("PATCH /api/tools/*", [](const ServerRequest& r) { return r.json.with("id", r.id(0)); });
///     EXPECT_EQ(server.waitFor("PATCH /api/tools/3").json["name"], "Pincett");
///
/// A route is a verb and a path, without the query. `*` stands for any verb or any one segment, and a final `**` for
/// the rest of the path. A later route overrides an earlier one.
class StandInServer {
public:
    using Handler = std::function<ServerAnswer(const ServerRequest&)>;
    using Guard = std::function<std::optional<ServerAnswer>(const ServerRequest&)>;

    /// How every request is treated, whatever the routes say.
    enum class Hostility { None, Error500, Drop, WrongShape, Hold };

    /// Listens at once; on any free port by default.
    explicit StandInServer(quint16 port = 0);
    StandInServer(const StandInServer&) = delete;
    ~StandInServer();

    /// "http://127.0.0.1:port", or "https://127.0.0.1:port" once it serves TLS.
    QString url() const;

    /// New connections speak TLS, and show this certificate. The tests' authority is trusted from then on.
    void serveTls(TestCertificate certificate);

    void on(const QString& route, Handler handler);
    void on(const QString& route, const ServerAnswer& answer);
    /// For the next matching request only. Several for one route are used in the order given.
    void once(const QString& route, const ServerAnswer& answer);
    void refuse(const QString& route, int status, const QString& detail = {});

    /// Matching requests are carried out on arrival, but their answers wait for release().
    void hold(const QString& route);
    /// Sends the answers held so far, and holds no more for this route; by default, for any.
    void release(const QString& route = anyRoute);
    /// Sends the answer held last for this route ahead of those held before it, and goes on holding.
    void releaseLatest(const QString& route);
    /// The next matching request is carried out, and then the connection is closed without an answer.
    void loseNextAnswer(const QString& route);
    /// The next matching request is carried out, and then answered with `answer` in place of its own.
    void replaceNextAnswer(const QString& route, const ServerAnswer& answer);
    /// Leaving Hold sends the answers that it held.
    void setHostility(Hostility hostility);

    /// Sees each expected request before its route does, and may answer in its place.
    void setGuard(Guard guard) { m_guard = std::move(guard); }
    /// Replaces the test failure for an unexpected request or a handler that fails.
    void setFaultHandler(std::function<void(const QString&)> handler) { m_onFault = std::move(handler); }

    /// Breaks every connection and refuses new ones, until start() listens on the same port again.
    void stop();
    /// The next matching request is carried out and answered, and then the server stops: that answer's connection
    /// closes once it is written, so that the client's next request finds no server at all.
    void stopAfterNextAnswer(const QString& route);
    void start();

    /// What has arrived, in order.
    QList<ServerRequest> requests(const QString& route = anyRoute) const;
    qsizetype count(const QString& route = anyRoute) const { return requests(route).size(); }
    /// The latest that matches; ends the test when there is none.
    ServerRequest last(const QString& route = anyRoute) const;
    /// Runs the event loop until `number` matching requests have arrived, and gives the last of those.
    ServerRequest waitFor(
        const QString& route, qsizetype number = 1, std::source_location where = std::source_location::current()) const;
    /// Frees them on a worker: tens of thousands take longer than a frame, which is the server's time, not the
    /// client's.
    void forgetRequests() { destroyInBackground(std::exchange(m_requests, {})); }

    qsizetype openConnections() const;

    static inline const QString anyRoute = u"* /**"_s;

private:
    struct Route {
        QString pattern;
        Handler handler;
    };
    struct HeldAnswer {
        ServerRequest request;
        ServerAnswer answer;
        QPointer<QTcpSocket> socket;
    };

    void accept();
    void serve(QTcpSocket* socket, const ServerRequest& request);
    ServerAnswer answerTo(ServerRequest request);
    bool isHeld(const ServerRequest& request) const;
    void sendHeld(const std::function<bool(const ServerRequest&)>& isDue);

    std::unique_ptr<StandInListener> m_listener;
    quint16 m_port;
    QList<Route> m_routes;
    QList<Route> m_onceRoutes;
    Guard m_guard;
    std::function<void(const QString&)> m_onFault;
    Hostility m_hostility = Hostility::None;
    QStringList m_holding;
    QList<std::pair<QString, ServerAnswer>> m_losing;
    QStringList m_stopping;
    QList<HeldAnswer> m_held;
    QList<ServerRequest> m_requests;
};

} // namespace dizur
