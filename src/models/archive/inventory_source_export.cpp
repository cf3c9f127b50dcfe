/*
 * Renders stock rows as a Markdown document with a fixed introduction and one table for each
 * section. InventorySourceExport::render validates all rows before it writes anything, sorts them,
 * and groups them in a map whose key decides the order of the sections. Each group then passes
 * through sectionLines and tableRow, and cell escapes the values on the way into the table.
 * Quantities and deltas stay separate until tableRow adds them up for the preliminary column.
 */
#include "models/archive/inventory_source_export.h"

#include "core/build_settings.h"
#include "core/error.h"
#include "core/lists.h"
#include "core/numbers.h"
#include "core/text.h"
#include "models/stock/stock_section.h"

#include <map>
#include <set>

namespace dizur {
namespace {

using Items = QList<InventorySourceItem>;

void validate(const Items& items)
{
    // An id needs to be unique only within its section, so a tool and a component may both have id
    // 5.
    std::set<std::pair<QString, QString>> seen;
    for (const InventorySourceItem& item : items) {
        if (isBlank(item.id) || isBlank(item.name) || isBlank(item.section))
            throw Error::format(u"Lagerexport: id, benämning och sektion måste finnas."_s);
        if (!seen.emplace(item.section, item.id).second)
            throw Error::format(u"Lagerexport: dubbelt id i sektionen "_s + item.section + u'.');
        // A missing quantity is allowed and shown as not registered. NaN and infinity are refused.
        if (item.quantity && !std::isfinite(*item.quantity))
            throw Error::format(u"Lagerexport: ogiltigt saldo för "_s + item.id + u'.');
    }
}

/// One line that can neither end its table cell nor become markup.
QString cell(const QString& text)
{
    static const QRegularExpression breaks = pattern(uR"([\r\n\t]+)");
    static const QRegularExpression blanks = pattern(uR"(\s{2,})");
    QString safe = trim(text);
    // Backslashes must be doubled before pipes are escaped. In this order a|b becomes a\|b; the
    // other way round, the added backslash would be doubled too and the pipe would end the cell.
    safe.replace(u'\\', u"\\\\"_s).replace(u'|', u"\\|"_s).replace(breaks, u" "_s);
    // Runs of blanks are collapsed last, so that blanks left by replaced line breaks are caught as
    // well.
    safe.replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s).replace(blanks, u" "_s);
    // An empty value becomes a dash, which is also what fills the notes column.
    return orElse(safe, u"—"_s);
}

QString tableRow(const InventorySourceItem& item)
{
    // Zero is written with a plus sign, as +0.
    const auto signedText = [](qint64 delta) { return delta < 0 ? intText(delta) : u'+' + intText(delta); };
    // Without a registered quantity, both the confirmed and the preliminary column say so, while
    // the two delta columns still show their numbers.
    const auto quantityPlus = [&](qint64 delta) {
        return item.quantity ? numberText(*item.quantity + double(delta)) : u"Ej registrerat"_s;
    };
    // The order must match the twelve columns of the header in sectionLines. A quantity of 10 with
    // -3 pending and +2 acknowledged gives a preliminary 9.
    const QStringList cells = {item.id, item.name, item.designation, item.manufacturer, item.category, quantityPlus(0),
        signedText(item.pendingDelta), signedText(item.acknowledgedDelta),
        quantityPlus(item.pendingDelta + item.acknowledgedDelta), item.unit, item.location, QString()};
    return u"| "_s + mapped(cells, cell).join(u" | "_s) + u" |"_s;
}

QStringList sectionLines(QString label, const Items& items)
{
    static const QRegularExpression lineBreaks = pattern(uR"([\r\n]+)");
    // A line break would end the heading early, and a # could be read as part of its markup.
    label.replace(lineBreaks, u" "_s).replace(u'#', u"\\#"_s);
    const QStringList head = {
        u"## "_s + trim(label) + u" ("_s + intText(items.size()) + u" poster)"_s,
        QString(),
        u"| ID | Benämning | Beteckning / modell | Tillverkare | Kategori | Bekräftat/snapshot-saldo | Väntande ± | "
        "Kvitterat efter snapshot ± | Preliminärt | Enhet | Lagerplats | Anteckningar |"_s,
        u"|---|---|---|---|---:|---:|---:|---:|---|---|---|---|"_s,
    };
    // The empty line at the end closes the table before the next heading.
    return head + mapped(items, tableRow) + QStringList{QString()};
}

/// The four stock sections come first, in their own order.
std::tuple<qsizetype, QString, QString> sectionOrder(const QString& label)
{
    // An unknown label gets the end position and so sorts after the known sections. Among unknown
    // ones the lower-case text decides, and the exact label keeps two that differ only in case
    // apart.
    return {std::ranges::find(stockSections, label, sectionLabel) - stockSections.begin(), label.toLower(), label};
}

} // namespace

QString InventorySourceExport::render(
    Timestamp generatedAt, Items items, const QString& snapshotText, qsizetype pendingCount, qsizetype reviewCount)
{
    validate(items);
    QStringList lines = {
        u"# Dizur – lageröversikt"_s,
        QString(),
        u"> **Lagerfil för ChatGPT-projektets Källor.** Detta är en manuellt skapad ögonblicksbild, inte en "
        "livekoppling."_s,
        u"> Kontrollera innehållet innan filen laddas upp. Exporten innehåller inte bilder, autentiseringsuppgifter, "
        "API-nycklar eller inköpspriser."_s,
        QString(),
        u"- **Exporterad:** "_s + generatedAt.format(u"yyyy-MM-dd HH:mm:ss") + u" (lokal tid på exportenheten)"_s,
        u"- **Dizur-version:** "_s + cell(build::version),
        u"- **Datakälla:** Offlinekopia – servervärden från senaste hämtningen"_s,
        u"- **Senaste synkronisering:** "_s + cell(snapshotText),
        u"- **Antal lagerposter:** "_s + intText(items.size()),
        u"- **Väntande eller för granskning:** "_s + intText(pendingCount) + u" transaktioner (varav "_s
            + intText(reviewCount) + u" kräver granskning)"_s,
        u"- **Format:** dizur-lager-kallfil/2"_s,
        QString(),
        u"**Tolkning:** Bekräftat saldo kommer från angiven datakälla. Väntande förändringar är inte serverkvitterade; "
        "kvitterat efter snapshot är redan bokfört på servern men saknas i den äldre lagerkopian. Båda används i "
        "preliminär prognos. `0` betyder noll; `Ej registrerat` är okänt. Olika enheter ska aldrig summeras "
        "tillsammans."_s,
        QString(),
    };

    // Sorting comes before grouping, because append() keeps this order within each section. Ids
    // break ties as text, so 10 comes before 9. The list is the function's own copy, so the
    // caller's order is untouched.
    sortBy(items, [](const InventorySourceItem& item) { return std::pair(item.name.toLower(), item.id); });
    std::map<decltype(sectionOrder({})), Items> sections;
    for (const InventorySourceItem& item : std::as_const(items))
        sections[sectionOrder(item.section)].append(item);
    // A group exists only because a row was appended to it, so first() always has something to
    // return.
    for (const auto& [order, rows] : sections)
        lines += sectionLines(rows.first().section, rows);
    // With no rows the map is empty and no table is written, so this line tells the reader that
    // the stock came out empty.
    if (items.isEmpty()) {
        lines += u"Inga lagerposter hittades. Skapa inte exportfilen om detta beror på ett misslyckat eller "
                 "ofullständigt API-anrop."_s;
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace dizur
