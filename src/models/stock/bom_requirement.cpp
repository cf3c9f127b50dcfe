/*
 * Reads free text with one part per line into requirements or stock rows. parseBomText drops
 * blank, comment and header lines and hands the rest to parseLine, which runs a separate search
 * over the line for each property, so package, voltage or tolerance may stand in any order.
 * parseSimpleInventoryText passes the same results on through simpleStockRow, and
 * bomRequirementKey condenses one into a text for comparison.
 */
#include "models/stock/bom_requirement.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/stock/stock_lot.h"

namespace dizur {

namespace {

// Expects a trimmed line, or leading blanks would hide a comment sign. A header needs both a
// quantity word and a value or part word: "Antal;Värde" is skipped, "Antal 10" is not.
bool isSkipped(const QString& line)
{
    const QString lower = line.toLower();
    const bool isHeader = (lower.contains(u"qty") || lower.contains(u"antal"))
        && (lower.contains(u"value") || lower.contains(u"värde") || lower.contains(u"part"));
    return line.isEmpty() || line.startsWith(u'#') || line.startsWith(u"//") || isHeader;
}

qint64 detectQuantity(const QString& text)
{
    // The closing word boundary keeps a value from passing as a count: "10 x BC547" gives 10, but
    // in "10k" the digits run on into a letter and nothing matches.
    static const CaselessPattern leading(uR"(^\s*(?:qty\s*)?([0-9]+)\s*(?:x|st|pcs?)?\b)");
    static const CaselessPattern trailing(uR"(\b(?:x\s*)?([0-9]+)\s*(?:st|pcs?)?\s*$)");
    static const QRegularExpression letter = pattern(u"[a-zA-ZΩ]");
    auto match = leading.match(text);
    if (!match.hasMatch()) {
        match = trailing.match(text);
        // A number at the end counts only when a letter stands before it, as in "BC547 x 5".
        // Without a usable count the line stands for one piece.
        if (!match.hasMatch() || !text.first(match.capturedStart()).contains(letter))
            return 1;
    }
    // The lower bound turns a written zero into 1, as does a number that parseInteger cannot read.
    return std::max<qint64>(parseInteger(match.captured(1)).value_or(1), 1);
}

QString withoutQuantity(const QString& text)
{
    static const CaselessPattern quantity(uR"(^\s*(?:qty\s*)?[0-9]+\s*(?:x|st|pcs?)?\s*)");
    // Without a match the captured length is 0 and the text stays whole; "10 x BC547" becomes
    // "BC547".
    return trim(text.sliced(quantity.match(text).capturedLength()));
}

BomRequirement parseLine(const QString& rawLine)
{
    static const QRegularExpression separators = pattern(uR"([;,\t]+)");
    static const CaselessPattern package(
        uR"(\b(0201|0402|0603|0805|1206|1210|2010|2512|sot[- ]?23|sot[- ]?223|to[- ]?92|to[- ]?220|dip[- ]?[0-9]+|)"
        uR"(soic[- ]?[0-9]+|sop[- ]?[0-9]+|tssop[- ]?[0-9]+|qfn[- ]?[0-9]+|qfp[- ]?[0-9]+)\b)");
    static const CaselessPattern voltage(uR"(\b([0-9]+(?:[.,][0-9]+)?)\s*V\b)");
    static const CaselessPattern partNumber(
        uR"(\b(?:mpn|part(?:\s*number)?|partnr|artikelnummer|art\.?nr)\s*[:=]?\s*([A-Z0-9][A-Z0-9._/+\-]{2,})\b)");
    static const CaselessPattern tolerance(uR"((?:±|\+/-)?\s*([0-9]+(?:[.,][0-9]+)?)\s*%)");
    static const CaselessPattern dielectric(uR"(\b(C0G|NP0|X7R|X5R|Y5V|Z5U)\b)");

    // A run of separators becomes one space, so "10;BC547,,SOT-23" is searched as "10 BC547
    // SOT-23". The raw line itself is left as it was.
    const QString text = trim(rawLine).replace(separators, u" "_s);
    const auto found = [&](const CaselessPattern& wanted) { return wanted.match(text).captured(1); };
    const auto value = parseElectricalValue(text);
    return {
        .rawLine = rawLine,
        .label = orElse(withoutQuantity(text), trim(rawLine)),
        .quantity = detectQuantity(text),
        .category = inferInventoryCategory(text, value ? value->unit : QString()),
        .value = value,
        .package = nonBlank(found(package).toUpper().replace(u' ', u'-')),
        .voltage = parseDecimal(found(voltage)),
        .power = detectPower(text),
        .partNumber = nonBlank(found(partNumber)),
        .tolerance = parseDecimal(found(tolerance)),
        .dielectric = nonBlank(found(dielectric).toUpper()),
        .polarity = detectPolarity(text),
    };
}

// A short label without field names is kept. Otherwise the name is put together from category,
// value and package, leaving out what is missing, and the full label returns if none of them is
// known.
QString compactImportedLabel(const BomRequirement& line)
{
    if (line.label.size() <= 72 && !isLabelledLine(line.label))
        return line.label;
    const QString value = line.value ? numberText(line.value->number) + u' ' + line.value->unit : QString();
    return orElse(
        joinNonEmpty({line.category.value_or(QString()), value, line.package.value_or(QString())}, u" · "), line.label);
}

Json valueNumber(const BomRequirement& line)
{
    return line.value ? Json(line.value->number) : Json();
}

Json valueUnit(const BomRequirement& line)
{
    return line.value ? Json(line.value->unit) : Json();
}

Json simpleStockRow(const BomRequirement& line)
{
    return Json::object({
        {u"name"_s, compactImportedLabel(line)},
        {u"quantity"_s, line.quantity},
        {u"category"_s, line.category},
        {u"value_number"_s, valueNumber(line)},
        {u"value_unit"_s, valueUnit(line)},
        {u"package"_s, line.package},
        {u"voltage_rating_v"_s, line.voltage},
        {u"power_rating_w"_s, line.power},
        {u"part_number"_s, line.partNumber},
        {u"tolerance_percent"_s, line.tolerance},
        {u"dielectric"_s, line.dielectric},
        {u"polarity"_s, line.polarity},
        {u"confidence"_s, nullptr},
        {u"raw_text"_s, line.rawLine},
    });
}

} // namespace

QList<BomRequirement> parseBomText(const QString& text)
{
    static const QRegularExpression lineEnd = pattern(uR"(\r?\n)");
    // The skip test sees the trimmed line, but parseLine gets the untrimmed one, so that rawLine
    // keeps the text as it was entered.
    return mapped(filtered(text.split(lineEnd), [](const QString& line) { return !isSkipped(trim(line)); }), parseLine);
}

// Quantity and raw line are left out, so lines that differ only in their count can share a key. A
// property that joins BomRequirement has to be added here if it is to tell two parts apart.
QString bomRequirementKey(const BomRequirement& line)
{
    const Json parts = Json::array({line.partNumber, line.category, valueNumber(line), valueUnit(line), line.package,
        line.voltage, line.power, line.tolerance, line.dielectric, line.polarity, line.label});
    return normalizeInventoryText(mapped(parts.items(), [](const Json& part) { return part.text(); }).join(u' '));
}

JsonList parseSimpleInventoryText(const QString& text)
{
    return mapped(parseBomText(text), simpleStockRow);
}

std::optional<double> detectPower(const QString& text)
{
    static const CaselessPattern fraction(uR"(\b([0-9]+)\s*/\s*([0-9]+)\s*W\b)");
    static const CaselessPattern decimal(uR"(\b([0-9]+(?:[.,][0-9]+)?)\s*W\b)");
    // The fraction has to be tried first: in "1/4 W" it gives 0.25, where the decimal pattern
    // would find "4 W". A zero denominator is not divided by but falls through to the decimal
    // pattern.
    const auto match = fraction.match(text);
    const auto numerator = parseNumber(match.captured(1));
    const auto denominator = parseNumber(match.captured(2));
    if (numerator && denominator && *denominator != 0)
        return *numerator / *denominator;
    return parseDecimal(decimal.match(text).captured(1));
}

std::optional<QString> detectPolarity(const QString& text)
{
    const QString words = normalizeInventoryText(text);
    // These words must be tested before the next group, because "bipolar" and "non polar" contain
    // "polar" too and would come out as polarized.
    if (words.contains(u"bipol") || words.contains(u"non polar") || words.contains(u"opol"))
        return u"nonpolar"_s;
    if (words.contains(u"polar") || words.contains(u"elektrolyt") || words.contains(u"tantal"))
        return u"polarized"_s;
    return std::nullopt;
}

} // namespace dizur
