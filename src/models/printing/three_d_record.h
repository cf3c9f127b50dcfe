#pragma once

#include "core/json.h"
#include "core/lists.h"
#include "core/timestamp.h"

namespace dizur {

/// What 3D records are ordered by.
struct ThreeDCreated {
    std::optional<Timestamp> time;
    Id id = 0;

    bool operator==(const ThreeDCreated&) const = default;
};

/// Whether `a` goes first: the newest, then those without a time; among equals the larger id.
bool threeDCreatedOrder(const ThreeDCreated& a, const ThreeDCreated& b);

/// "2025-03-01 10:05" in local time, or "Tidpunkt saknas".
QString threeDLocalTime(const QString& serverTime);

/// A stored picture, as a record describes it.
struct ThreeDImage {
    Id fileId = 0;
    qint64 size = 0; ///< 0 when it is not stated
    QString sha256;  ///< empty when it is not stated

    bool operator==(const ThreeDImage&) const = default;
};

/// The base of all records of 3D printing. A list or an id of the wrong shape throws a type error when it is read.
class ThreeDRecord : public Record {
public:
    using Record::Record;

    Id id() const;
    QString createdAt() const { return m_json["created_at"].text(); }
    QString createdText() const { return threeDLocalTime(createdAt()); }
    ThreeDCreated created() const;

protected:
    /// Empty when the key is absent or null.
    template <class T>
    QList<T> list(const JsonKey& key) const
    {
        return m_json[key].isNull() ? QList<T>() : records<T>(m_json[key].asObjects());
    }

    /// The value as it was received, or a dash.
    QString shown(const JsonKey& key) const { return m_json[key].text(u"–"_s); }
    /// -1 when it is absent.
    Id idFrom(const JsonKey& key) const { return m_json[key].optTruncated().value_or(-1); }
    ThreeDImage imageFrom(const JsonKey& id, const JsonKey& size, const JsonKey& digest) const;
};

/// In threeDCreatedOrder(), for anything that has created().
template <class T>
QList<T> newestCreatedFirst(const QList<T>& items)
{
    auto keyed = mapped(items, [](const T& item) { return std::pair(item.created(), &item); });
    sortStably(keyed, [](const auto& a, const auto& b) { return threeDCreatedOrder(a.first, b.first); });
    return mapped(keyed, [](const auto& entry) { return *entry.second; });
}

} // namespace dizur
