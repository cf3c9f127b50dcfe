#pragma once

#include "support/http_messages.h"

#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace dizur {

/// A server on loopback that answers with exactly the bytes that it is given, as a hostile or broken server would.
/// The requests that arrive take the scripted answers in order, on whichever connection they come; the others are
/// answered by the fallback. It records what it was sent, and how much of its answers left it.
///
///     server.script({.pieces = {"HTTP/1.1 103 Early Hints\r\n\r\n", answer}});
///     await(api.projects().listProjects(7));
class ScriptedServer {
public:
    struct Answer {
        /// Written one after another: each once the one before has left, on a later turn of the event loop.
        QByteArrayList pieces;
        /// Then this, `count` times, only as fast as the client takes it.
        QByteArray pour;
        qint64 count = 0;
        /// Then the connection is closed, once what was written has left.
        bool closes = false;
    };
    using Fallback = std::function<ServerAnswer(const ServerRequest&)>;

    ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ~ScriptedServer();

    /// "http://127.0.0.1:port"
    QString url() const;

    /// For the next request that arrives.
    void script(Answer answer) { m_script.append(std::move(answer)); }
    /// How requests that no script answers are answered; without one, they fail the test.
    void setFallback(Fallback fallback) { m_fallback = std::move(fallback); }

    /// What has arrived, in order.
    const QList<ServerRequest>& requests() const { return m_requests; }
    /// Of those, how many were "VERB /path", without the query.
    qsizetype count(const QString& line) const;
    void forget();

    /// The bytes of the answers that the system has taken from the server's sockets, since forget().
    qint64 written() const { return m_written; }
    /// Connections made since forget(), and those still open.
    int connections() const { return m_connections; }
    int openConnections() const;

private:
    struct Connection;

    void accept();
    void receive(Connection& connection);
    void pump(Connection& connection);

    QTcpServer m_listener;
    QList<Answer> m_script;
    Fallback m_fallback;
    QList<ServerRequest> m_requests;
    qint64 m_written = 0;
    int m_connections = 0;
};

} // namespace dizur
