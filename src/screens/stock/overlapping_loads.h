#pragma once

#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace dizur {

/// Orders loads that overlap. Each may show its outcome until a later one has, so that a run of quick changes is seen
/// to progress, and a slow answer never brings an old quantity back.
class OverlappingLoads {
public:
    int begin() { return ++m_begun; }
    bool isOvertaken(int ticket) const { return ticket < m_shown; }

    /// Whether this load's outcome is to be shown.
    bool claim(int ticket)
    {
        m_shown = std::max(m_shown, ticket);
        return m_shown == ticket;
    }

private:
    int m_begun = 0;
    int m_shown = 0;
};

/// Lets go of a load's data on a worker thread: freeing a large stock takes several frames.
inline void discardInBackground(std::shared_ptr<const void> data)
{
    QThreadPool::globalInstance()->start([data = std::move(data)] {});
}

} // namespace dizur
