/*
 * Edits a lot in a dialog that works on a draft and saves it through the LotModel. The fields
 * write into the draft; save() checks it, asks for consent if other lots share the component, and
 * lets store() send it together with the lot as opened and the fields as first shown. A refused
 * draft or a failed save puts its reason in m_error and leaves the form open, and only a
 * successful save closes it from here.
 */
#include "screens/stock/lot/lot_edit_dialog.h"

#include "core/lists.h"
#include "models/stock/lot_choices.h"
#include "screens/stock/lot/lot_facts.h"
#include "screens/stock/lot/lot_model.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/lot_form.h"

namespace dizur {
namespace {

QStringList categoriesWith(const QString& own)
{
    // sort() compares by character code and with regard to case, so "Zener" comes before "diod".
    QStringList categories = categoryChoices({own});
    categories.sort();
    return categories;
}

View sideBySide(const Views& fields)
{
    return row(fields).gap(12).alignItems(Qt::AlignTop).stackBelow(420);
}

class LotEditDialog : public Dialog {
public:
    // Members are initialised in the order of their declaration, not of this list. The draft and
    // the shown fields are both made from m_opened, which therefore has to stay declared before
    // them.
    LotEditDialog(LotModel& model, QList<Location> locations)
        : m_model(model),
          m_opened(model.lot()),
          m_draft(LotDraft::of(m_opened)),
          m_shown(shownFields(m_opened)),
          m_locations(std::move(locations))
    {
        setTitle(u"Redigera komponent"_s);
        setSize(628);
        setDismissible(false, true);
        // The fields are locked during a save, so what the form shows is still what was sent when
        // the answer comes.
        const View fields = column({identityFields(), technicalFields(), stockFields()}).gap(12).disabledWhen(m_saving);
        const auto hasFailed = [this] { return !m_error.isEmpty(); };
        // The error line stands outside the scrolling part, so that it is seen however far down
        // the form the user is.
        setBody(column().gap(0).of({
            scrollable(fields).padding({24, 8}),
            padded({24, 8, 24, 0}, errorLine(&m_error)).visibleWhen(hasFailed),
        }));
        // Only the name is demanded before the button can be pressed, and blanks do not count as
        // one. The other fields are checked after the press, by checkedFields.
        const auto hasName = [this] { return !isBlank(m_draft.name); };
        setActions({
            view(cancelButton()).disabledWhen(m_saving),
            filledButton(u"Spara"_s, [this] { return save(); }).busyWhile(m_saving).enabledWhen(hasName),
        });
    }

protected:
    // Answers no while a save is running, so that the form is not taken away before the outcome is
    // known.
    Task<bool> mayClose() override { return ready(!m_saving); }

private:
    TextFieldView field(LotDraft::Field which) { return lotField(m_draft, which); }

    View identityFields()
    {
        return column().gap(12).of({
            field(&LotDraft::name).autofocus(),
            lotField(m_draft, &LotDraft::partNumber, u"Beteckning / artikelnummer"_s)
                .helper(u"Lämna tomt om exakt artikelnummer inte kan verifieras."_s),
            field(&LotDraft::manufacturer),
            field(&LotDraft::category)
                .hint(u"Välj eller skriv egen kategori"_s)
                .suggestions(categoriesWith(m_model.lot().category())),
            field(&LotDraft::subtype).hint(u"T.ex. keramisk, elektrolyt, X7R"_s),
        });
    }

    View technicalFields()
    {
        const View package =
            field(&LotDraft::package)
                .hint(u"Sök eller skriv egen kapsling"_s)
                .helper(u"Tryck på pilen för vanliga kapslingar, sök i listan eller skriv en egen beteckning."_s)
                .suggestions(packageChoices())
                .suffix(packageHelpButton(*this));
        return column().gap(12).of({
            sideBySide(
                {field(&LotDraft::valueNumber), field(&LotDraft::valueUnit), field(&LotDraft::tolerancePercent)}),
            sideBySide({field(&LotDraft::mountingType).hint(u"THT / SMD"_s), field(&LotDraft::voltageRating),
                field(&LotDraft::powerRating)}),
            sideBySide({field(&LotDraft::dielectric), field(&LotDraft::polarity)}),
            sideBySide({field(&LotDraft::pinCount), field(&LotDraft::pitchMm), field(&LotDraft::gender)}),
            field(&LotDraft::notes),
            package,
        });
    }

    View stockFields()
    {
        // Places that could not be read leave only the current one to choose, and nothing is said.
        const FieldView place = locationPicker(u"Plats"_s, m_draft.locationId, m_locations, m_model.lot().location());
        return column().gap(12).of({
            place,
            field(&LotDraft::estimatedNewPrice),
            field(&LotDraft::datasheetUrl).helper(u"Tomt betyder att exakt datablad inte är verifierat."_s),
            field(&LotDraft::purchaseUrl),
        });
    }

    Task<bool> confirmShared(const QList<Id>& lotIds)
    {
        // For the lots 12 and 31 this reads "Tekniska uppgifter delas av 2 lagerposter (12, 31)",
        // followed by the warning.
        const QString message = u"Tekniska uppgifter delas av "_s + intText(lotIds.size()) + u" lagerposter ("_s
            + mapped(lotIds, intText).join(u", ") + u"). Ändra bara om samtliga är samma komponent."_s;
        return confirm(*this, u"Ändra gemensam komponent?"_s, message, u"Bekräfta alla lagerposter"_s);
    }

    Task<> save()
    {
        // Cleared first, so that the reason for an earlier failure does not stand there during a
        // new attempt.
        m_error.clear();
        try {
            // Input that cannot be accepted throws here, before the user is asked anything and
            // before anything is sent.
            const LotFields fields = checkedFields(m_draft);
            const auto shared = m_model.sharedLotIds(m_opened);
            // No value means that there is nobody else to ask about, and the save goes straight
            // on. A no to the question ends the attempt without an error, and the draft is kept.
            if (!shared || co_await confirmShared(*shared))
                co_await store(fields, shared);
        } catch (const Error& refusal) {
            m_error = Refusal::of(refusal);
        }
    }

    // The arguments are taken by value, so the coroutine has its own copies across the wait. The
    // shared ids go along to tell the model which lots the user was asked about.
    Task<> store(LotFields fields, std::optional<QList<Id>> shared)
    {
        const auto saving = m_saving.hold();
        if (const auto failure = co_await failureOf(m_model.save(m_opened, fields, m_shown, shared)))
            m_error = failure->text();
        else
            close();
    }

    /// The lot as the form showed it, read the way the form reads what is typed, so that a field left alone
    /// compares equal.
    static LotFields shownFields(const StockLot& lot)
    {
        // A stored lot can hold something that the form itself would refuse. The fields as stored
        // then serve for the comparison, and the dialog can still be opened to correct them.
        try {
            return LotDraft::of(lot).fields();
        } catch (const Error&) {
            return LotFields::of(lot);
        }
    }

    LotModel& m_model;
    /// The lot as the form opened. Every press sends it as the state that the change is made to, and asks about the
    /// lots that it shared its component with, even after a press whose outcome is unknown has read the lot again.
    const StockLot m_opened;
    // The text fields are bound to this object through pointers to its members, so it has to stay
    // in place for as long as they exist.
    LotDraft m_draft;
    LotFields m_shown;
    QList<Location> m_locations;
    BusyFlag m_saving;
    Refusal m_error;
};

} // namespace

Task<> editLot(Surface& page, LotModel& model)
{
    // The places are fetched before the dialog is made, because its picker takes a finished list.
    // The dialog refers to the model without owning it, so the model must last until the dialog
    // has closed.
    co_await page.open<LotEditDialog>(model, co_await model.locations());
}

} // namespace dizur
