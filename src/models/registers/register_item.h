#pragma once

#include "models/stock/stock_item.h"
#include "models/stock/stock_section.h"

namespace dizur {

/// The three registers that stand beside the component stock.
enum class RegisterKind { Tool, Consumable, Material };

inline constexpr std::array registerKinds{RegisterKind::Tool, RegisterKind::Consumable, RegisterKind::Material};

/// "tool", "consumable" or "material". For the plural, take the key of its section.
QString registerKindKey(RegisterKind kind);
StockSection sectionOf(RegisterKind kind);
/// Nothing for the components.
std::optional<RegisterKind> registerKindOf(StockSection section);

/// A tool, a consumable or a material.
class RegisterItem : public StockItem {
public:
    using StockItem::StockItem;

    /// Tools only.
    QString model() const { return m_json["model"].rowText(); }

    /// A whole number for a tool; otherwise an amount in unit().
    double quantity() const { return m_json["quantity"].parsedNumber().value_or(0); }
    QString unit() const { return m_json["unit"].rowText(); }
    double reorderLevel() const { return m_json["reorder_level"].parsedNumber().value_or(0); }

    /// The warnings below are given only for an item whose alert is on.
    bool alertEnabled() const;
    bool needsRestock() const;
    bool isOutOfStock() const;
};

} // namespace dizur
