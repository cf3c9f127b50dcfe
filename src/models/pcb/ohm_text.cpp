/*
 * Reads a resistance typed in short form and writes one with a fitting prefix. Both directions
 * take their scale from `factorOf`.
 */
#include "models/pcb/ohm_text.h"

#include "core/numbers.h"
#include "core/text.h"

namespace dizur {

namespace {

double factorOf(QStringView prefix)
{
    if (prefix.isEmpty())
        return 1;
    switch (prefix.front().unicode()) {
    case u'k':
    case u'K': return 1e3;
    // Case matters here: "2M" is 2000000 and "2m" is 0.002.
    case u'M': return 1e6;
    case u'm': return 1e-3;
    // Stands for "u" and "µ". A prefix added to the pattern needs its own case, or it would be
    // read as micro.
    default: return 1e-6;
    }
}

QString prefixFor(double ohms)
{
    if (ohms >= 1e6)
        return u"M"_s;
    if (ohms >= 1e3)
        return u"k"_s;
    // Zero and negative values get no prefix.
    if (ohms > 0 && ohms < 1)
        return ohms < 1e-3 ? u"µ"_s : u"m"_s;
    return {};
}

} // namespace

std::optional<double> parseQuickOhms(const QString& text)
{
    // "4,7k" gives 4.7 × 1000 = 4700. A minus sign or digits after the prefix, as in "4k7", do not
    // match.
    static const auto shape = pattern(uR"(^\s*(\+?(?:\d+(?:[.,]\d*)?|[.,]\d+))\s*([kKmMuµ]?)\s*(?:Ω|ohm|ohms)?\s*$)");
    const auto match = shape.match(text);
    const auto number = match.hasMatch() ? parseDecimal(match.capturedView(1)) : std::nullopt;
    if (!number)
        return std::nullopt;
    const double ohms = *number * factorOf(match.capturedView(2));
    return std::isfinite(ohms) ? std::optional(ohms) : std::nullopt;
}

QString formatQuickOhms(double ohms)
{
    if (!std::isfinite(ohms))
        return u"Ogiltigt värde"_s;
    const QString prefix = prefixFor(ohms);
    const double scaled = ohms / factorOf(prefix);
    // 4700 is scaled to 4.7 and gets up to 4 decimals; 470 stays 470 and gets up to 2.
    return withComma(trimmedText(scaled, scaled >= 100 ? 2 : scaled >= 10 ? 3 : 4)) + u' ' + prefix + u"Ω"_s;
}

} // namespace dizur
