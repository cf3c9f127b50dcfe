#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QSslError>
#include <QUrl>

#include <functional>
#include <memory>

namespace dizur {

/// Where a connection goes: a scheme, a host and a port.
struct Origin {
    QString scheme;
    QString host;
    quint16 port = 0;

    static Origin of(const QUrl& url);
    bool isSecure() const { return scheme == u"https"; }
    bool operator==(const Origin&) const = default;
};

/// One connection to a server, plain or over TLS, whose peer is verified by its host name. Its certificate errors are
/// recorded and never ignored, so that a handshake that fails tells why. Each write is sent at once rather than held
/// back until the server acknowledges what went before, which it does late on purpose. The socket reads at most
/// `readBufferSize` ahead of its reader, so that the system holds back the rest of a long answer.
class HttpConnection {
public:
    static constexpr qint64 readBufferSize = 1 << 20;

    explicit HttpConnection(Origin origin);
    HttpConnection(const HttpConnection&) = delete;
    /// Closes the connection, if it is still open.
    ~HttpConnection();

    const Origin& origin() const { return m_origin; }
    QAbstractSocket& socket() const { return *m_socket; }

    /// The object that its present user's handlers live on: whatever was connected to the socket through the one
    /// before is cut off.
    QObject* newUser();
    /// Connects, and then shakes hands where it speaks TLS; `ready` is called once a request may be written. Before
    /// that, a failure comes as the socket's error.
    void open(std::function<void()> ready);
    /// Whether a request may be written now: connected, and encrypted where it speaks TLS.
    bool isReady() const;
    /// Whether it has carried an answer to its end before: it is being reused.
    bool isReused() const { return m_reused; }
    void setReused() { m_reused = true; }

    /// What was wrong with the server's certificate, as the handshake found it.
    const QList<QSslError>& certificateErrors() const { return m_certificateErrors; }

private:
    Origin m_origin;
    QAbstractSocket* m_socket;
    std::unique_ptr<QObject> m_user;
    QList<QSslError> m_certificateErrors;
    bool m_reused = false;
};

} // namespace dizur
