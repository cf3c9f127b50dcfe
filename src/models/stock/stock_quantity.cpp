/*
 * Checks a typed number of pieces against the allowed range and chooses the message for a refused
 * one.
 */
#include "models/stock/stock_quantity.h"

#include "core/numbers.h"
#include "core/text.h"

namespace dizur {

QString stockLimitMessage()
{
    // No-break spaces keep the number on one line beneath a narrow field.
    return u"En lagerpost rymmer högst 2\u00A0147\u00A0483\u00A0647."_s;
}

bool exceedsStockLimit(QStringView typed)
{
    static const auto plainDigits = pattern(uR"(^\+?\d+$)");
    const QString text = trim(typed);
    if (!text.contains(plainDigits))
        return false;
    const std::optional<qint64> value = parseInteger(text);
    // The text is known to be all digits here, so a failed parse is taken as a number too large
    // for qint64.
    return !value || *value > maxStockQuantity;
}

bool isPieceCount(QStringView typed, qint64 least)
{
    const std::optional<qint64> value = parseInteger(typed);
    return value && *value >= least && *value <= maxStockQuantity;
}

QString pieceCountRefusal(QStringView typed, qint64 least)
{
    if (isBlank(typed) || isPieceCount(typed, least))
        return {};
    // Text such as "-3" or "abc" is not plain digits and falls through to the general message.
    if (exceedsStockLimit(typed))
        return stockLimitMessage();
    return u"Skriv ett heltal, "_s + intText(least) + u" eller mer."_s;
}

} // namespace dizur
