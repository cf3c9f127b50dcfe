/*
 * Words the lines shown for a print and its filament history, and turns typed prints and tests
 * into JSON. Whether a print is booked is asked through isBooked(), so the texts agree on it. The
 * drafts only tidy and convert what was typed; they refuse nothing themselves.
 */
#include "models/printing/three_d_print.h"

#include "core/text.h"

namespace dizur {

QString FilamentEvent::title() const
{
    return u"%1 · %2 g totalt"_s.arg(shown("kind"), shown("grams_after"));
}

QString FilamentEvent::details() const
{
    const QString balance = u"Saldo efter händelsen: %1 g"_s.arg(shown("stock_balance_after"));
    // An event without a reason gets two lines and no empty third one, since joinNonEmpty() leaves
    // out empty texts.
    return joinNonEmpty({u"Registrerat: "_s + createdText(), balance, m_json["reason"].text()}, u"\n");
}

QString ThreeDPrint::title() const
{
    return joinNonEmpty({shown("printer"), shown("material"), result()}, u" · ");
}

QStringList ThreeDPrint::facts() const
{
    return {
        u"Registrerat: "_s + createdText(),
        u"Slicer: %1 g / %2 min"_s.arg(shown("slicer_grams"), shown("slicer_minutes")),
        u"Faktiskt registrerat: %1 g / %2 min"_s.arg(shown("actual_grams"), shown("actual_minutes")),
    };
}

QString ThreeDPrint::bookingText() const
{
    // A total corrected to 0 still reads as booked, with its filament number, because isBooked()
    // asks whether there is a total and not how large it is.
    return isBooked() ? u"Bokfört: %1 g · Filament #%2"_s.arg(bookedGrams().text(), shown("consumable_id"))
                      : u"Ej bokfört i Förbrukning"_s;
}

QString ThreeDPrint::summary() const
{
    // One call to arg() fills all four places at once, so a "%2" in a printer's name stays plain
    // text. In a chain of calls, a later one would replace it.
    return u"%1 · %2 · Slicer %3 g · %4"_s.arg(m_json["printer"].text(u"Okänd skrivare"_s),
        m_json["material"].text(u"Material saknas"_s), shown("slicer_grams"),
        isBooked() ? u"Lagerbokfört"_s : u"Inte lagerbokfört"_s);
}

Json ThreeDPrintDraft::toJson() const
{
    // Measures are kept as typed, such as the start value "0,4" with its decimal comma, and become
    // numbers only here. The result is a fixed key and goes as it is, while free texts lose the
    // blanks at their ends.
    return Json::object({
        {"printer", trim(printer)},
        {"material", trim(material)},
        {"filament_color", trim(color)},
        {"consumable_id", consumableId},
        {"nozzle_mm", parseDecimal(nozzle)},
        {"layer_mm", parseDecimal(layer)},
        {"support_type", trim(supportType)},
        {"support_angle", parseDecimal(supportAngle)},
        {"slicer_grams", parseDecimal(slicerGrams)},
        {"slicer_minutes", parseDecimal(slicerMinutes)},
        {"actual_grams", parseDecimal(actualGrams)},
        {"actual_minutes", parseDecimal(actualMinutes)},
        {"result", result},
        {"notes", trim(notes)},
    });
}

Json ThreeDTestDraft::toJson() const
{
    return Json::object({
        {"outcome", outcome},
        {"description", trim(description)},
        {"measurements", trim(measurements)},
        {"next_change", trim(nextChange)},
    });
}

} // namespace dizur
