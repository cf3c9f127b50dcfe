/*
 * Turns location ids into readable paths and answers whether one location lies under another. Both
 * walks climb from child to parent through `find`, which serves nodes from `m_nodes` and, in
 * `AsNeeded` mode, first fetches missing ones from the database.
 */
#include "services/local/location_paths.h"

#include "core/database.h"

#include <QSet>

namespace dizur {

LocationPaths::LocationPaths(Database& db, Reading reading)
{
    if (reading == Reading::AsNeeded) {
        // Later lookups query through this pointer, so the database must outlive the object.
        m_asNeeded = &db;
        return;
    }
    for (const Json& row : db.query(u"SELECT id, parent_id, name FROM locations"_s))
        m_nodes.insert(row["id"].asInt(), Node{row["parent_id"].optInt(), row["name"].text()});
}

Json LocationPaths::pathOf(const Json& id)
{
    if (!id.isInt() || !find(id.asInt()))
        return {};
    const Id key = id.asInt();
    if (find(key)->path.isEmpty()) {
        // Building may insert nodes and so move the hash's contents, which is why the node is
        // looked up afresh to store the path.
        const QString path = buildPath(key); // which may read further locations
        m_nodes[key]->path = path;
    }
    return find(key)->path;
}

bool LocationPaths::leadsTo(Id id, Id ancestor)
{
    // Starting with the ancestor lets one test catch both arrival and a loop: for 5 → 3 → 2,
    // `leadsTo(5, 2)` stops at 2.
    QSet<Id> visited{ancestor};
    for (std::optional<Id> at = id; at; at = parentOf(*at)) {
        if (visited.contains(*at))
            return true;
        visited.insert(*at);
    }
    return false;
}

QString LocationPaths::buildPath(Id id)
{
    constexpr qsizetype maxNames = 32;
    QList<Id> visited;
    QStringList names;
    std::optional<Id> at = id;
    while (at && find(*at) && !visited.contains(*at) && names.size() < maxNames) {
        const Node node = *find(*at);
        visited.append(*at);
        names.prepend(node.name);
        at = node.parentId;
    }
    return names.join(u" / "_s);
}

const LocationPaths::Node* LocationPaths::find(Id id)
{
    auto node = m_nodes.find(id);
    if (node == m_nodes.end()) {
        if (!m_asNeeded)
            return nullptr;
        const auto row = m_asNeeded->queryRow(u"SELECT id, parent_id, name FROM locations WHERE id = ?"_s, {id});
        // An unknown id is stored as an empty entry, so it is queried only once.
        node = m_nodes.insert(
            id, row ? std::optional(Node{(*row)["parent_id"].optInt(), (*row)["name"].text()}) : std::nullopt);
    }
    return node->has_value() ? &**node : nullptr;
}

std::optional<Id> LocationPaths::parentOf(Id id)
{
    const Node* node = find(id);
    return node ? node->parentId : std::nullopt;
}

} // namespace dizur
