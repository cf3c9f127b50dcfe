/*
 * Fills, shows and checks the form for a new lot, whether typed by hand or started from an AI
 * answer. The fields write straight into the caller's LotEntry, which must therefore outlive the
 * dialog and still holds the input afterwards. Saving runs from submit() through checkedLot() and,
 * without a location, confirmUnplaced(); only then does the dialog finish with the lot. A refusal
 * is kept in the entry, where it shows above the buttons and also switches on the marks at blank
 * required fields.
 */
#include "screens/stock/lot_entry_dialog.h"

#include "models/stock/lot_choices.h"
#include "models/stock/stock_quantity.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/lot_form.h"

namespace dizur {

LotEntry LotEntry::startingFrom(const std::optional<Json>& suggestion)
{
    LotEntry entry;
    // Without a suggestion the defaults stand: an empty draft, a quantity of "1" and no AI
    // heading.
    if (!suggestion)
        return entry;
    const Json& answer = *suggestion;
    entry.fromAi = true;
    entry.draft = LotDraft::of(answer);
    // The AI's description becomes the notes, with the notes that the draft already had as the
    // fallback.
    entry.draft.notes = answer["description"].text(entry.draft.notes);
    if (answer["category_review_required"].isTrue()) {
        entry.categoryWarning = u"AI föreslog kategori \""_s + answer["category_suggestion"].text(u"okänd"_s)
            + u"\". Ingen ny kategori har skapats. Välj en befintlig svensk kategori eller ange en ny själv."_s;
    }
    return entry;
}

LotEntryDialog::LotEntryDialog(LotEntry& entry, const StockCatalog& catalog) : m_entry(entry)
{
    setSize(760);
    // A stray click beside the form must not cost what was typed, or a paid answer.
    setDismissible(false, true);
    setTitle(entry.fromAi ? u"Bekräfta AI-identifiering"_s : u"Lägg till komponent"_s);
    const View form = column().gap(12).of({
        lotField(entry.draft, &LotDraft::name).error(markedWhenBlank(entry.draft.name)).autofocus(),
        errorLine(entry.categoryWarning),
        properties(catalog.filterOptions().categories),
        placement(catalog.locations().all()),
        field(&LotDraft::notes),
        field(&LotDraft::estimatedNewPrice),
        field(&LotDraft::datasheetUrl),
        field(&LotDraft::purchaseUrl),
    });
    // Kept outside the scrolling part, so the reason stays in sight however far down the form has
    // been scrolled.
    const View refusal =
        padded({24, 8, 24, 0}, errorLine(&entry.refusal)).hiddenWhen([&entry] { return entry.refusal.isEmpty(); });
    setBody(column({scrollable(form).padding({24, 8}), refusal}).gap(0));
    setActions({cancelButton(), filledButton(u"Spara i lager"_s, Icon::Save, [this] { return submit(); })});
}

View LotEntryDialog::field(LotDraft::Field which)
{
    return lotField(m_entry.draft, which);
}

// The returned callback keeps a reference to `typed`, so the text must live in the entry, as the
// name and the quantity do; a temporary would dangle.
Text LotEntryDialog::markedWhenBlank(const QString& typed) const
{
    // Once a save has been refused, a required field that is blank says so beneath itself.
    return [&entry = m_entry, &typed] {
        return !entry.refusal.isEmpty() && isBlank(typed) ? u"Obligatoriskt"_s : QString();
    };
}

View LotEntryDialog::properties(const QStringList& usedCategories)
{
    LotDraft& draft = m_entry.draft;
    return grid(170).of({
        lotField(draft, &LotDraft::category).suggestions(categoryChoices(usedCategories)),
        field(&LotDraft::subtype),
        field(&LotDraft::valueNumber),
        lotField(draft, &LotDraft::valueUnit).suggestions(unitChoices()),
        field(&LotDraft::tolerancePercent),
        lotField(draft, &LotDraft::package, u"Kapsling / footprint"_s),
        lotField(draft, &LotDraft::mountingType).suggestions(mountingChoices()),
        field(&LotDraft::voltageRating),
        field(&LotDraft::powerRating),
        field(&LotDraft::dielectric),
        field(&LotDraft::polarity),
        field(&LotDraft::pinCount),
        field(&LotDraft::pitchMm),
        field(&LotDraft::gender),
        field(&LotDraft::manufacturer),
        field(&LotDraft::partNumber),
        textField(u"Antal *"_s, m_entry.quantity)
            .error([&entry = m_entry, blank = markedWhenBlank(m_entry.quantity)] {
                // A fault in the count itself is told at once; the mark for a blank field is the
                // fallback and waits for a refused save.
                return orElse(pieceCountRefusal(entry.quantity, 1), blank());
            })
            .selectsOnFocus(),
    });
}

View LotEntryDialog::placement(const QList<Location>& locations)
{
    return column().gap(4).of({
        locationPicker(u"Placering"_s, m_entry.draft.locationId, locations)
            .helper(u"Senast använda plats är förvald. Välj Oplacerad om plats saknas."_s),
        switchRow(u"Lås denna plats för fortsatt inventering"_s, m_entry.lockLocation)
            .subtitle(u"Nästa komponent börjar på samma lagerplats."_s),
    });
}

// Throws on the first check that fails and returns a lot only when all have passed. The refusals
// carry pointers to the texts at fault, which lie in the entry.
NewLot LotEntryDialog::checkedLot() const
{
    // Tested on the text before it is parsed: a number too long to parse would count as 0 below
    // and get the message about missing input instead.
    if (exceedsStockLimit(m_entry.quantity))
        throw RefusedInput(stockLimitMessage(), {&m_entry.quantity}, Error::Kind::General);
    // Text that is no number becomes 0 and is refused together with 0 and negative counts: "abc",
    // "0" and "-2" fail, "3" passes.
    const qint64 quantity = parseInteger(m_entry.quantity).value_or(0);
    if (isBlank(m_entry.draft.name) || quantity <= 0)
        throw RefusedInput(u"Namn och ett antal större än 0 måste fyllas i."_s,
            {&m_entry.draft.name, &m_entry.quantity}, Error::Kind::General);
    return {checkedFields(m_entry.draft), quantity, {}, m_entry.lockLocation};
}

Task<> LotEntryDialog::submit()
{
    // Cleared first, so an old reason does not linger during a new attempt. This also takes away
    // the marks at blank fields until the next refusal.
    m_entry.refusal.clear();
    try {
        const NewLot lot = checkedLot();
        // The question is asked only when no location is chosen. If the user declines, nothing is
        // finished and the form stays open with no refusal. What is handed over is the lot checked
        // before the question.
        if (lot.fields.locationId || co_await confirmUnplaced())
            finish(lot);
    } catch (const Error& error) {
        m_entry.refusal = Refusal::of(error);
    }
}

Task<bool> LotEntryDialog::confirmUnplaced()
{
    return ask(*this,
        {
            .title = u"Ingen lagerplats vald"_s,
            .message = u"Komponenten sparas då under Oplacerade. Du kan flytta den senare. Vill du fortsätta?"_s,
            .accept = u"Spara som Oplacerad"_s,
            .cancel = u"Välj plats"_s,
        });
}

} // namespace dizur
