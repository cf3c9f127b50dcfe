#pragma once

#include "core/text.h"
#include "support/http_messages.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace dizur {

/// Answers each request with a 200, or the status set, whose body is `head`, then `piece` `count` times, then `tail`,
/// poured as the client takes it; it names no length and ends the body by closing. The stand-in server would hold it
/// all in memory.
class PouringServer : public QTcpServer {
public:
    PouringServer(QByteArray head, QByteArray piece, qint64 count, QByteArray tail = {}, QByteArray headers = {})
        : m_head(std::move(head)),
          m_piece(std::move(piece)),
          m_count(count),
          m_tail(std::move(tail)),
          m_headers(std::move(headers))
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pour(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

    QString url() const { return u"http://127.0.0.1:"_s + intText(serverPort()); }

    void setStatus(int status) { m_status = QByteArray::number(status); }

    /// The body's bytes that have left so far.
    qint64 poured() const { return m_poured; }

    /// What may be on the way when a client stops reading: its buffer, the sockets' and this server's backlog.
    static constexpr qint64 inFlight = 24 << 20;

    /// Sends a GET to the stand-in server on here, so that its answer is poured.
    ServerAnswer redirect() const
    {
        return ServerAnswer::bytes({}, "text/plain", 302).withHeader("Location", (url() + u"/poured"_s).toUtf8());
    }

private:
    static constexpr qint64 backlog = 1 << 20;

    void answer(QTcpSocket* socket)
    {
        // The request line and headers are all that is read.
        if (!socket->readAll().contains("\r\n\r\n") || m_left >= 0)
            return;
        socket->write("HTTP/1.1 " + m_status + " Status\r\nContent-Type: application/json\r\nConnection: close\r\n"
            + m_headers + "\r\n");
        socket->write(m_head);
        m_poured = m_head.size();
        m_left = m_count;
        pour(socket);
    }

    void pour(QTcpSocket* socket)
    {
        for (; m_left > 0 && socket->bytesToWrite() < backlog; --m_left) {
            socket->write(m_piece);
            m_poured += m_piece.size();
        }
        if (m_left == 0) {
            socket->write(m_tail);
            m_poured += m_tail.size();
            m_left = -2;
            socket->disconnectFromHost();
        }
    }

    QByteArray m_head;
    QByteArray m_piece;
    qint64 m_count;
    QByteArray m_tail;
    QByteArray m_headers;
    QByteArray m_status = "200";
    /// How many pieces are still to go; -1 before the request, -2 after the end.
    qint64 m_left = -1;
    qint64 m_poured = 0;
};

} // namespace dizur
