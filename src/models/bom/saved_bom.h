#pragma once

#include "core/json.h"
#include "core/numbers.h"

namespace dizur {

/// The candidates that the user has confirmed: one lot for each requirement key.
class MatchOverrides : public Record {
public:
    MatchOverrides() : Record(Json::object()) {}
    /// Anything but an object of numbers gives none.
    static MatchOverrides decode(const QString& text);

    QString encode() const { return m_json.encode(); }
    std::optional<Id> lotFor(const QString& key) const { return m_json[key].optInt(); }
    void confirm(const QString& key, Id lot) { m_json.set(key, lot); }
};

/// A component list that the server keeps.
class SavedBom : public Record {
public:
    using Record::Record;

    /// A type error when the record has none.
    Id id() const { return m_json["id"].asTruncated(); }
    QString title(const QString& whenAbsent = {}) const { return m_json["title"].text(whenAbsent); }
    QString sourceText() const { return m_json["source_text"].text(); }
    std::optional<Id> projectId() const { return m_json["project_id"].optTruncated(); }
    MatchOverrides matchOverrides() const { return MatchOverrides::decode(m_json["match_overrides_json"].text()); }
    [[nodiscard]] SavedBom withMatchOverrides(const QString& encoded) const
    {
        return SavedBom(m_json.with("match_overrides_json", encoded));
    }
};

class BomReservation : public Record {
public:
    using Record::Record;

    std::optional<Id> lotId() const { return m_json["lot_id"].optTruncated(); }
    qint64 quantity() const { return m_json["quantity"].optTruncated().value_or(0); }
};

} // namespace dizur
