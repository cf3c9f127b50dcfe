/*
 * Asks for one reading between two points, with the controls bound to a single PcbReadingInput
 * that becomes the result. The value stays as typed text until saving, when it is checked: a fault
 * is shown at the field and the dialog stays open. Which probe touched which point is kept as a
 * flag, and the points themselves never trade places.
 */
#include "screens/pcb/pcb_measurement_dialog.h"

#include "widgets/kit/kit.h"

namespace dizur {
namespace {

QString refusalOf(NumberFault fault)
{
    // Without a default label, compilers that check enum switches can point out a fault that was
    // added but has no text.
    switch (fault) {
    case NumberFault::Blank: return u"Skriv det uppmätta värdet, t.ex. 0,80."_s;
    case NumberFault::NotANumber: return u"Uppmätt värde ska vara ett tal, t.ex. 0,80. Enheten väljs intill."_s;
    case NumberFault::OutOfRange: return u"Uppmätt värde är för stort för att sparas."_s;
    }
    return {};
}

} // namespace

PcbMeasurementDialog::PcbMeasurementDialog(const QString& labelOfA, const QString& labelOfB)
{
    const auto isUnsafe = [this] { return m_input.isUnsafe(); };
    // Goes through chooseMethod() rather than straight to the field, as unit and power do, so that
    // a change of method passes through the input's own logic.
    const auto method =
        bound([this] { return m_input.method; }, [this](QString chosen) { m_input.chooseMethod(chosen); });
    // The lambda hides the member function of the same name, hence the explicit this.
    const auto save = [this] { this->save(); };

    setTitle(u"Registrera ny mätning"_s);
    // The label lambdas copy both names, since the constructor's references do not outlive it.
    // With the switch on, red shows B and black shows A.
    setContent(column().gap(12).of({
        text(u"Punkt A och B är markerade. Ett nytt värde sparas även om det är identiskt med en tidigare mätning."_s),
        column().gap(4).of({
            text([=, this] { return u"Röd (+): "_s + (m_input.probesSwapped ? labelOfB : labelOfA); })
                .medium()
                .color(Tone::Error),
            text([=, this] { return u"Svart (COM): "_s + (m_input.probesSwapped ? labelOfA : labelOfB); }).medium(),
            switchRow(u"Byt röd/svart mätspets"_s, m_input.probesSwapped)
                .subtitle(u"Spara mätriktningen för just denna mätning"_s)
                .padding({0, 4}),
        }),
        dropdown(u"Mätmetod"_s, method, textOptions(PcbReadingInput::methods())),
        row()
            .alignItems(Qt::AlignTop)
            .of({
                textField(u"Uppmätt värde"_s, m_input.value)
                    .hint(u"t.ex. 0,80"_s)
                    .error(&m_error)
                    .onChange([this] { m_error.clear(); })
                    .onEnter(save)
                    .autofocus(),
                dropdown(u"Enhet"_s, m_input.unit, textOptions(PcbReadingInput::units())).width(110),
            }),
        dropdown(u"Driftförhållande"_s, m_input.power, textOptions(PcbReadingInput::powerStates())),
        textField(u"Kommentar (valfri)"_s, m_input.note).onEnter(save),
        text(u"Varning: Den valda mätmetoden ska normalt inte användas på spänningssatt krets."_s)
            .color(Tone::Warning)
            .visibleWhen(isUnsafe),
    }));
    setActions({cancelButton(), filledButton(u"Spara mätning"_s, save).disabledWhen(isUnsafe)});
}

void PcbMeasurementDialog::save()
{
    // Enter in a text field gets here without the button, so its disabled state is no protection
    // and the condition is tested again.
    if (m_input.isUnsafe())
        return;
    if (const auto fault = decimalFault(m_input.value))
        m_error = refusalOf(*fault);
    else
        finish(m_input);
}

} // namespace dizur
