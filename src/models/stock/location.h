#pragma once

#include "core/json.h"

namespace dizur {

/// A node in the tree of storage places.
class Location : public Record {
public:
    using Record::Record;

    /// 0 when there is none.
    Id id() const { return optId().value_or(0); }
    std::optional<Id> optId() const { return m_json["id"].optTruncated(); }
    /// Nothing at the top level.
    std::optional<Id> parentId() const { return m_json["parent_id"].optTruncated(); }
    QString name() const { return m_json["name"].rowText(); }
    QString kind() const { return m_json["kind"].rowText(); }
    /// The names from the top level down, joined by " / ".
    QString path() const { return m_json["path"].rowText(); }

    /// The path, or the name when there is none.
    QString label() const
    {
        const QString full = path();
        return full.isEmpty() ? name() : full;
    }
};

} // namespace dizur
