/*
 * Produces the wording of a project's report from its stored JSON: file name, labels, dates,
 * consumption rows and video lines. inJournalOrder() sorts the entries and textBlocks() splits
 * long texts into pieces. pdfSafe() works on finished text, replacing what the chosen font cannot
 * draw. Nothing here keeps state between calls beyond constant lookup tables.
 */
#include "models/projects/project_report_texts.h"

#include "core/lists.h"
#include "core/portable_name.h"
#include "core/text.h"
#include "core/timestamp.h"

#include <QHash>

#include <cmath>

namespace dizur::report {
namespace {

QString formatDuration(qint64 milliseconds)
{
    // Part seconds are dropped. 3,725,000 ms is 3725 s: 1 hour, 62 % 60 = 2 minutes and 5 seconds,
    // so "1h 2m 5s".
    const qint64 seconds = milliseconds / 1000;
    const QString hours = seconds >= 3600 ? intText(seconds / 3600) + u"h "_s : QString();
    const QString minutes = seconds >= 60 ? intText(seconds / 60 % 60) + u"m "_s : QString();
    return hours + minutes + intText(seconds % 60) + u's';
}

qsizetype markerCount(const Json& value)
{
    // The field holds JSON as text, either a list of markers or an object with the list under
    // "markers".
    const Json decoded = Json::tryParse(value.rowText().toUtf8()).value_or(Json());
    return (decoded.isArray() ? decoded : decoded["markers"]).items().size();
}

std::optional<double> lineCost(const Json& row, double quantity)
{
    if (row["line_cost"].isNumber())
        return row["line_cost"].asNumber();
    const std::optional<double> unitCost = row["effective_unit_cost"].orElse(row["unit_cost"]).optNumber();
    // An unknown cost stays absent instead of becoming 0, which leaves the cell empty rather than
    // showing a price of nothing.
    return unitCost ? std::optional(*unitCost * quantity) : std::nullopt;
}

QString standInFor(char32_t character)
{
    static const QHash<char32_t, QString> standIns{{0x03A9, "ohm"}, {0x2126, "ohm"}, {0x00B5, "u"}, {0x03BC, "u"},
        {U'±', "+/-"}, {U'×', "x"}, {U'÷', "/"}, {U'≈', "~"}, {U'≠', "!="}, {U'≤', "<="}, {U'≥', ">="}, {U'→', "->"},
        {U'←', "<-"}, {U'↔', "<->"}, {U'↑', "^"}, {U'↓', "v"}, {U'–', "-"}, {U'—', "-"}, {U'•', "-"}, {U'·', "-"},
        {U'…', "..."}, {U'“', "\""}, {U'”', "\""}, {U'„', "\""}, {U'’', "'"}, {U'‘', "'"}};
    return standIns.value(character, u"[symbol]"_s.repeated(QChar::requiresSurrogates(character) ? 2 : 1));
}

} // namespace

QString fileName(const Project& project)
{
    // Blanks are collapsed after the reserved characters are gone, since removing one can leave
    // two blanks side by side.
    const QString name = collapseBlanks(withoutReservedCharacters(trim(project.title())));
    // "Aux. ingång" would name the device AUX on Windows.
    return portableFileName(trim(truncate(orElse(name, u"projekt"_s), 90)) + u"_projektrapport.pdf"_s);
}

QString projectTypeLabel(const Project& project)
{
    static const QHash<QString, QString> labels{
        {u"repair"_s, u"Reparation"_s}, {u"build"_s, u"Bygge"_s}, {u"diagnostic"_s, u"Felsökning"_s}};
    // type() reads a missing type as "repair", so the raw field is checked first to keep such a
    // project from being labelled "Reparation".
    return project["project_type"].isNull() ? u"Projekt"_s : labels.value(project.type(), project.type());
}

QString entryTypeLabel(const JournalEntry& entry)
{
    static const QHash<QString, QString> labels{{u"measurement"_s, u"Mätning"_s}, {u"finding"_s, u"Fynd"_s},
        {u"action"_s, u"Åtgärd"_s}, {u"result"_s, u"Resultat"_s}, {u"system"_s, u"System"_s}};
    return labels.value(entry.entryType(), u"Anteckning"_s);
}

QString formatDate(const QString& value)
{
    const std::optional<Timestamp> time = Timestamp::parse(trim(value));
    return time ? time->localMinuteText() : trim(value);
}

QList<JournalEntry> inJournalOrder(QList<JournalEntry> entries)
{
    sortBy(entries, [](const JournalEntry& entry) {
        const std::optional<Timestamp> time = Timestamp::parse(entry.createdAt());
        // False sorts before true, which puts readable dates first. Undated entries all get time
        // 0, so their ids decide, as they do between equal times.
        return std::tuple(!time, time ? time->microseconds() : 0, entry["id"].parsedInt().value_or(0));
    });
    return entries;
}

QList<Id> journalImageIds(const JournalEntry& entry)
{
    QList<Id> ids;
    if (const std::optional<Id> own = entry["image_id"].parsedInt())
        ids.append(*own);
    for (const JournalBlock& block : entry.blocks().value_or(JournalBlocks())) {
        if (block.imageId)
            ids.append(*block.imageId);
    }
    return ids;
}

QStringList textBlocks(const QString& text)
{
    constexpr qsizetype longest = 900;
    constexpr qsizetype shortest = 300;
    const QString whole = trim(text);
    QStringList blocks;
    // Each step advances by the length of the block just made, so the blocks joined together give
    // the whole text back.
    for (qsizetype start = 0; start < whole.size(); start += blocks.last().size()) {
        // The extra unit shows whether more text follows; a head of 900 or less is the last block
        // and needs no search for a break.
        const QString head = whole.mid(start, longest + 1);
        const qsizetype lineBreak = head.size() > longest ? head.lastIndexOf(u'\n') : -1;
        // A break at 850 gives a block of 851 with the break included. One at 200 is too early, so
        // the cut falls at the limit instead.
        blocks.append(lineBreak > shortest ? head.left(lineBreak + 1) : truncate(head, longest));
    }
    return blocks;
}

ConsumptionCells consumptionCells(const Json& row)
{
    const Json given = row["quantity"].orElse(row["quantity_delta"]).orElse(row["consumed_quantity"]);
    // The amount loses its sign here, and the direction comes from quantity_delta alone. A delta
    // of 2 at a unit cost of 5 is a return, with -2 and -10; a delta of -2 is a use, with 2 and
    // 10.
    const double quantity = std::abs(given.optNumber().value_or(0));
    const bool isReturn = row["quantity_delta"].optNumber().value_or(0) > 0;
    // Only amounts above zero are negated: zero does not turn into "-0", and a stored line cost
    // that is already negative keeps its minus.
    const auto withSign = [isReturn](double amount) { return isReturn && amount > 0 ? -amount : amount; };
    const auto nameIn = [&row](const char* key) { return row[key].rowText(); };
    const std::optional<double> cost = lineCost(row, quantity);
    return {
        orElse(orElse(nameIn("component_name"), nameIn("name")), orElse(nameIn("purpose_text"), u"Artikel"_s)),
        joinNonEmpty({trimmedText(withSign(quantity), 2), row["unit"].rowText()}, u" "),
        cost ? fixedText(withSign(*cost), 2) + u" kr"_s : QString(),
    };
}

QString videoLine(const Json& video)
{
    QStringList parts{
        orElse(video["caption"].rowText(), orElse(video["original_filename"].rowText(), u"Arbetsvideo"_s))};
    if (const qint64 duration = video["duration_ms"].parsedInt().value_or(0); duration > 0)
        parts.append(formatDuration(duration));
    if (const qsizetype markers = markerCount(video["markers_json"]))
        parts.append(intText(markers) + (markers == 1 ? u" markör"_s : u" markörer"_s));
    return u"- "_s + parts.join(u" | ");
}

QString pdfSafe(const QString& text, const std::function<bool(char32_t)>& fontHas)
{
    QString safe;
    safe.reserve(text.size());
    // Going by code points lets the font be asked about a whole surrogate pair instead of its
    // halves.
    for (const char32_t character : text.toUcs4()) {
        const bool isPlain =
            (character >= 0x20 && character <= 0x7E) || character == '\t' || character == '\n' || character == '\r';
        // These are dropped before the font is asked, because a font may well claim to have them.
        if (character == 0 || character == 0x200B || character == 0xFEFF)
            continue;
        if (isPlain || fontHas(character))
            safe += QStringView(QChar::fromUcs4(character));
        else
            safe += standInFor(character);
    }
    return safe;
}

} // namespace dizur::report
