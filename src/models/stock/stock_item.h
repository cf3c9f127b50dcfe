#pragma once

#include "core/json.h"

namespace dizur {

/// What a stock lot and a register item have in common. Texts are trimmed, and empty when absent.
class StockItem : public Record {
public:
    using Record::Record;

    /// 0 when there is none.
    Id id() const { return optId().value_or(0); }
    std::optional<Id> optId() const { return m_json["id"].optTruncated(); }
    QString name() const { return m_json["name"].rowText(); }
    QString category() const { return m_json["category"].rowText(); }
    QString manufacturer() const { return m_json["manufacturer"].rowText(); }
    QString notes() const { return m_json["notes"].rowText(); }
    QString purchaseUrl() const { return m_json["purchase_url"].rowText(); }
    QString createdAt() const { return m_json["created_at"].rowText(); }

    /// Nothing for an unplaced item.
    std::optional<Id> locationId() const { return m_json["location_id"].optTruncated(); }
    /// The path of the location.
    QString location() const { return m_json["location"].rowText(); }

    /// Server rows only.
    std::optional<Id> thumbnailImageId() const { return m_json["thumbnail_image_id"].optTruncated(); }
    /// Local rows only.
    QString imagePath() const { return m_json["image_path"].rowText(); }
};

} // namespace dizur
