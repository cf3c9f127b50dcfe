/*
 * Reads delimited text into a header and rows, proposes a column for each role, and writes the
 * rows out again as "quantity x label" lines. One separator, taken from the first line, holds for
 * the whole text. The choice of columns is a value of its own between proposedColumns() and
 * listText(), so it can be changed on the way.
 */
#include "models/bom/bom_table.h"

#include "core/numbers.h"
#include "core/text.h"
#include "models/stock/electrical_value.h"

#include <QRegularExpression>

#include <cmath>

namespace dizur {
namespace {

// Tab goes before semicolon, and semicolon before comma, so a decimal comma in a semicolon file
// does no harm. A comma must occur twice, since one alone is common in plain text such as
// "Resistor, 10k".
std::optional<QChar> separatorOf(QStringView firstLine)
{
    if (firstLine.contains(u'\t'))
        return u'\t';
    if (firstLine.contains(u';'))
        return u';';
    if (firstLine.count(u',') >= 2)
        return u',';
    return std::nullopt;
}

BomColumns::Column autoHeader(const QStringList& header, std::initializer_list<QStringView> words)
{
    // Columns are the outer loop, so position beats the order of the words: a description to the
    // left of a value fills the value role.
    for (qsizetype column = 0; column < header.size(); ++column) {
        const QString name = normalizeInventoryText(header[column]);
        if (std::ranges::any_of(words, [&](QStringView word) { return name.contains(word); }))
            return column;
    }
    return std::nullopt;
}

/// "2.5" needs 3 pieces, and "1E+03" from a spreadsheet is a thousand. In any other cell only the digits count, so
/// "1,000" and "1 000 st" are a thousand.
qint64 quantityOf(QString cell)
{
    // At most 18 digits fit in a qint64 without overflow. At most two decimals are accepted, so
    // that the three zeros of "1,000" fall through to the digit count.
    static const QRegularExpression decimal = pattern(uR"(^\D*(\d{1,18})[.,](\d{1,2})\D*$)");
    static const QRegularExpression exponent = pattern(uR"(^\s*\d+([.,]\d+)?[eE]\+?\d{1,2}\s*$)");
    static const QRegularExpression notDigit = pattern(uR"(\D)");
    // Below 2^53, where a real still counts every piece.
    if (const auto value = cell.contains(exponent) ? parseDecimal(cell) : std::nullopt; value && *value < 0x1p53)
        return qint64(std::ceil(*value));
    if (const auto match = decimal.match(cell); match.hasMatch())
        return match.capturedView(1).toLongLong() + (match.capturedView(2).toInt() > 0 ? 1 : 0);
    // A cell from which no number can be read counts as one piece.
    return parseInteger(cell.remove(notDigit)).value_or(1);
}

} // namespace

std::optional<BomTable> BomTable::parse(const QString& text)
{
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    const auto separator = separatorOf(lines.first());
    if (!separator)
        return std::nullopt;
    QList<QStringList> rows;
    for (const QStringView line : lines) {
        // Blank lines are dropped only after the separator has been read from the very first line,
        // so that line must not be blank.
        if (!isBlank(line))
            rows.append(splitDelimitedLine(line, *separator));
    }
    if (rows.size() < 2)
        return std::nullopt;
    return BomTable{rows.first(), rows.sliced(1)};
}

BomColumns BomTable::proposedColumns() const
{
    return {
        .quantity = autoHeader(header, {u"qty", u"antal", u"quantity"}),
        .value = autoHeader(header, {u"value", u"värde", u"description", u"beskrivning", u"name"}),
        .package = autoHeader(header, {u"package", u"footprint", u"kapsling"}),
        .partNumber = autoHeader(header, {u"mpn", u"part number", u"partnr", u"artikelnummer", u"art nr"}),
        .designator = autoHeader(header, {u"designator", u"reference", u"refdes", u"referens"}),
    };
}

QString BomTable::listText(const BomColumns& columns) const
{
    QStringList lines;
    for (const QStringList& row : rows) {
        // A row may have fewer cells than the header; value() then gives an empty text instead of
        // reading past the end.
        const auto cell = [&](BomColumns::Column column) { return column ? row.value(*column) : QString(); };
        const QString partNumber = cell(columns.partNumber);
        const QStringList parts{cell(columns.designator), cell(columns.value), cell(columns.package),
            partNumber.isEmpty() ? QString() : u"MPN: "_s + partNumber};
        // A row without any label is left out even if it has a quantity. Quantity 2, designator
        // R1, value 10k and package 0805 give "2 x R1 10k 0805".
        if (const QString label = joinNonEmpty(parts, u" "); !label.isEmpty())
            lines.append(intText(quantityOf(cell(columns.quantity))) + u" x "_s + label);
    }
    return lines.join(u'\n');
}

QStringList splitDelimitedLine(QStringView line, QChar separator)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        // This test must come before the one for a single quote, or a doubled quote would end the
        // quoted part and start it again, and be lost. With a comma as separator, "a ""b"", c",2
        // gives the cells a "b", c and 2.
        if (quoted && line.sliced(at).startsWith(u"\"\""))
            cell += line[++at];
        else if (line[at] == u'"')
            quoted = !quoted;
        else if (line[at] == separator && !quoted)
            cells.append(trim(std::exchange(cell, {})));
        else
            cell += line[at];
    }
    // The last cell has no separator after it, so it is added here; a line that ends in a
    // separator thus ends in an empty cell.
    cells.append(trim(cell));
    return cells;
}

} // namespace dizur
