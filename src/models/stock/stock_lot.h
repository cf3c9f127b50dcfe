#pragma once

#include "models/stock/stock_item.h"

namespace dizur {

/// A quantity of one component at one place, from the server, the local store or the offline copy.
class StockLot : public StockItem {
public:
    using StockItem::StockItem;

    /// Local rows have none.
    std::optional<Id> componentId() const { return m_json["component_id"].optTruncated(); }
    QString partNumber() const { return m_json["part_number"].rowText(); }
    QString subtype() const { return m_json["subtype"].rowText(); }
    /// The server's `package`, or the local store's `package_name`.
    QString package() const;
    QString mountingType() const { return m_json["mounting_type"].rowText(); }
    std::optional<double> valueNumber() const { return m_json["value_number"].parsedNumber(); }
    QString valueUnit() const { return m_json["value_unit"].rowText(); }
    std::optional<double> tolerancePercent() const { return m_json["tolerance_percent"].parsedNumber(); }
    std::optional<double> voltageRating() const { return m_json["voltage_rating_v"].optNumber(); }
    std::optional<double> powerRating() const { return m_json["power_rating_w"].optNumber(); }
    QString dielectric() const { return m_json["dielectric"].rowText(); }
    QString polarity() const { return m_json["polarity"].rowText(); }
    std::optional<qint64> pinCount() const { return m_json["pin_count"].optTruncated(); }
    std::optional<double> pitchMm() const { return m_json["pitch_mm"].optNumber(); }
    QString gender() const { return m_json["gender"].rowText(); }
    QString datasheetUrl() const { return m_json["datasheet_url"].rowText(); }
    std::optional<double> estimatedNewPrice() const { return m_json["estimated_new_price"].parsedNumber(); }
    std::optional<double> unitCost() const { return m_json["unit_cost"].parsedNumber(); }

    qint64 quantity() const { return m_json["quantity"].optTruncated().value_or(0); }
    /// Over all lots of the component; the lot's own quantity when the row does not say.
    qint64 totalQuantity() const { return m_json["component_total_quantity"].optTruncated().value_or(quantity()); }
    bool isOutOfStock() const { return totalQuantity() == 0; }
    qint64 componentLotCount() const { return m_json["component_lot_count"].optTruncated().value_or(1); }
    /// Ascending.
    QList<Id> componentLotIds() const;

    /// The second-hand find that the lot came from.
    std::optional<Id> sourceFindId() const { return m_json["source_find_id"].optTruncated(); }
    QString sourceFindTitle() const { return m_json["source_find_title"].rowText(); }
    QString sourceFindPublicId() const { return m_json["source_find_public_id"].rowText(); }

    /// "4.7 kΩ"; empty without a value.
    QString valueLabel() const;
    /// The name, or category and value in place of a generic name or a pasted line of data. Never empty.
    QString displayName() const;
    /// Category, value, subtype, package and mounting, without what displayName() already says.
    QString detailLine() const;
};

/// At most three decimals; below 0.1, three significant digits, so that 0.0047 does not read as 0.005.
QString valueNumberText(double value);

/// True for a name that is really a line of labelled data, such as "Kategori: …, Antal: …".
bool isLabelledLine(const QString& text);

} // namespace dizur
