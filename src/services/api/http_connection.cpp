/*
 * A connection is made for one origin, then handed from user to user: each calls newUser, hangs
 * its handlers on the object it gets, and calls open unless isReady already holds. The socket
 * outlives these users and goes with the connection.
 */
#include "services/api/http_connection.h"

#include <QSslSocket>

namespace dizur {

Origin Origin::of(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return {scheme, url.host(), quint16(url.port(scheme == u"https" ? 443 : 80))};
}

HttpConnection::HttpConnection(Origin origin) : m_origin(std::move(origin))
{
    if (m_origin.isSecure()) {
        auto* secure = new QSslSocket;
        // Verified against the host's name; nothing ever ignores what the handshake finds.
        secure->setPeerVerifyMode(QSslSocket::VerifyPeer);
        QObject::connect(secure, &QSslSocket::sslErrors, secure,
            [this](const QList<QSslError>& errors) { m_certificateErrors += errors; });
        m_socket = secure;
    } else {
        m_socket = new QTcpSocket;
    }
    m_socket->setReadBufferSize(readBufferSize);
    QObject::connect(m_socket, &QAbstractSocket::connected, m_socket,
        [this] { m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
}

HttpConnection::~HttpConnection()
{
    // The user's handlers go first, then all others, because abort can emit signals that would
    // otherwise reach objects being destroyed.
    m_user.reset();
    m_socket->disconnect();
    m_socket->abort();
    // Its user may be in one of its signals now.
    m_socket->deleteLater();
}

QObject* HttpConnection::newUser()
{
    m_user = std::make_unique<QObject>();
    return m_user.get();
}

void HttpConnection::open(std::function<void()> ready)
{
    // Needs an earlier newUser: with a null context Qt makes no connection, and `ready` would
    // never be called.
    if (auto* secure = qobject_cast<QSslSocket*>(m_socket)) {
        QObject::connect(secure, &QSslSocket::encrypted, m_user.get(), ready);
        secure->connectToHostEncrypted(m_origin.host, m_origin.port);
    } else {
        QObject::connect(m_socket, &QAbstractSocket::connected, m_user.get(), ready);
        m_socket->connectToHost(m_origin.host, m_origin.port);
    }
}

bool HttpConnection::isReady() const
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const auto* secure = qobject_cast<const QSslSocket*>(m_socket);
    // A TLS socket is in ConnectedState before its handshake is done, so the state alone is not
    // enough.
    return !secure || secure->isEncrypted();
}

} // namespace dizur
