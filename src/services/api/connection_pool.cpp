#include "services/api/connection_pool.h"

#include <QCoreApplication>
#include <QPointer>

namespace dizur {

ConnectionPool& ConnectionPool::shared()
{
    static QPointer<ConnectionPool> pool;
    if (!pool)
        pool = new ConnectionPool(QCoreApplication::instance());
    return *pool;
}

int& ConnectionPool::underWay(const Origin& origin)
{
    const auto found = std::ranges::find(m_underWay, origin, &std::pair<Origin, int>::first);
    if (found != m_underWay.end())
        return found->second;
    m_underWay.append({origin, 0});
    return m_underWay.back().second;
}

quint64 ConnectionPool::ask(const Origin& origin, Granted granted)
{
    const quint64 ticket = ++m_lastTicket;
    if (underWay(origin) < perOrigin)
        grant(origin, granted);
    else
        m_waiting.push_back({ticket, origin, std::move(granted)});
    return ticket;
}

void ConnectionPool::cancel(quint64 ticket)
{
    std::erase_if(m_waiting, [ticket](const Waiting& waiting) { return waiting.ticket == ticket; });
}

void ConnectionPool::grant(const Origin& origin, const Granted& granted)
{
    ++underWay(origin);
    // The one used last is the likeliest to be still open. One that cannot be used now is closed.
    for (auto idle = m_idle.rbegin(); idle != m_idle.rend();) {
        if ((*idle)->origin() != origin) {
            ++idle;
            continue;
        }
        std::unique_ptr<HttpConnection> taken = std::move(*idle);
        idle = std::make_reverse_iterator(m_idle.erase(std::next(idle).base()));
        // What the server wrote since the connection went idle may still lie with the system, where neither the
        // socket's buffer nor its signals have seen it; a look that waits for nothing brings it in, or finds the close.
        if (taken->isReady())
            taken->socket().waitForReadyRead(0);
        if (taken->isReady() && taken->socket().bytesAvailable() == 0) {
            taken->newUser();
            return granted(std::move(taken));
        }
    }
    granted(std::make_unique<HttpConnection>(origin));
}

void ConnectionPool::giveBack(std::unique_ptr<HttpConnection> connection, bool keep)
{
    const Origin origin = connection->origin();
    --underWay(origin);
    if (keep && connection->isReady()) {
        connection->setReused();
        QObject* idle = connection->newUser();
        QAbstractSocket& socket = connection->socket();
        // Nothing is asked of an idle connection, so anything that comes on it is no answer of Dizur's.
        const auto dropThis = [this, held = connection.get()] { drop(held); };
        QObject::connect(&socket, &QAbstractSocket::readyRead, idle, dropThis);
        QObject::connect(&socket, &QAbstractSocket::disconnected, idle, dropThis);
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, idle, dropThis);
        m_idle.push_back(std::move(connection));
    }
    connection.reset();
    const auto next = std::ranges::find(m_waiting, origin, &Waiting::origin);
    if (next == m_waiting.end())
        return;
    const Granted granted = std::move(next->granted);
    m_waiting.erase(next);
    grant(origin, granted);
}

void ConnectionPool::drop(HttpConnection* idle)
{
    std::erase_if(m_idle, [idle](const auto& connection) { return connection.get() == idle; });
}

} // namespace dizur
