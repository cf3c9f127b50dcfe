#pragma once

#include "core/json.h"
#include "core/timestamp.h"

namespace dizur {

/// The ticks and notes of a kit's build steps, by step id. A member of the wrong type reads as empty.
class KitProgress : public Record {
public:
    explicit KitProgress(const Json& stored = {}) : Record(stored.isObject() ? stored : Json::object()) {}

    bool isDone(const QString& step) const { return m_json["done"][step].isTrue(); }
    QString note(const QString& step) const { return m_json["notes"][step].text(); }

    [[nodiscard]] KitProgress withNote(const QString& step, const QString& note) const;
    /// A step as the user saves it. Without a tick, that stays as it is.
    [[nodiscard]] KitProgress withStep(
        const QString& step, std::optional<bool> tick, const QString& note, Timestamp savedAt) const;
};

} // namespace dizur
