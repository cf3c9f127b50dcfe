/*
 * Climbs from each location to its parents and joins the names met on the way into one path per
 * id.
 */
#include "models/stock/location_paths.h"

namespace dizur {

QHash<Id, QString> locationPaths(const QList<Location>& locations, BlankNames blankNames)
{
    constexpr qsizetype maxPathDepth = 24;
    QHash<Id, Location> byId;
    for (const Location& location : locations) {
        if (location.optId())
            byId.insert(location.id(), location);
    }
    QHash<Id, QString> paths;
    for (const Id start : byId.keys()) {
        QStringList names;
        QList<Id> visited;
        std::optional<Id> id = start;
        // The visited check is what ends a cycle of blank names under Skip, where names never
        // grows to the limit. If A lies in B and B in A, the path of A is "B → A".
        while (id && byId.contains(*id) && !visited.contains(*id) && names.size() < maxPathDepth) {
            const Location location = byId.value(*id);
            visited.append(*id);
            if (blankNames == BlankNames::Keep || !location.name().isEmpty())
                names.prepend(location.name());
            id = location.parentId();
        }
        paths.insert(start, names.join(u" → "_s));
    }
    return paths;
}

} // namespace dizur
