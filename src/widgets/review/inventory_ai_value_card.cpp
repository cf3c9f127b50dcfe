/*
 * Shows a lot's AI-read value as a row with an edit button and a menu, and sends the user's
 * changes to it. start() reads the value; suggest() and correct() send from within a dialog and
 * dismiss() sends after a question, and all three meet in write(), which puts the server's answer
 * in m_value. The texts and the menu are worked out from m_value, m_loading and m_error at the
 * time they are asked for. m_unread settles a race: once a change has been answered, a read that
 * ends later is dropped.
 */
#include "widgets/review/inventory_ai_value_card.h"

#include "services/api/api_service.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/field_row.h"

namespace dizur {
namespace {

const QString resistance = u"resistance"_s;
const QString capacitance = u"capacitance"_s;

// Whatever is not resistance gets the units of capacitance. The first unit is the fallback in
// correctionFields() and correct(), so the order matters.
QStringList units(const QString& kind)
{
    return kind == resistance ? QStringList{u"Ω"_s, u"kΩ"_s, u"MΩ"_s} : QStringList{u"pF"_s, u"nF"_s, u"µF"_s};
}

bool hasStandardMarking(const StockLot& lot)
{
    // The category is lower-cased first and the words may stand anywhere in it, so "Keramisk
    // Kondensator" passes.
    static const QRegularExpression kinds = pattern(u"motstånd|resistor|kondensator|capacitor");
    return lot.category().toLower().contains(kinds);
}

QString markingIn(const QString& name)
{
    // "Motstånd märkt 472" gives "472" and "märkning 4R7" gives "4R7". Two digits alone, as in
    // "märkt 47", or five, as in "märkt 47210", match nothing, and the result is then empty.
    static const QRegularExpression marking = pattern(
        uR"((?:märkning|märkt)\s+([0-9]{3,4}|[0-9]{1,3}R[0-9]{1,3})\b)", QRegularExpression::CaseInsensitiveOption);
    return marking.match(name).captured(1);
}

QString evidenceText(const AiValue& value)
{
    // An empty text comes back without its label, so that joinNonEmpty drops the line instead of
    // showing a bare "Märkning: ".
    const auto line = [](const QString& label, const QString& text) { return text.isEmpty() ? text : label + text; };
    // Dismissal is tested first, so a value that is both corrected and dismissed is described as
    // dismissed.
    const QString status = value.isDismissed() ? u"Avfärdat – kan inte skrivas över automatiskt"_s
        : value.isCorrected()                  ? u"Manuellt rättat – fortfarande inte uppmätt"_s
                                               : u"AI-tolkat nominellt värde – inte uppmätt"_s;
    return joinNonEmpty(
        {status, line(u"Märkning: "_s, value.rawMarking()), line(u"Ursprung: "_s, value.evidenceOrigin()),
            line(u"Revision: "_s, value.revision() ? intText(*value.revision()) : QString()),
            u"Ordinarie registrerat värde, saldo och lagerplats ändras inte."_s},
        u"\n");
}

View correctionFields(AiValueCorrection& typed)
{
    const auto kind = bound([&typed] { return typed.kind; },
        [&typed](const QString& chosen) {
            // A new kind brings its own first unit, as the old unit is not among the new choices:
            // nF becomes Ω when resistance is chosen. Choosing the same kind again leaves the unit
            // alone.
            if (std::exchange(typed.kind, chosen) != chosen)
                typed.unit = units(chosen).first();
        });
    // The units are given as a function because they depend on the kind chosen above. The fields
    // work on `typed` itself, so the caller must keep it alive for as long as the form is open.
    return column().gap(12).of({
        dropdown(u"Storhet"_s, kind, {{resistance, u"Resistans"_s}, {capacitance, u"Kapacitans"_s}}),
        textField(u"Nominellt värde (positivt tal)"_s, typed.number).autofocus(),
        dropdown(u"Enhet"_s, typed.unit, [&typed] { return textOptions(units(typed.kind)); }),
    });
}

class InventoryAiValueCard : public Section {
public:
    InventoryAiValueCard(ReviewApi api, Value<StockLot> lot)
        : m_api(std::move(api)),
          m_lot(std::move(lot)),
          m_lotId(m_lot().id()),
          m_componentId(m_lot().componentId().value_or(0))
    {
        const View shown = wrap({fieldValue([this] { return mainText(); }), caption([this] { return statusWord(); })})
                               .alignItems(Qt::AlignVCenter)
                               .grow();
        const View edit =
            iconButton(Icon::Edit, u"Rätta/ange separat AI-värde"_s, [this] { return correct(); }).dense();
        const View more =
            menuButton(Icon::MoreVert, u"Fler åtgärder för AI-värde"_s, [this] { return menu(); }).dense();
        const View buttons = row({edit, more}).gap(0).hiddenWhen(&m_loading).disabledWhen(m_busy);
        setBody(column().gap(4).of({
            fieldRow(u"AI-värde"_s, row({shown, buttons})).minHeight(32),
            progressBar().visibleWhen(m_busy),
            // A read that failed says so until it is read again.
            errorLine([this] { return m_error; }),
        }));
    }

protected:
    Task<> start() override { return read(); }

private:
    Task<> read()
    {
        try {
            const std::optional<AiValue> value = co_await m_api.getInventoryAiValue(m_lotId);
            // A change made meanwhile has the newer value, and says its own outcome.
            if (m_unread) {
                m_value = value;
                m_unread = false;
                m_error.clear();
            }
        } catch (const Error& error) {
            if (m_unread)
                m_error = u"AI-värdet kunde inte hämtas: "_s + error.message();
        }
        // Reached after a failed read too; otherwise the buttons would stay hidden and the text
        // would stay at "Hämtar…".
        m_loading = false;
    }

    QString mainText() const
    {
        if (m_loading)
            return u"Hämtar…"_s;
        // No value and no error means that the server has none for this lot, and the text stays
        // empty.
        if (!m_value)
            return m_error.isEmpty() ? QString() : u"Kunde inte hämtas"_s;
        return m_value->isDismissed() ? u"Avfärdat"_s : m_value->label();
    }

    QString statusWord() const
    {
        if (!m_value)
            return {};
        if (m_value->isDismissed())
            return u"Spärrat"_s;
        return m_value->isCorrected() ? u"Rättat · ej uppmätt"_s : u"AI-tolkat · ej uppmätt"_s;
    }

    QList<MenuItem> menu()
    {
        // Interpreting a marking is offered only while there is no value. The other items need
        // one, which is why showEvidence() can read m_value unchecked.
        if (!m_value)
            return {{u"Tolka märkning"_s, [this] { return suggest(); }}};
        QList<MenuItem> items{{u"Visa underlag"_s, [this] { return showEvidence(); }}};
        if (!m_value->isDismissed())
            items.append({u"Avfärda AI-värde"_s, [this] { return dismiss(); }});
        return items;
    }

    // The revision that a correction or dismissal is based on; 0 when there is no value, or when
    // the value carries no revision.
    qint64 revision() const { return m_value ? m_value->revision().value_or(0) : 0; }

    Task<> showEvidence() { return inform(*this, u"Underlag för AI-värde"_s, evidenceText(*m_value)); }

    Task<> suggest()
    {
        if (!hasStandardMarking(m_lot())) {
            m_error = u"Komponenttypen måste först vara entydigt identifierad."_s;
            co_return;
        }
        // The marking found in the name is only a first suggestion, which the user can change in
        // the field before it is sent.
        QString marking = markingIn(m_lot().name());
        // Sent before the dialog closes, so that a failure keeps what was typed.
        const auto save = [&] {
            return isBlank(marking) ? ready()
                                    : write(m_api.suggestInventoryAiValue(m_lotId, m_componentId, trim(marking)));
        };
        co_await ask(*this,
            {
                .title = u"Tolkningsförslag från märkning"_s,
                .message = u"Kontrollera att komponenttypen och märkstandarden stämmer. "
                           u"Det här är ingen bildanalys eller mätning."_s,
                .content = textField(u"Avläst märkning (t.ex. 101 eller 472)"_s, marking).maxLength(24).autofocus(),
                .accept = u"Spara som ej verifierat"_s,
                .onAccept = save,
            });
    }

    Task<> correct()
    {
        const AiValue now = m_value.value_or(AiValue());
        // Without a value the form starts from an empty AiValue, and a kind other than capacitance
        // becomes resistance.
        AiValueCorrection typed{m_componentId, revision(), now.kind() == capacitance ? capacitance : resistance,
            now.displayNumber(), now.displayUnit()};
        // The dropdown can only show a unit of the chosen kind, so an empty or foreign one is
        // replaced: resistance with "nF" starts at Ω.
        if (!units(typed.kind).contains(typed.unit))
            typed.unit = units(typed.kind).first();
        // Sent before the dialog closes, so that a failure keeps what was typed.
        const auto save = [&] {
            // The number is trimmed in a copy, so the field keeps exactly what was typed if the
            // request fails and the form stays.
            AiValueCorrection sent = typed;
            sent.number = trim(sent.number);
            return write(m_api.correctInventoryAiValue(m_lotId, sent));
        };
        co_await ask(*this,
            {
                .title = u"Rätta separat tolkat värde"_s,
                .message = u"Det ordinarie komponentvärdet ändras inte. "
                           u"Även en manuell rättning är ej elektriskt verifierad."_s,
                .content = correctionFields(typed),
                .accept = u"Spara rättning"_s,
                .onAccept = save,
            });
    }

    Task<> dismiss()
    {
        if (co_await confirm(*this, u"Avfärda tolkningen?"_s,
                u"Förslaget göms från sökresultat och kan inte skrivas över av nya automatiska förslag."_s,
                u"Avfärda"_s))
            co_await store(m_api.dismissInventoryAiValue(m_lotId, m_componentId, revision()));
    }

    /// Says a failure beneath the card.
    Task<> store(Task<AiValue> request)
    {
        try {
            co_await write(std::move(request));
        } catch (const Error& error) {
            m_error = error.message();
        }
    }

    /// Throws a failure, for the form that sent it to say. The value shown stays as it was: what a change whose answer
    /// was lost did is read when the card is opened again, never on its own.
    Task<> write(Task<AiValue> request)
    {
        // Held until the function is left, by an exception as well, so a failure cannot leave the
        // buttons disabled.
        const auto busy = m_busy.hold();
        m_error.clear();
        // When this throws, neither m_value nor m_unread has been touched, so a read still under
        // way may yet fill in the value.
        m_value = co_await UnclearWrite::after(std::move(request), {}, UnclearWrite::changed);
        m_unread = false;
    }

    ReviewApi m_api;
    Value<StockLot> m_lot;
    Id m_lotId;
    // Is 0 when the lot has no component.
    Id m_componentId;
    std::optional<AiValue> m_value;
    bool m_loading = true;
    /// Until the value has been read, or a change has given it.
    bool m_unread = true;
    BusyFlag m_busy;
    QString m_error;
};

} // namespace

AnyView inventoryAiValueCard(const ApiService& api, Value<StockLot> lot)
{
    // The card copies both ids when it is made, so a change in either must make a new card;
    // otherwise requests would go out with the old ids.
    return rebuildOn([lot] { return std::pair(lot().id(), lot().componentId()); },
        [review = api.review(), lot] { return make<InventoryAiValueCard>(review, lot); });
}

} // namespace dizur
