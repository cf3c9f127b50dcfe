#pragma once

#include "core/json.h"

#include <QHash>

namespace dizur {

class Database;

/// The location tree, read once, so that a list of rows costs no query for each.
class LocationPaths {
public:
    explicit LocationPaths(Database& db);

    /// "Hylla A / Låda 3": at most the 32 lowest names. Null for a null or unknown id.
    Json pathOf(const Json& id);

    /// Whether `id` is `ancestor` or lies below it. True too when the stored parents of `id` form a loop.
    bool leadsTo(Id id, Id ancestor) const;

private:
    struct Node {
        std::optional<Id> parentId;
        QString name;
        QString path;
    };

    QString buildPath(Id id) const;

    QHash<Id, Node> m_nodes;
};

} // namespace dizur
