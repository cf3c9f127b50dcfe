/*
 * Prepares the booking of a print's filament use and judges the outcome of a correction. The form
 * starts from the print; the refusal texts and the preview follow what is typed, and
 * checkedGrams() is the gate that gives the amount or throws. A correction states a new total, not
 * a difference. Afterwards correctionVerdict() compares figures from before and after with the
 * receipt before it reports a changed balance as verified.
 */
#include "models/printing/filament_booking.h"

#include "core/text.h"

#include <QRandomGenerator>

#include <cmath>

namespace dizur {
namespace {

// In grams: half a milligram, the smallest difference that counts as a change.
constexpr double noChange = 0.0005;
constexpr double tolerance = 0.001;

QString newRequestId()
{
    QString digits;
    // Padding each word to eight digits keeps the id at 32 characters; 0xab becomes "000000ab".
    for (int word = 0; word < 4; ++word)
        digits += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
    return digits;
}

QString amountText(double grams)
{
    return trimmedText(std::abs(grams), 3);
}

/// The server books whole milligrams.
bool isWholeMilligrams(double amount)
{
    // Allows for binary rounding: 1.005 g may come out a hair off 1005 mg and still passes, while
    // 1.2345 g is half a milligram off and fails.
    return std::abs(1000 * amount - std::round(1000 * amount)) <= 0.000001;
}

// Keeps a missing figure apart from zero. It then passes through difference() as missing and makes
// agree() false.
std::optional<double> gramsIn(const Json& value)
{
    return value.isNull() ? std::nullopt : std::optional(value.asNumber());
}

bool agree(std::optional<double> a, std::optional<double> b)
{
    return a && b && std::abs(*a - *b) <= tolerance;
}

std::optional<double> difference(std::optional<double> a, std::optional<double> b)
{
    return a && b ? std::optional(*a - *b) : std::nullopt;
}

} // namespace

// `grams` is chosen by isCorrection, so the class must declare isCorrection before it: members are
// initialised in order of declaration.
FilamentBooking::FilamentBooking(const ThreeDPrint& print)
    : printId(print.id()),
      isCorrection(print.isBooked()),
      bookedGrams(print.bookedGrams().optNumber()),
      requestId(newRequestId()),
      consumableId(print.consumableId()),
      grams((isCorrection ? print.bookedGrams() : print.actualGrams()).text())
{
}

QString FilamentBooking::preview() const
{
    const std::optional<double> total = parseDecimal(grams);
    if (!total || *total < 0 || !bookedGrams)
        return u"Ange en ny total för att se effekten på lagret."_s;
    // Positive when the new total is lower. From 250 g booked, a total of 230 gives 20 g back to
    // stock, and 262.5 draws another 12.5 g.
    const double returned = *bookedGrams - *total;
    if (std::abs(returned) < noChange)
        return u"Ingen saldoändring – samma total som tidigare."_s;
    return returned > 0 ? u"Återför %1 g till Förbrukning (+%1 g)."_s.arg(amountText(returned))
                        : u"Ytterligare %1 g dras från Förbrukning (-%1 g)."_s.arg(amountText(returned));
}

double FilamentBooking::checkedGrams() const
{
    // Text that is no number becomes -1, which fails both tests below. Zero is accepted only for a
    // correction, where it takes back the whole booking.
    const double amount = parseDecimal(grams).value_or(-1);
    const bool complete = isCorrection ? amount >= 0 && reasonRefusal().isEmpty() : amount > 0;
    if (!consumableId || !isWholeMilligrams(amount) || !complete)
        throw Error::argument(u"Välj filament, ange giltiga gram med högst tre decimaler och orsak vid korrigering."_s);
    return amount;
}

QString FilamentBooking::gramsRefusal(const QString& label) const
{
    // A blank field gets no message, but checkedGrams() still refuses it.
    if (isBlank(grams))
        return {};
    const std::optional<double> amount = parseDecimal(grams);
    if (!amount || *amount < 0)
        return invalidNumberMessage(label);
    if (!isCorrection && *amount == 0)
        return u"Ange mer än 0 g."_s;
    return isWholeMilligrams(*amount) ? QString() : u"Högst tre decimaler."_s;
}

QString FilamentBooking::reasonRefusal() const
{
    if (!isCorrection)
        return {};
    const QString given = trim(reason);
    return given.isEmpty() ? u"Obligatoriskt"_s : given.size() < 3 ? u"Minst 3 tecken."_s : QString();
}

QString correctionVerdict(double total, const Json& before, const Json& receipt, const Json& after)
{
    const std::optional<double> balance = gramsIn(after["stock_balance_grams"]);
    // With 250 g consumed and 700 g in stock before, and a new total of 230, `returned` is 20. The
    // stock must then read 720, so that `moved` is also 20, and the receipt must say 720 too.
    const std::optional<double> returned = difference(gramsIn(before["consumed_grams"]), total);
    const std::optional<double> moved = difference(balance, gramsIn(before["stock_balance_grams"]));
    if (receipt["unchanged"].isTrue() || (returned && std::abs(*returned) < noChange))
        return u"Ingen saldoändring: den nya totalen är samma som den redan bokförda."_s;
    // Any missing figure ends here as well, which is why `moved` and `balance` can be dereferenced
    // below. So does a stock balance that something else changed between the two readings.
    if (!agree(gramsIn(after["consumed_grams"]), total) || !agree(moved, returned)
        || !agree(balance, gramsIn(receipt["remaining_grams"]))) {
        return u"Korrigeringens saldo kan inte verifieras mot lager och journal. Gör INTE en ny bokföring ännu; "
               "kontrollera saldot och skicka resultatet."_s;
    }
    const QString sentence = *moved > 0 ? u"Verifierat: %1 g återförda till Förbrukning. Nytt saldo: %2 g."_s
                                        : u"Verifierat: ytterligare %1 g dragna från Förbrukning. Nytt saldo: %2 g."_s;
    return sentence.arg(amountText(*moved), realText(*balance));
}

} // namespace dizur
