/*
 * Ties each register kind to its key and its stock section, and decides from an item's JSON
 * whether a warning is due.
 */
#include "models/registers/register_item.h"

#include "core/lists.h"

namespace dizur {

QString registerKindKey(RegisterKind kind)
{
    // Indexed by the enum's value, so the order must follow RegisterKind.
    static const std::array keys{u"tool"_s, u"consumable"_s, u"material"_s};
    return keys.at(size_t(kind));
}

StockSection sectionOf(RegisterKind kind)
{
    constexpr std::array sections{StockSection::Tools, StockSection::Consumables, StockSection::Materials};
    return sections.at(size_t(kind));
}

std::optional<RegisterKind> registerKindOf(StockSection section)
{
    return firstWhere(registerKinds, [&](RegisterKind kind) { return sectionOf(kind) == section; });
}

bool RegisterItem::alertEnabled() const
{
    const Json& flag = m_json["stock_alert_enabled"];
    // The flag counts as set both as a JSON true and as the number 1.
    return flag.isTrue() || flag.optTruncated() == 1;
}

bool RegisterItem::needsRestock() const
{
    // With a reorder level of 5, a quantity of 5 already warns.
    return alertEnabled() && (m_json["needs_restock"].isTrue() || quantity() <= reorderLevel());
}

bool RegisterItem::isOutOfStock() const
{
    return alertEnabled() && (m_json["out_of_stock"].isTrue() || quantity() <= 0);
}

} // namespace dizur
