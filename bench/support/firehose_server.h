/*
 * Answers a large HTTP download or upload on the local host without keeping the body in memory. A
 * request that starts with GET is sent m_size bytes, a chunk at a time as earlier ones leave; the
 * bytes of another request are counted and dropped until its end.
 */
#pragma once

#include "support/http_messages.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace dizur {

/// Swallows or produces `size` bytes for one request, all of them "x". The stand-in server would keep it all in memory.
class FirehoseServer : public QTcpServer {
public:
    explicit FirehoseServer(qint64 size) : m_size(size)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, [this] {
            m_socket = nextPendingConnection();
            m_socket->setReadBufferSize(chunkSize);
            connect(m_socket, &QTcpSocket::readyRead, [this] { receive(); });
            connect(m_socket, &QTcpSocket::bytesWritten, [this] { pour(); });
        });
    }

    QString url() const { return "http://127.0.0.1:" + intText(serverPort()); }

private:
    static constexpr qint64 chunkSize = 256 * 1024;

    void receive()
    {
        const QByteArray bytes = m_socket->readAll();
        if (m_received == 0 && bytes.startsWith("GET")) {
            m_toSend = m_size;
            // Sending the header sets off bytesWritten, which starts pour(), so m_toSend is set
            // first.
            m_socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_size) + "\r\n\r\n");
        }
        m_received += bytes.size();
        // The count includes the request's headers, so it can pass m_size before the body is
        // complete. The newline, which a run of "x" cannot contain, marks the end.
        if (m_received > m_size && bytes.endsWith('\n'))
            m_socket->write(ServerAnswer::ok().onTheWire());
    }

    void pour()
    {
        for (; m_toSend > 0 && m_socket->bytesToWrite() < chunkSize; m_toSend -= chunkSize)
            m_socket->write(QByteArray(chunkSize, 'x'));
    }

    qint64 m_size;
    QTcpSocket* m_socket = nullptr;
    qint64 m_received = 0;
    qint64 m_toSend = 0;
};

} // namespace dizur
