/*
 * Decides which stock rows pass a filter and gives their positions. lotSearchRow() prepares a row,
 * StockQuery compiles a filter and tests one row at a time, and findHits() runs that test in bands
 * over the list. When the filter asks for a single substring and nothing else, JoinedSearchTexts
 * searches the texts of all rows as one byte string, and the test of each row is the fallback. The
 * joined texts know a row by its position only, so they must be built from the same list, in the
 * same order, as the one searched.
 */
#include "models/stock/stock_search.h"

#include "core/task.h"

#include <QSet>

namespace dizur {

namespace {

bool passes(const QString& chosen, const QString& text)
{
    return chosen.isEmpty() || chosen == text;
}

bool passes(LevelFilter chosen, StockLevel level)
{
    using enum LevelFilter;
    // The flags overlap: a counted lot of 2 passes In as well as Low.
    return chosen == All || (chosen == In ? level.in : chosen == Low ? level.low : level.out);
}

bool passes(ValueOrigin chosen, const SearchValues& values)
{
    // Judged by the folded text, so a value that folds to nothing counts as not registered.
    const bool registered = !values.registered.folded.empty();
    switch (chosen) {
    case ValueOrigin::Registered: return registered;
    case ValueOrigin::Ai: return values.hasAiValue;
    case ValueOrigin::Missing: return !registered && !values.hasAiValue;
    case ValueOrigin::All: break;
    }
    return true;
}

bool passes(const SearchValueMatcher& query, const SearchValues& values)
{
    return query.matches(values.registered) || query.matches(values.interpreted)
        || (values.aiValueSi && query.matches(*values.aiValueSi));
}

bool passesSelectors(const StockFilter& filter, const SearchRow& row)
{
    // ImageFilter::All has to be let through first, since the comparison after it would treat All
    // like Without.
    return passes(filter.category, row.category) && passes(filter.type, row.type) && passes(filter.package, row.package)
        && passes(filter.mount, row.mount) && passes(filter.location, row.location) && passes(filter.stock, row.level)
        && (filter.image == ImageFilter::All || row.hasImage == (filter.image == ImageFilter::With));
}

template <class Row, class Field>
QStringList distinct(const QList<Row>& rows, Field field)
{
    QSet<QString> texts;
    for (const Row& row : rows)
        texts.insert(std::invoke(field, row));
    // A null and an empty QString are equal and hash alike, so this one removal covers both.
    texts.remove(QString());
    QStringList sorted = texts.values();
    sorted.sort();
    return sorted;
}

std::optional<SiValue> siValueOf(const std::optional<AiValue>& aiValue)
{
    const auto value = aiValue ? aiValue->valueSi() : std::nullopt;
    if (!value)
        return std::nullopt;
    // Whatever is not a resistance is taken as a capacitance.
    return SiValue{aiValue->isResistance() ? SiValue::Kind::Resistance : SiValue::Kind::Capacitance, *value};
}

} // namespace

StockLevel StockLevel::counted(double quantity)
{
    // A quantity of 2 gives in and low, 3 gives in alone, and 0 gives out alone.
    return {.in = quantity > 0, .low = quantity > 0 && quantity <= 2, .out = quantity <= 0};
}

StockLevel StockLevel::measured(double quantity, bool alertEnabled, double reorderLevel)
{
    // Low does not require that anything is left: with the alert on and a reorder level of 5, a
    // quantity of 0 is both low and out, where counted() gives out alone.
    return {.in = quantity > 0, .low = alertEnabled && quantity <= reorderLevel, .out = quantity <= 0};
}

StockQuery::StockQuery(const StockFilter& filter) : m_filter(filter), m_text(filter.text), m_value(filter.electricValue)
{
}

bool StockQuery::matches(const SearchRow& row) const
{
    const ValueOrigin origin = m_filter.valueOrigin;
    const bool asksForValue = origin != ValueOrigin::All || !m_value.matchesEverything();
    // The check that the row has values must stay ahead of the two tests that dereference them.
    // The text is matched last, only for rows that passed the rest.
    return passesSelectors(m_filter, row)
        && (!asksForValue || (row.values && passes(origin, *row.values) && passes(m_value, *row.values)))
        && m_text.matches(row.primary, row.technical);
}

bool StockQuery::findsOnlyWhat(const StockQuery& wider) const
{
    const auto withoutText = [](StockFilter filter) {
        filter.text.clear();
        return filter;
    };
    // Only the text may differ. Going from no category to a chosen one also narrows the result,
    // but gives false here, because the selectors are compared for equality alone.
    return withoutText(m_filter) == withoutText(wider.m_filter) && m_text.findsOnlyWhat(wider.m_text);
}

const SearchValueMatcher* StockQuery::substringAlone() const
{
    const SearchValueMatcher* whole = m_text.whole();
    // Comparing with a default filter that has the same text covers every field, including one
    // added to StockFilter later.
    return whole && whole->substring() && StockFilter{.text = m_filter.text} == m_filter ? whole : nullptr;
}

namespace {

// Keeps a match from running from a row's primary text into its technical one, or on into the next
// row.
constexpr char separator = '\0';

} // namespace

JoinedSearchTexts::JoinedSearchTexts(qsizetype count, const std::function<const SearchRow&(qsizetype)>& rowAt)
{
    size_t size = 0;
    // The 2 is for the separators: texts of 3 and 2 bytes take 7. Measuring first lets the bytes
    // be reserved in one go.
    for (qsizetype position = 0; position < count; ++position)
        size += rowAt(position).primary.folded.size() + rowAt(position).technical.folded.size() + 2;
    m_bytes.reserve(size);
    m_ends.reserve(count);
    for (qsizetype position = 0; position < count; ++position) {
        const SearchRow& row = rowAt(position);
        ((m_bytes += row.primary.folded) += separator) += row.technical.folded;
        m_bytes += separator;
        // This lies past the row's second separator and is thus also where the next row starts.
        // Each row adds at least two bytes, so the ends strictly ascend, which the binary search
        // in findAmong() relies on.
        m_ends.push_back(m_bytes.size());
    }
}

bool JoinedSearchTexts::holds(qsizetype position, const SearchRow& row) const
{
    // The position must be one that was joined, as it indexes m_ends directly.
    const size_t start = position == 0 ? 0 : m_ends[position - 1];
    const std::string_view texts = std::string_view(m_bytes).substr(start, m_ends[position] - start);
    // The length is compared first. It keeps the start given to substr() within the text, and
    // rejects a joined technical text that merely begins with the row's.
    return texts.size() == row.primary.folded.size() + row.technical.folded.size() + 2
        && texts.starts_with(row.primary.folded)
        && texts.substr(row.primary.folded.size() + 1).starts_with(row.technical.folded);
}

std::optional<QList<qsizetype>> JoinedSearchTexts::find(const StockQuery& query) const
{
    const SearchValueMatcher* matcher = query.substringAlone();
    // No value means that the joined texts cannot answer and the rows must be tested one by one;
    // an empty list is an answer, namely that no row passes.
    if (!matcher || matcher->substring()->find(separator) != std::string_view::npos)
        return std::nullopt;
    return inBands<qsizetype>(
        qsizetype(m_ends.size()), [&](qsizetype first, qsizetype last) { return findAmong(*matcher, first, last); });
}

QList<qsizetype> JoinedSearchTexts::findAmong(const SearchValueMatcher& matcher, qsizetype first, qsizetype last) const
{
    const auto end = m_ends.begin() + last;
    // Cut after the band's last row, so that a hit in a later band is not reported here. The view
    // still starts at byte 0, which keeps its offsets equal to those in m_ends.
    const std::string_view texts = std::string_view(m_bytes).substr(0, last == 0 ? 0 : m_ends[size_t(last - 1)]);
    QList<qsizetype> found;
    for (auto row = m_ends.begin() + first; row != end; ++row) {
        const size_t from = row == m_ends.begin() ? 0 : *std::prev(row);
        const size_t at = matcher.findIn(texts.substr(from));
        if (at == std::string_view::npos)
            break;
        // Jumps to the row that holds the hit, the first whose end lies beyond it. With ends 7 and
        // 12, a hit at byte 7 belongs to row 1, as row 0 covers bytes 0 to 6. The search then
        // resumes at the next row, so a row with several matches is listed once.
        row = std::upper_bound(row, end, from + at);
        found.append(row - m_ends.begin());
    }
    return found;
}

QList<qsizetype> findHits(const QList<SearchRow>& rows, const StockFilter& filter)
{
    const StockQuery query(filter);
    // Each band fills a list of its own with positions in the whole list, and shares only the
    // const query.
    return inBands<qsizetype>(rows.size(), [&](qsizetype first, qsizetype last) {
        QList<qsizetype> hits;
        for (qsizetype index = first; index < last; ++index) {
            if (query.matches(rows[index]))
                hits.append(index);
        }
        return hits;
    });
}

QList<qsizetype> findHits(const QList<SearchRow>& rows, const JoinedSearchTexts& joined, const StockFilter& filter)
{
    std::optional<QList<qsizetype>> hits = joined.find(StockQuery(filter));
    return hits ? *std::move(hits) : findHits(rows, filter);
}

JoinedSearchTexts joinedTexts(const QList<SearchRow>& rows)
{
    // The return type must be spelled out: without it the lambda would return a copy of the row,
    // and the reference passed on would be to a temporary.
    return JoinedSearchTexts(rows.size(), [&](qsizetype position) -> const SearchRow& { return rows[position]; });
}

FilterOptions FilterOptions::of(const QList<SearchRow>& rows)
{
    // Filled by position, and all five fields are of the same type, so a swapped pair would still
    // compile.
    return {distinct(rows, &SearchRow::category), distinct(rows, &SearchRow::location),
        distinct(rows, &SearchRow::type), distinct(rows, &SearchRow::package), distinct(rows, &SearchRow::mount)};
}

FilterOptions FilterOptions::of(const QList<StockLot>& lots, const QList<Location>& locations)
{
    return {distinct(lots, &StockLot::category), distinct(locations, &Location::label),
        distinct(lots, &StockLot::subtype), distinct(lots, &StockLot::package),
        distinct(lots, &StockLot::mountingType)};
}

SearchRow lotSearchRow(
    const StockLot& lot, const LocationTree& locations, const std::optional<AiValue>& aiValue, const QString& technical)
{
    const QString value = lot.valueLabel();
    const QString interpreted = aiValue ? aiValue->label() : QString();
    // The tree's label wins over the lot's own location text, which is used when the tree has no
    // such id.
    const std::optional<Location> place = locations.byId(lot.locationId());
    SearchRow row{
        .technical = SearchText(technical),
        .category = lot.category(),
        .location = place ? place->label() : lot.location(),
        .type = lot.subtype(),
        .package = lot.package(),
        .mount = lot.mountingType(),
        .hasImage = lot.thumbnailImageId().has_value(),
        .level = StockLevel::counted(double(lot.quantity())),
        .values = SearchValues{SearchText(value), SearchText(interpreted), aiValue.has_value(), siValueOf(aiValue)},
    };
    // Built after the row because it reuses its fields. The text search sees lot.location(), not
    // the tree's label in row.location.
    const QStringList texts{lot.name(), lot.partNumber(), lot.manufacturer(), row.category, row.type, row.package,
        row.mount, lot.dielectric(), lot.polarity(), lot.location(), value, interpreted};
    row.primary = SearchText(texts.join(u' '));
    return row;
}

} // namespace dizur
