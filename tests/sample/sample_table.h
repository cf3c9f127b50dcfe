#pragma once

#include "support/http_messages.h"

namespace dizur {

/// Rows with an `id`, in order, and a file for those that have one. A missing row throws a 404 answer.
class SampleTable {
public:
    /// Gives the row an `id` and a `created_at`, unless it has them.
    Json add(Json row);
    Json addFile(Json row, QByteArray content);
    /// Merges the members into the row.
    Json update(Id id, const Json& members);
    void remove(Id id);

    bool has(Id id) const;
    Json row(Id id) const;
    ServerAnswer file(Id id) const;
    JsonList where(const JsonKey& key, const Json& value) const;

    JsonList rows;

private:
    qsizetype indexOf(Id id) const;

    Id m_lastId = 0;
    QHash<Id, QByteArray> m_files;
};

} // namespace dizur
