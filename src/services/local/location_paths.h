#pragma once

#include "core/json.h"

#include <QHash>

namespace dizur {

class Database;

/// The location tree, read once, so that a list of rows costs no query for each. For a single row, `AsNeeded` reads
/// only the locations that its path passes through.
class LocationPaths {
public:
    enum class Reading { Whole, AsNeeded };

    explicit LocationPaths(Database& db, Reading reading = Reading::Whole);

    /// "Hylla A / Låda 3": at most the 32 lowest names. Null for a null or unknown id.
    Json pathOf(const Json& id);

    /// Whether `id` is `ancestor` or lies below it. True too when the stored parents of `id` form a loop.
    bool leadsTo(Id id, Id ancestor);

private:
    struct Node {
        std::optional<Id> parentId;
        QString name;
        QString path;
    };

    QString buildPath(Id id);
    /// Null when there is no such location.
    const Node* find(Id id);
    std::optional<Id> parentOf(Id id);

    Database* m_asNeeded = nullptr;
    QHash<Id, std::optional<Node>> m_nodes;
};

} // namespace dizur
