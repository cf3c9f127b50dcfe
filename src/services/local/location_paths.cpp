#include "services/local/location_paths.h"

#include "core/database.h"

#include <QSet>

namespace dizur {

LocationPaths::LocationPaths(Database& db)
{
    for (const Json& row : db.query(u"SELECT id, parent_id, name FROM locations"_s))
        m_nodes.insert(row["id"].asInt(), {row["parent_id"].optInt(), row["name"].text()});
}

Json LocationPaths::pathOf(const Json& id)
{
    const auto node = id.isInt() ? m_nodes.find(id.asInt()) : m_nodes.end();
    if (node == m_nodes.end())
        return {};
    if (node->path.isEmpty())
        node->path = buildPath(node.key());
    return node->path;
}

bool LocationPaths::leadsTo(Id id, Id ancestor) const
{
    QSet<Id> visited{ancestor};
    for (std::optional<Id> at = id; at; at = m_nodes.value(*at).parentId) {
        if (visited.contains(*at))
            return true;
        visited.insert(*at);
    }
    return false;
}

QString LocationPaths::buildPath(Id id) const
{
    constexpr qsizetype maxNames = 32;
    QList<Id> visited;
    QStringList names;
    std::optional<Id> at = id;
    while (at && m_nodes.contains(*at) && !visited.contains(*at) && names.size() < maxNames) {
        const Node node = m_nodes.value(*at);
        visited.append(*at);
        names.prepend(node.name);
        at = node.parentId;
    }
    return names.join(u" / "_s);
}

} // namespace dizur
