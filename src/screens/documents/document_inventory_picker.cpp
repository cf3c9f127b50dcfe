/*
 * Offers stock items with a search field, a section filter and tick boxes, and finishes with the
 * ticked ones. The query and the section steer shownItems(), which feeds both the list and the hit
 * count, while ticks are kept by item key in m_chosen, apart from the rows. A change of filter
 * therefore loses no choice, and accept() looks the keys up in the full list.
 */
#include "screens/documents/document_inventory_picker.h"

#include "core/lists.h"
#include "models/stock/stock_section.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

QList<Option<QString>> sectionOptions()
{
    // The empty key stands for all sections. m_section starts out empty, so this is the first
    // selection.
    QList<Option<QString>> options{{{}, u"Alla lagertyper"_s}};
    for (const StockSection section : stockSections)
        options.append({sectionKey(section), sectionLabel(section)});
    return options;
}

QString describe(const StockItemIdentity& item, bool isLinked)
{
    // The section must be a key that sectionFromKey() knows, as value() is called unchecked. An
    // empty part number leaves no stray separator behind.
    const QString place = sectionLabel(sectionFromKey(item.section()).value()) + u" #"_s + intText(item.itemId());
    return joinNonEmpty({place, item.partNumber()}, u" · ") + (isLinked ? u" · Redan kopplad"_s : QString());
}

} // namespace

DocumentInventoryPicker::DocumentInventoryPicker(const QList<StockItemIdentity>& items, QSet<QString> linked)
    : m_linked(std::move(linked))
{
    for (const StockItemIdentity& item : items)
        m_items.append(item, item.searchText());

    const auto counts = [this] {
        return intText(m_chosen.size()) + u" valda · "_s + intText(shownItems().size()) + u" träffar"_s;
    };
    const auto acceptLabel = [this] { return u"Bekräfta "_s + intText(m_chosen.size()) + u" kopplingar"_s; };
    setTitle(u"Koppla lagerposter"_s);
    setSize(648, 590);
    setBody(column().padding({24, 0}).of({
        textField(u"Sök namn, modell eller ID"_s, m_query).prefixIcon(Icon::Search).autofocus(),
        dropdown(u"Lagertyp"_s, m_section, sectionOptions()),
        caption(counts),
        virtualList([this] { return shownItems(); }, [this](const StockItemIdentity& item) { return itemRow(item); })
            .gap(4)
            .padding(0),
    }));
    setActions({
        cancelButton(),
        filledButton(acceptLabel, [this] { accept(); }).disabledWhen([this] { return m_chosen.isEmpty(); }),
    });
}

const QList<StockItemIdentity>& DocumentInventoryPicker::shownItems() const
{
    const auto isInSection = [this](const StockItemIdentity& item) {
        return m_section.isEmpty() || item.section() == m_section;
    };
    // The items are not changed after the constructor, so query and section suffice as the key,
    // and the caption and the list share one filtering.
    return m_shown.get({m_query, m_section}, [&] { return m_items.matching(m_query, isInSection); });
}

View DocumentInventoryPicker::itemRow(const StockItemIdentity& item)
{
    const QString key = item.itemKey();
    const bool isLinked = m_linked.contains(key);
    // A linked item looks ticked but is not in m_chosen, so neither the count nor the result
    // includes it.
    const auto isTicked = [this, key, isLinked] { return isLinked || m_chosen.contains(key); };
    // insert() and remove() return unrelated types, which the conditional operator cannot join;
    // hence the casts to void.
    const auto tick = [this, key](bool on) { on ? void(m_chosen.insert(key)) : void(m_chosen.remove(key)); };
    return checkbox(item.name(), bound(isTicked, tick)).subtitle(describe(item, isLinked)).enabledWhen(!isLinked);
}

void DocumentInventoryPicker::accept()
{
    finish(
        filtered(m_items.items(), [this](const StockItemIdentity& item) { return m_chosen.contains(item.itemKey()); }));
}

} // namespace dizur
