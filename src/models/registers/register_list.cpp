/*
 * Prepares a loaded register once, so that later filtering and counting need no second pass over
 * the raw fields. The constructor builds the category and location lists, a lower-case search text
 * for each item and the totals. Lookups then work on these members, which no method changes
 * afterwards. Search texts and items run in parallel and share their index.
 */
#include "models/registers/register_list.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/stock/lot_choices.h"

#include <cmath>

namespace dizur {
namespace {

const QString otherCategory = u"Övrigt"_s;

QStringList fixedCategories(RegisterKind kind)
{
    if (kind == RegisterKind::Tool)
        return {otherCategory};
    if (kind == RegisterKind::Material)
        return {u"Elmaterial"_s, u"VVS"_s, u"Fästdon"_s, u"Byggmaterial"_s, u"Mekanik"_s, otherCategory};
    return {u"Färg & ytbehandling"_s, u"Lim & tejp"_s, u"Lödning"_s, u"Rengöring"_s, u"Smörjmedel"_s, u"Slip & kap"_s,
        u"Borr & fräs"_s, u"El & elektronik"_s, u"Skydd & säkerhet"_s, u"Märkning"_s, u"3D-utskrift"_s,
        u"Filament - PLA"_s, u"Filament - PETG"_s, u"Emballage"_s, otherCategory};
}

QString searchText(RegisterKind kind, const RegisterItem& item)
{
    // A tool is found by its maker and model, the other kinds by their unit.
    const QString particulars = kind == RegisterKind::Tool ? item.manufacturer() + u' ' + item.model() : item.unit();
    return QStringList{item.name(), item.category(), particulars, item.location(), item.notes()}.join(u' ').toLower();
}

bool passesSelectors(const RegisterItem& item, const RegisterFilter& filter)
{
    // A selector left at its default passes every item. For images, having a thumbnail must equal
    // asking for one, so the remaining choice keeps the items without.
    return (!filter.restockOnly || item.needsRestock())
        && (filter.category.isEmpty() || item.category() == filter.category)
        && (filter.location.isEmpty() || item.location() == filter.location)
        && (filter.image == ImageFilter::All
            || item.thumbnailImageId().has_value() == (filter.image == ImageFilter::With));
}

} // namespace

// The categories and locations read m_items after the move, which works because m_items is
// declared before them and members are initialised in that order.
RegisterList::RegisterList(RegisterKind kind, QList<RegisterItem> items)
    : m_items(std::move(items)),
      m_categories(distinctTexts(fixedCategories(kind) + mapped(m_items, &RegisterItem::category))),
      m_locations(distinctTexts(mapped(m_items, &RegisterItem::location)))
{
    for (const RegisterItem& item : std::as_const(m_items)) {
        m_searchTexts.append(searchText(kind, item));
        m_restockCount += item.needsRestock();
        m_outOfStockCount += item.isOutOfStock();
        // Each quantity is cut to whole pieces before it is added: 2.7 and 1.5 give 3, not 4.
        m_totalQuantity += std::trunc(item.quantity());
    }
}

std::optional<RegisterItem> RegisterList::item(Id id) const
{
    return firstWhere(m_items, [id](const RegisterItem& item) { return item.id() == id; });
}

QList<RegisterItem> RegisterList::matching(const RegisterFilter& filter) const
{
    // Lower-cased like the prepared search texts, since contains() is case-sensitive here.
    const QString query = trim(filter.text).toLower();
    // Shared rather than copied, since a register may be long.
    if (query.isEmpty() && filter == RegisterFilter{.text = filter.text})
        return m_items;
    QList<RegisterItem> hits;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // An empty query is contained in every text, so the selectors alone decide then.
        if (m_searchTexts[i].contains(query) && passesSelectors(m_items[i], filter))
            hits.append(m_items[i]);
    }
    return hits;
}

QString RegisterList::resolvedCategory(const QString& suggestion) const
{
    const QString wanted = trim(suggestion).toLower();
    // A blank suggestion gives an empty category rather than the catch-all one.
    if (wanted.isEmpty())
        return {};
    const auto equals = [&](const QString& category) { return category.toLower() == wanted; };
    const auto overlaps = [&](const QString& category) {
        return wanted.contains(category.toLower()) || category.toLower().contains(wanted);
    };
    // An equal name wins over a partial one wherever it stands in the list. Among a consumable
    // register's fixed categories, "lim" equals none but is contained in "Lim & tejp", which is
    // therefore chosen.
    return firstWhere(m_categories, equals).value_or(firstWhere(m_categories, overlaps).value_or(otherCategory));
}

std::optional<RegisterItem> RegisterList::similarTool(const QString& name, const QString& model) const
{
    return firstWhere(m_items, [&](const RegisterItem& tool) {
        return tool.name().toLower() == trim(name).toLower() && tool.model().toLower() == trim(model).toLower();
    });
}

} // namespace dizur
