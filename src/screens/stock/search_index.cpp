/*
 * Turns everything read for the global search into one flat list of entries and derives from each
 * a row of searchable text, so that a query works on prepared data. Entries and rows share
 * positions: the hit at position 7 of the rows is entry 7. The constructor therefore builds in a
 * fixed order, rows from entries, joined texts from rows, then the filter options, and last the
 * answer to the empty filter, which find returns without searching.
 */
#include "screens/stock/search_index.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/stock/lot_choices.h"

namespace dizur {

namespace {

// The order of these loops sets the positions that rows and hits refer to, components first and
// projects last.
QList<SearchEntry> entriesOf(const SearchSources& sources)
{
    const AiValues aiValues(sources.aiValues);
    QList<SearchEntry> entries;
    for (const StockLot& lot : sources.lots) {
        // A lot without an active value gets an empty label, which adds nothing to its searched
        // text.
        const std::optional<AiValue> interpreted = aiValues.active(lot.optId());
        entries.append({SearchKind::Component, lot, interpreted ? interpreted->label() : QString()});
    }
    for (const RegisterItem& tool : sources.tools)
        entries.append({SearchKind::Tool, tool});
    for (const RegisterItem& consumable : sources.consumables)
        entries.append({SearchKind::Consumable, consumable});
    for (const RegisterItem& material : sources.materials)
        entries.append({SearchKind::Material, material});
    for (const Project& project : sources.projects) {
        // Wrapping the project's JSON lets searchedText and searchRowOf read it by key like the
        // other kinds.
        entries.append({SearchKind::Project, StockItem(project.json())});
        if (sources.coverImageIds.contains(project.id()))
            entries.last().coverImageId = sources.coverImageIds.value(project.id());
    }
    return entries;
}

// Joins the fields with spaces into one text. The unit counts only together with a number: 4.7 and
// uF give "4.7 uF", while a unit without a number is left out.
QString searchedText(const SearchEntry& entry)
{
    const auto text = [&](const char* key) { return entry.item[key].rowText(); };
    const QString number = text("value_number");
    const QStringList parts{text("name"), text("title"), text("part_number"), text("manufacturer"), text("model"),
        text("category"), text("subtype"), StockLot(entry.item.json()).package(), text("location"), text("notes"),
        text("goal"), text("value"), text("value_text"),
        number.isEmpty() ? QString() : number + u' ' + text("value_unit"), entry.aiValue};
    return parts.join(u' ');
}

// Components and tools are judged by quantity alone, consumables and materials also by their alert
// switch and reorder level. A project has no stock and gets the default level.
StockLevel levelOf(const SearchEntry& entry)
{
    const RegisterItem item(entry.item.json());
    switch (entry.kind) {
    case SearchKind::Component:
    case SearchKind::Tool: return StockLevel::counted(item.quantity());
    case SearchKind::Consumable:
    case SearchKind::Material: return StockLevel::measured(item.quantity(), item.alertEnabled(), item.reorderLevel());
    case SearchKind::Project: break;
    }
    return {};
}

// A project has no section, so its technical text stays empty and the library is not asked. Any
// one of three picture sources is enough for hasImage.
SearchRow searchRowOf(const SearchEntry& entry, const LibrarySearch& library, std::optional<Id> ownerId)
{
    const StockItem& item = entry.item;
    const std::optional<StockSection> section = sectionOf(entry.kind);
    return {
        .primary = SearchText(searchedText(entry)),
        .technical = SearchText(section ? library.technical(item, *section, ownerId) : QString()),
        .category = item.category(),
        .location = item.location(),
        .hasImage = item.thumbnailImageId() || entry.coverImageId || !item["cover_path"].rowText().isEmpty(),
        .level = levelOf(entry),
    };
}

} // namespace

std::optional<StockSection> sectionOf(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Component: return StockSection::Components;
    case SearchKind::Tool: return StockSection::Tools;
    case SearchKind::Consumable: return StockSection::Consumables;
    case SearchKind::Material: return StockSection::Materials;
    case SearchKind::Project: break;
    }
    return std::nullopt;
}

// Tries the name, then the title key, then a fixed placeholder.
QString SearchEntry::title() const
{
    return orElse(item.name(), orElse(item["title"].rowText(), u"Namnlös post"_s));
}

QString SearchEntry::kindLabel() const
{
    switch (kind) {
    case SearchKind::Component: return u"Komponent"_s;
    case SearchKind::Tool: return u"Verktyg"_s;
    case SearchKind::Consumable: return u"Förbrukning"_s;
    case SearchKind::Material: return u"Material"_s;
    case SearchKind::Project: break;
    }
    return u"Projekt"_s;
}

SearchIndex::SearchIndex(const SearchSources& sources) : m_entries(entriesOf(sources))
{
    const LibrarySearch library(sources.references);
    m_rows = mapped(m_entries, [&](const SearchEntry& entry) { return searchRowOf(entry, library, sources.ownerId); });
    m_texts = joinedTexts(m_rows);
    collectOptions();
    m_everything = search(std::nullopt, {});
}

// Counts each row twice, under its own kind and under no kind. With 5 tools and 3 materials, the
// list for no kind holds 8 categories before duplicates go, and the one for tools 5.
void SearchIndex::collectOptions()
{
    for (qsizetype position = 0; position < m_rows.size(); ++position) {
        // Both pointers stay valid although the second lookup may insert, because a std::map does
        // not move its elements.
        for (FilterOptions* among : {&m_options[std::nullopt], &m_options[m_entries.at(position).kind]}) {
            among->categories.append(m_rows.at(position).category);
            among->locations.append(m_rows.at(position).location);
        }
    }
    for (auto& [kind, among] : m_options) {
        among.categories = distinctTexts(among.categories);
        among.locations = distinctTexts(among.locations);
    }
}

// The stored answer fits only when both the kind and the filter are unset; a kind with an empty
// filter still goes through search.
QList<SearchEntry> SearchIndex::find(std::optional<SearchKind> kind, const StockFilter& filter) const
{
    return !kind && filter == StockFilter{} ? m_everything : search(kind, filter);
}

// The hits are found across all kinds and narrowed to the kind afterwards, so the reserved size is
// an upper limit.
QList<SearchEntry> SearchIndex::search(std::optional<SearchKind> kind, const StockFilter& filter) const
{
    const QList<qsizetype> positions = findHits(m_rows, m_texts, filter);
    QList<SearchEntry> found;
    found.reserve(positions.size());
    for (const qsizetype position : positions) {
        if (!kind || m_entries[position].kind == kind)
            found.append(m_entries[position]);
    }
    return found;
}

// A kind without entries has no key in the map and gets empty options.
FilterOptions SearchIndex::options(std::optional<SearchKind> kind) const
{
    const auto found = m_options.find(kind);
    return found == m_options.end() ? FilterOptions() : found->second;
}

} // namespace dizur
