/*
 * Serves scripted HTTP answers on loopback from the test's own event loop. Bytes gather per socket
 * until they make up a request, which serve() records, passes to answerTo(), and then answers or
 * keeps in m_held. An answer is therefore worked out on arrival even if it leaves much later, and
 * a handler's effects show before release(). Routes, holds, losses, stops and queries share the
 * patterns of match(). The accepted sockets are children of the listener, which is how stop() and
 * openConnections() find them.
 */
#include "support/stand_in_server.h"

#include "core/lists.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace dizur {

/// Hands out plain connections, or ones that speak TLS once they have one.
class StandInListener : public QTcpServer {
public:
    // Read as a connection arrives, so setting it leaves the open ones as they were.
    std::optional<QSslConfiguration> tls;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!tls)
            return QTcpServer::incomingConnection(descriptor);
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(*tls);
        // What arrives before the handshake has ended is held back until it has.
        socket->startServerEncryption();
        addPendingConnection(socket);
    }
};

namespace {

/// What the route's `*` segments stand for, if the request matches it.
std::optional<QStringList> match(const QString& route, const ServerRequest& request)
{
    const QString verb = route.section(u' ', 0, 0);
    if (verb != u"*" && verb != request.verb)
        return std::nullopt;
    const QStringList wanted = route.section(u' ', 1).split(u'/');
    const QStringList actual = request.path().split(u'/');
    QStringList arguments;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == u"**")
            return arguments;
        if (i == actual.size() || (wanted[i] != u"*" && wanted[i] != actual[i]))
            return std::nullopt;
        if (wanted[i] == u"*")
            arguments.append(QUrl::fromPercentEncoding(actual[i].toLatin1()));
    }
    // Surplus segments are caught here: the route `/api/tools` has 3, so `/api/tools/3`, with 4,
    // is no match.
    return wanted.size() == actual.size() ? std::optional(arguments) : std::nullopt;
}

void send(QTcpSocket* socket, const ServerAnswer& answer)
{
    // A held answer can outlive its connection; its QPointer is then null.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (answer.waitsAfterInterim) {
        socket->write(answer.interim);
        socket->flush();
        // The copy drops the interim, so that it is not sent twice, and the flag, so that the
        // later call does not put itself off again without end.
        ServerAnswer rest = answer;
        rest.interim.clear();
        rest.waitsAfterInterim = false;
        // The socket is the timer's context, so the call lapses if the socket is deleted first.
        QTimer::singleShot(0, socket, [socket, rest] { send(socket, rest); });
        return;
    }
    socket->write(answer.interim);
    if (!answer.dropped)
        socket->write(answer.onTheWire());
    // disconnectFromHost() lets the bytes written above leave before it closes, so the answer is
    // not cut short.
    if (answer.dropped || answer.headers.value("Connection") == "close")
        socket->disconnectFromHost();
}

/// Valid JSON that is neither an object nor a list of objects.
ServerAnswer wrongShape()
{
    return Json::array({1, "fel", nullptr});
}

} // namespace

StandInServer::StandInServer(quint16 port)
    : m_listener(std::make_unique<StandInListener>()),
      m_port(port),
      m_onFault([](const QString& fault) { ADD_FAILURE() << fault; })
{
    QObject::connect(m_listener.get(), &QTcpServer::newConnection, [this] { accept(); });
    start();
}

StandInServer::~StandInServer()
{
    stop();
    // Tasks that still wait for this server end here, as their connections close, rather than in the next test or as
    // a leak.
    drainEvents();
}

QString StandInServer::url() const
{
    return (m_listener->tls ? u"https://127.0.0.1:"_s : u"http://127.0.0.1:"_s) + intText(m_port);
}

void StandInServer::serveTls(TestCertificate certificate)
{
    trustTestAuthority();
    const TestIdentity identity = testIdentity(certificate);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    // This concerns the client's certificate, which the server does not ask for.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_listener->tls = configuration;
}

void StandInServer::on(const QString& route, Handler handler)
{
    m_routes.prepend({route, std::move(handler)});
}

void StandInServer::on(const QString& route, const ServerAnswer& answer)
{
    on(route, [answer](const ServerRequest&) { return answer; });
}

void StandInServer::once(const QString& route, const ServerAnswer& answer)
{
    // Put at the end, unlike in on(), so that the first given is the first used. answerTo() looks
    // here before m_routes, whatever the order of the calls.
    m_onceRoutes.append({route, [answer](const ServerRequest&) { return answer; }});
}

void StandInServer::refuse(const QString& route, int status, const QString& detail)
{
    on(route, ServerAnswer::error(status, detail));
}

void StandInServer::hold(const QString& route)
{
    m_holding.append(route);
}

void StandInServer::release(const QString& route)
{
    m_holding.removeIf([&](const QString& held) { return route == anyRoute || held == route; });
    sendHeld([&](const ServerRequest& request) { return match(route, request).has_value(); });
}

void StandInServer::releaseLatest(const QString& route)
{
    const auto latest = std::find_if(
        m_held.rbegin(), m_held.rend(), [&](const HeldAnswer& held) { return match(route, held.request).has_value(); });
    if (latest == m_held.rend()) {
        ADD_FAILURE() << "no answer is held for " << route.toStdString();
        return;
    }
    const HeldAnswer held = *latest;
    // base() of a reverse iterator lies one past its element: for the last of 3 it is index 3, and
    // that of the next iterator is index 2, the one to erase.
    m_held.erase(std::next(latest).base());
    send(held.socket, held.answer);
}

void StandInServer::loseNextAnswer(const QString& route)
{
    replaceNextAnswer(route, ServerAnswer::drop());
}

void StandInServer::replaceNextAnswer(const QString& route, const ServerAnswer& answer)
{
    // Entries are used up one per matching request, the earliest first.
    m_losing.append({route, answer});
}

void StandInServer::setHostility(Hostility hostility)
{
    m_hostility = hostility;
    // The new mode must be set by now, since isHeld() reads it. Answers whose route is under
    // hold() stay, and those sent keep the content they were given on arrival.
    sendHeld([this](const ServerRequest& request) { return !isHeld(request); });
}

void StandInServer::stop()
{
    m_listener->close();
    // Closing the listener only ends listening, so the connections are broken one by one. Their
    // deletion is deferred to the event loop, which keeps the pointers in this list valid.
    for (QTcpSocket* socket : m_listener->findChildren<QTcpSocket*>())
        socket->abort();
    m_held.clear();
}

void StandInServer::stopAfterNextAnswer(const QString& route)
{
    m_stopping.append(route);
}

void StandInServer::start()
{
    if (!m_listener->isListening() && !m_listener->listen(QHostAddress::LocalHost, m_port))
        throw Error(u"The stand-in server cannot listen: "_s + m_listener->errorString());
    // With port 0 the system chose one. Keeping it lets url() name it, and a start() after stop()
    // listen there again.
    m_port = m_listener->serverPort();
}

QList<ServerRequest> StandInServer::requests(const QString& route) const
{
    return filtered(m_requests, [&](const ServerRequest& request) { return match(route, request).has_value(); });
}

ServerRequest StandInServer::last(const QString& route) const
{
    const QList<ServerRequest> found = requests(route);
    if (found.isEmpty())
        throw std::runtime_error("the server has not seen " + route.toStdString());
    return found.last();
}

ServerRequest StandInServer::waitFor(const QString& route, qsizetype number, std::source_location where) const
{
    // Earlier arrivals count too: with 2 matching requests already recorded, waiting for one more
    // takes `number` 3.
    waitUntil([&] { return count(route) >= number; }, where);
    return requests(route).at(number - 1);
}

qsizetype StandInServer::openConnections() const
{
    return std::ranges::count(
        m_listener->findChildren<QTcpSocket*>(), QAbstractSocket::ConnectedState, &QTcpSocket::state);
}

void StandInServer::accept()
{
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received = QByteArray()]() mutable {
            received += socket->readAll();
            // A read may bring part of a request or several at once. What is incomplete stays in
            // `received`, which the lambda keeps for this one connection.
            while (const auto request = ServerRequest::take(received))
                serve(socket, *request);
        });
    }
}

void StandInServer::serve(QTcpSocket* socket, const ServerRequest& request)
{
    m_requests.append(request);
    // Comes before the losses and stops below, so a handler has done its work even when its answer
    // is then lost.
    ServerAnswer answer = answerTo(request);
    const auto lost =
        std::ranges::find_if(m_losing, [&](const auto& loss) { return match(loss.first, request).has_value(); });
    if (lost != m_losing.end()) {
        answer = lost->second;
        m_losing.erase(lost);
    }
    const auto stops =
        std::ranges::find_if(m_stopping, [&](const QString& route) { return match(route, request).has_value(); });
    if (stops != m_stopping.end()) {
        m_stopping.erase(stops);
        m_listener->close();
        for (QTcpSocket* other : m_listener->findChildren<QTcpSocket*>()) {
            // This socket is spared because its own answer has yet to be written.
            if (other != socket)
                other->abort();
        }
        m_held.clear();
        // The client reads this answer to its end and then finds the connection gone, rather than sending again on it.
        answer = answer.withHeader("Connection", "close");
    }
    if (isHeld(request))
        m_held.append({request, answer, socket});
    else
        send(socket, answer);
}

ServerAnswer StandInServer::answerTo(ServerRequest request)
{
    // These modes return before a route is looked up, so no handler runs and no once() answer is
    // used up. Hold goes on as None does, since isHeld() keeps the answer back later.
    switch (m_hostility) {
    case Hostility::Error500: return ServerAnswer::error(500);
    case Hostility::Drop: return ServerAnswer::drop();
    case Hostility::WrongShape: return wrongShape();
    case Hostility::None:
    case Hostility::Hold: break;
    }

    const auto matches = [&](const Route& route) { return match(route.pattern, request).has_value(); };
    std::optional<Route> route = firstWhere(m_onceRoutes, matches);
    // `route` is a copy, so it outlives this removal, and also a handler that changes the routes
    // while it runs.
    if (route)
        m_onceRoutes.erase(std::ranges::find_if(m_onceRoutes, matches));
    else
        route = firstWhere(m_routes, matches);
    if (!route) {
        m_onFault(u"The server did not expect "_s + request.line());
        return ServerAnswer::error(501, u"Provservern saknar "_s + request.line());
    }

    request.arguments = *match(route->pattern, request);
    try {
        // Runs after the route is found and its arguments are filled in, so the guard can use
        // them, and never sees an unexpected request.
        const std::optional<ServerAnswer> refusal = m_guard ? m_guard(request) : std::nullopt;
        return refusal ? *refusal : route->handler(request);
    } catch (const ServerAnswer& answer) {
        // A handler or guard can break off by throwing its answer, which is no fault.
        return answer;
    } catch (const std::exception& failure) {
        // The exception must not leave through Qt's event loop, and the client still gets an
        // answer to end its wait.
        m_onFault(u"The server could not handle "_s + request.line() + u": "_s + QString::fromUtf8(failure.what()));
        return ServerAnswer::error(500);
    }
}

bool StandInServer::isHeld(const ServerRequest& request) const
{
    return m_hostility == Hostility::Hold
        || std::ranges::any_of(m_holding, [&](const QString& route) { return match(route, request).has_value(); });
}

void StandInServer::sendHeld(const std::function<bool(const ServerRequest&)>& isDue)
{
    // The list is emptied first and refilled with what is not due, in the same order: of A, B and
    // C with B due, A and C remain.
    for (const HeldAnswer& held : std::exchange(m_held, {})) {
        if (isDue(held.request))
            send(held.socket, held.answer);
        else
            m_held.append(held);
    }
}

} // namespace dizur
