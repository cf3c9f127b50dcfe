/*
 * Links library references to stock rows and matches search queries against a row's texts.
 * LibrarySearch indexes the references by section and item; entries() lists those of one owner,
 * and technical() turns the row's ratings and its proven specifications into searchable text.
 * LibraryQuery splits a query once into ratings and words, and can then be tested against many
 * pairs of primary and technical text.
 */
#include "models/stock/library_search.h"

#include "core/text.h"

#include <algorithm>

namespace dizur {

namespace {

// The constructor and attachedTo() must both build their keys here, or references would not be
// found again.
QString itemKey(const QString& section, const Json& itemId)
{
    return section + u':' + itemId.text();
}

// Without an owner nothing is owned, and the check comes first so that an empty optional is not
// dereferenced.
bool isOwnedBy(const LibraryReference& reference, std::optional<Id> ownerId)
{
    return ownerId && reference.identity()["owner_id"] == *ownerId;
}

QStringList ownRatings(const Json& lot)
{
    static const std::pair<const char*, QString> units[] = {{"voltage_rating_v", u" V"_s}, {"power_rating_w", u" W"_s},
        {"tolerance_percent", u" %"_s}, {"pitch_mm", u" mm"_s}, {"pin_count", u" ben"_s}};
    QStringList parts;
    parts.reserve(16);
    for (const auto& [key, unit] : units) {
        if (const auto number = lot[key].optNumber())
            parts.append(numberText(*number) + unit);
    }
    for (const char* key : {"dielectric", "package", "mounting_type", "polarity", "gender"}) {
        if (const auto text = lot[key].optString())
            parts.append(*text);
    }
    return parts;
}

} // namespace

LibrarySearch::LibrarySearch(const QList<LibraryReference>& references)
{
    for (const LibraryReference& reference : references)
        m_byItem[itemKey(reference.section(), reference["item_id"])].append(reference);
}

QList<LibraryReference> LibrarySearch::entries(const Json& row, StockSection section, std::optional<Id> ownerId) const
{
    QList<LibraryReference> result;
    for (const LibraryReference& reference : attachedTo(row, section)) {
        // Outdated references stay in the list but are marked as changed. A mark already set is
        // never cleared here, because current() refuses such a reference.
        if (isOwnedBy(reference, ownerId))
            result.append(reference.withIdentityChanged(!current(reference, row, section, ownerId)));
    }
    return result;
}

// True only while the identity stored with the reference still describes the row. Renaming the row
// or changing its part number ends that. Outside the components section the model takes the place
// of the part number, and the stored `component_id` must be null.
bool LibrarySearch::current(
    const LibraryReference& reference, const Json& row, StockSection section, std::optional<Id> ownerId)
{
    const Json& identity = reference.identity();
    const Json key = sectionKey(section);
    const bool isLot = section == StockSection::Components;
    return identity.isObject() && !reference.identityChanged() && identity["owner_id"] == ownerId
        && identity["section"] == key && identity["item_id"] == row["id"] && reference["section"] == key
        && reference["item_id"] == row["id"] && identity["component_id"] == (isLot ? row["component_id"] : Json())
        && identity["source_name"] == row["name"]
        && identity["source_part_number"] == row[isLot ? "part_number" : "model"];
}

QString LibrarySearch::technical(const Json& row, StockSection section, std::optional<Id> ownerId) const
{
    QStringList parts = section == StockSection::Components ? ownRatings(row) : QStringList();
    for (const LibraryReference& reference : attachedTo(row, section)) {
        // Only exact and current specifications of this owner become searchable; the others appear
        // in entries() alone. Without an owner, only a component's own ratings remain.
        if (ownerId && reference.isSpecification() && reference.match() == u"exact"
            && current(reference, row, section, ownerId))
            parts.append(reference.label() + u' ' + reference.value() + u' ' + reference.unit());
    }
    return parts.join(u" | ");
}

// Prepares the query and both texts on every call. To test many rows, keep one LibraryQuery and
// use its own matches().
bool LibrarySearch::matches(const QString& query, const QString& primaryText, const QString& technicalText)
{
    return LibraryQuery(query).matches(SearchText(primaryText), SearchText(technicalText));
}

QList<LibraryReference> LibrarySearch::attachedTo(const Json& row, StockSection section) const
{
    // The first test spares building a key when there are no references at all.
    return m_byItem.isEmpty() ? QList<LibraryReference>() : m_byItem.value(itemKey(sectionKey(section), row["id"]));
}

// Cuts the ratings out of the query and keeps the text between them as words. A number without a
// rating unit does not move `wordsFrom`, so it stays in that text.
LibraryQuery::LibraryQuery(const QString& query) : m_whole(query)
{
    qsizetype wordsFrom = 0;
    for (auto number = NumberInText::find(query); number; number = NumberInText::find(query, number->end())) {
        if (const QStringView unit = number->ratingUnit(query); !unit.isEmpty()) {
            addWords(QStringView(query).first(number->start).sliced(wordsFrom));
            m_ratings.push_back(number->rating(unit));
            // Continues just behind the unit, which stands at the head of `rest`. In "60V smd",
            // with "V" as the unit, that is 7 - 5 + 1 = 3, and " smd" is left for words.
            wordsFrom = query.size() - number->rest.size() + unit.size();
        }
    }
    addWords(QStringView(query).sliced(wordsFrom));
}

void LibraryQuery::addWords(QStringView text)
{
    for (const QString& word : splitWords(text))
        m_words.emplace_back(word);
}

// False if either query holds a rating, even where it would in fact narrow the other, so false
// only means that nothing was established.
bool LibraryQuery::findsOnlyWhat(const LibraryQuery& wider) const
{
    // Without ratings both are matched as a whole, against each text alike.
    return m_ratings.empty() && wider.m_ratings.empty() && m_whole.findsOnlyWhat(wider.m_whole);
}

bool LibraryQuery::matches(const SearchText& primary, const SearchText& technical) const
{
    const auto hasWord = [&](const SearchValueMatcher& word) {
        return word.matches(primary) || word.matches(technical);
    };
    const auto hasRating = [&](const std::string& rating) {
        return technical.ratings.find(rating) != std::string::npos || primary.ratings.find(rating) != std::string::npos;
    };
    // Without technical text or ratings, the query must match as a whole in one of the texts.
    // Otherwise each rating and word may be found in either, so "mosfet 60V" can take its word
    // from the primary text and its rating from the technical one.
    if (technical.folded.empty() || m_ratings.empty())
        return hasWord(m_whole);
    return std::ranges::all_of(m_ratings, hasRating) && std::ranges::all_of(m_words, hasWord);
}

} // namespace dizur
