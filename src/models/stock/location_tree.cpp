/*
 * Indexes the locations by id and by parent in the constructor; the other methods only read those
 * indexes. Both walks, descendantIds() and outline(), take the next level from children() and keep
 * a list of pending work instead of recursing. Each also keeps a set of ids already handled, which
 * is what ends a cycle.
 */
#include "models/stock/location_tree.h"

#include "core/lists.h"

namespace dizur {

LocationTree::LocationTree(QList<Location> locations) : m_all(locations)
{
    for (const Location& location : std::as_const(m_all)) {
        if (const auto id = location.optId(); id && !m_byId.contains(*id))
            m_byId.insert(*id, location);
    }
    // Sorting the parameter before it is split up leaves every child list sorted by name, while
    // m_all keeps the given order.
    sortBy(locations, [](const Location& location) { return location.name().toLower(); });
    for (const Location& location : std::as_const(locations)) {
        const auto parent = location.parentId();
        (parent ? m_children[*parent] : m_topLevel).append(location);
    }
}

std::optional<Location> LocationTree::byId(std::optional<Id> id) const
{
    return id && m_byId.contains(*id) ? std::optional(m_byId.value(*id)) : std::nullopt;
}

QList<Location> LocationTree::children(std::optional<Id> parentId) const
{
    return parentId ? m_children.value(*parentId) : m_topLevel;
}

QSet<Id> LocationTree::descendantIds(Id id) const
{
    QSet<Id> found{id};
    for (QList<Id> pending{id}; !pending.isEmpty();) {
        for (const Location& child : children(pending.takeLast())) {
            if (const auto childId = child.optId(); childId && !found.contains(*childId)) {
                found.insert(*childId);
                pending.append(*childId);
            }
        }
    }
    return found;
}

QList<LocationTree::Branch> LocationTree::outline(const QSet<Id>& collapsed) const
{
    QList<Branch> lines;
    QList<Branch> pending;
    // Pushed last to first, because takeLast() then hands out the first name next, and its
    // children before its siblings.
    const auto schedule = [&](const QList<Location>& level, int depth) {
        for (auto location = level.crbegin(); location != level.crend(); ++location)
            pending.append({*location, depth, m_children.contains(location->id())});
    };
    // Also records the ids already unfolded, so that a second line with the same id is listed but
    // not unfolded again.
    QSet<Id> closed = collapsed;
    for (schedule(m_topLevel, 0); !pending.isEmpty();) {
        const Branch branch = lines.emplaceBack(pending.takeLast());
        if (const Id id = branch.location.id(); branch.hasChildren && !closed.contains(id)) {
            closed.insert(id);
            schedule(children(id), branch.depth + 1);
        }
    }
    return lines;
}

} // namespace dizur
