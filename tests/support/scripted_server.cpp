#include "support/scripted_server.h"

#include "core/text.h"

#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace dizur {

/// One client's connection, and the answers that it is owed, in the order of its requests.
struct ScriptedServer::Connection {
    QTcpSocket* socket;
    QByteArray received;
    QList<Answer> owed;
    /// Of the first answer owed: the pieces written so far, and the pours still to go once they have all left.
    qsizetype piece = 0;
    qint64 pours = -1;
    /// A turn of the event loop has passed since the last piece left.
    bool turned = false;
    bool turnPending = false;
};

namespace {

/// What is written ahead of the client: enough to keep the socket busy, little beside what the system's buffers hold.
constexpr qint64 backlog = 64 * 1024;

} // namespace

ScriptedServer::ScriptedServer()
{
    m_listener.listen(QHostAddress::LocalHost);
    QObject::connect(&m_listener, &QTcpServer::newConnection, [this] { accept(); });
}

ScriptedServer::~ScriptedServer()
{
    m_listener.close();
    for (QTcpSocket* socket : m_listener.findChildren<QTcpSocket*>())
        socket->abort();
}

QString ScriptedServer::url() const
{
    return u"http://127.0.0.1:"_s + intText(m_listener.serverPort());
}

qsizetype ScriptedServer::count(const QString& line) const
{
    return std::ranges::count_if(
        m_requests, [&](const ServerRequest& request) { return request.verb + u' ' + request.path() == line; });
}

void ScriptedServer::forget()
{
    m_requests.clear();
    m_written = 0;
    m_connections = 0;
}

int ScriptedServer::openConnections() const
{
    return int(std::ranges::count(
        m_listener.findChildren<QTcpSocket*>(), QAbstractSocket::ConnectedState, &QTcpSocket::state));
}

void ScriptedServer::accept()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        ++m_connections;
        const auto connection = std::make_shared<Connection>(Connection{.socket = socket});
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { receive(*connection); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, connection](qint64 written) {
            m_written += written;
            pump(*connection);
        });
    }
}

void ScriptedServer::receive(Connection& connection)
{
    connection.received += connection.socket->readAll();
    while (const std::optional<ServerRequest> request = ServerRequest::take(connection.received)) {
        m_requests.append(*request);
        if (!m_script.isEmpty()) {
            connection.owed.append(m_script.takeFirst());
            continue;
        }
        if (!m_fallback) {
            ADD_FAILURE() << "The scripted server did not expect " << request->line().toStdString();
            connection.owed.append({.closes = true});
            continue;
        }
        const ServerAnswer answer = m_fallback(*request);
        connection.owed.append(
            {.pieces = {answer.onTheWire()}, .closes = answer.headers.value("Connection") == "close"});
    }
    pump(connection);
}

void ScriptedServer::pump(Connection& connection)
{
    QTcpSocket* const socket = connection.socket;
    while (!connection.owed.isEmpty() && socket->state() == QAbstractSocket::ConnectedState) {
        const Answer& answer = connection.owed.first();
        if (connection.piece < answer.pieces.size()) {
            if (connection.piece > 0 && socket->bytesToWrite() > 0)
                return;
            // The client is given a turn to read the piece before the next one follows it.
            if (connection.piece > 0 && !connection.turned) {
                if (!std::exchange(connection.turnPending, true)) {
                    QTimer::singleShot(0, socket, [this, &connection] {
                        connection.turnPending = false;
                        connection.turned = true;
                        pump(connection);
                    });
                }
                return;
            }
            socket->write(answer.pieces[connection.piece++]);
            connection.turned = false;
            continue;
        }
        if (connection.pours < 0)
            connection.pours = answer.count;
        for (; connection.pours > 0 && socket->bytesToWrite() < backlog; --connection.pours)
            socket->write(answer.pour);
        if (connection.pours > 0)
            return;
        const bool closes = answer.closes;
        connection.owed.removeFirst();
        connection.piece = 0;
        connection.pours = -1;
        if (closes) {
            socket->disconnectFromHost();
            return;
        }
    }
}

} // namespace dizur
