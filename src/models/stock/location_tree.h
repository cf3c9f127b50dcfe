#pragma once

#include "models/stock/location.h"

#include <QHash>
#include <QSet>

namespace dizur {

/// A workshop's locations, indexed by id and by parent. Damaged parent links never make it loop.
class LocationTree {
public:
    /// One line of the unfolded tree.
    struct Branch {
        Location location;
        int depth = 0;
        bool hasChildren = false;

        bool operator==(const Branch&) const = default;
    };

    explicit LocationTree(QList<Location> locations = {});

    /// In the order given.
    const QList<Location>& all() const { return m_all; }
    std::optional<Location> byId(std::optional<Id> id) const;
    /// By lower-cased name. No parent gives the top level.
    QList<Location> children(std::optional<Id> parentId) const;
    /// The id itself, and all ids below it.
    QSet<Id> descendantIds(Id id) const;
    /// Each location followed by those below it, unless it is collapsed. One whose parent is missing is left out.
    QList<Branch> outline(const QSet<Id>& collapsed) const;

private:
    QList<Location> m_all;
    QHash<Id, Location> m_byId;
    QList<Location> m_topLevel;
    QHash<Id, QList<Location>> m_children;
};

} // namespace dizur
