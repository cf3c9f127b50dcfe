#pragma once

#include "services/api/http_connection.h"

#include <QObject>

#include <deque>

namespace dizur {

/// The connections that requests share, by origin. At most `perOrigin` are under way to one origin; a request that
/// finds none free waits, in the order asked. A connection that is handed back idle is reused only while the server
/// leaves it alone: one that the server closes, or writes to unasked, is dropped.
class ConnectionPool : public QObject {
public:
    static constexpr int perOrigin = 6;
    using Granted = std::function<void(std::unique_ptr<HttpConnection>)>;

    /// The one that the program's requests share; it goes with the application.
    static ConnectionPool& shared();

    /// Gives a connection to the origin, idle or new, through `granted`: at once when one of the origin's places is
    /// free, else once one is. The number tells `cancel` which request it was.
    quint64 ask(const Origin& origin, Granted granted);
    /// A request that waits for a place no longer does.
    void cancel(quint64 ticket);
    /// The place that a granted connection took is free again. The connection is kept idle if `keep`, and closed
    /// otherwise.
    void giveBack(std::unique_ptr<HttpConnection> connection, bool keep);

private:
    struct Waiting {
        quint64 ticket;
        Origin origin;
        Granted granted;
    };

    explicit ConnectionPool(QObject* parent) : QObject(parent) {}
    int& underWay(const Origin& origin);
    void grant(const Origin& origin, const Granted& granted);
    void drop(HttpConnection* idle);

    QList<std::pair<Origin, int>> m_underWay;
    std::deque<Waiting> m_waiting;
    std::vector<std::unique_ptr<HttpConnection>> m_idle;
    quint64 m_lastTicket = 0;
};

} // namespace dizur
