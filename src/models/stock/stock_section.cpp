/*
 * Maps a section to its key and Swedish label by array index, and a key back by trying each
 * section.
 */
#include "models/stock/stock_section.h"

#include "core/lists.h"

namespace dizur {

using namespace Qt::StringLiterals;

QString sectionKey(StockSection section)
{
    // Must keep the order of StockSection; at() throws for a value beyond the array.
    static const std::array keys{u"components"_s, u"tools"_s, u"consumables"_s, u"materials"_s};
    return keys.at(size_t(section));
}

QString sectionLabel(StockSection section)
{
    static const std::array labels{u"Komponenter"_s, u"Verktyg"_s, u"Förbrukning"_s, u"Material"_s};
    return labels.at(size_t(section));
}

std::optional<StockSection> sectionFromKey(const QString& key)
{
    return firstWhere(stockSections, [&](StockSection section) { return sectionKey(section) == key; });
}

} // namespace dizur
