/*
 * Lets the user add or edit an item in a form that differs between tools and supplies. The fields
 * write straight into `m_draft`, which a photo's answer may also fill. Saving validates that
 * draft, may ask whether a new tool should instead add to a similar one, stores the result, and
 * then sends the chosen photo. Only after that does the dialog finish as saved; an error along the
 * way is shown beneath the form and leaves the draft as it was.
 */
#include "screens/registers/register_edit_dialog.h"

#include "core/lists.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/category_dialog.h"
#include "widgets/stock/lot_form.h"

namespace dizur {
namespace {

enum class SimilarTool { Separate, Increase };

// An empty answer means that the question was closed without a choice, which `draftToSave()` takes
// as backing out.
Task<std::optional<SimilarTool>> askAboutSimilar(Surface& opener, const RegisterItem& tool)
{
    const QString place = tool.location().isEmpty() ? QString() : u" på "_s + tool.location();
    return choose<SimilarTool>(opener, u"Liknande verktyg finns redan"_s,
        {{SimilarTool::Separate, u"Skapa separat"_s}, {SimilarTool::Increase, u"Öka befintligt antal"_s}},
        ChoiceStyle::Buttons,
        tool.name() + u" finns redan med "_s + intText(truncateToInteger(tool.quantity())) + u" st"_s + place
            + u".\n\nVill du öka antalet på den posten eller skapa en separat post?"_s);
}

} // namespace

// Members are initialized in the order the class declares them, so `m_draft` must stay declared
// before the two category fields that copy from it.
RegisterEditDialog::RegisterEditDialog(RegisterModel& model, const std::optional<RegisterItem>& item)
    : m_model(model),
      m_draft(item ? RegisterDraft::of(model.kind(), *item) : RegisterDraft{.kind = model.kind()}),
      m_lastCategory(m_draft.category),
      m_categoryAtOpen(m_draft.category)
{
    setSize(620);
    setDismissible(false, true);
    setTitle((item ? u"Redigera "_s : u"Lägg till "_s) + model.texts().noun);
    // Offered only for a material that already exists, so whoever receives `ImageWanted` has an
    // item to add the picture to.
    const View changeImage = outlinedButton(u"Lägg till / byt huvudbild"_s, Icon::AddAPhoto, [this] {
        // The picture is added on its own, so what was changed in the form would not be saved.
        return finishLeavingInput(RegisterEdit::ImageWanted);
    });
    // The whole form is locked while saving, so the fields cannot drift from what is being stored.
    const View form = column().gap(12).disabledWhen(m_saving).of({
        make<WorkshopItemPhotoAssistant>(
            model.settings(), model.kind(), &m_photo, [this](const Json& answer) { fillFrom(answer); }),
        textField(u"Namn"_s, m_draft.name).error(refusalBeneath(m_draft.name)).autofocus(),
        model.holdsTools() ? toolFields() : supplyFields(),
        locationPicker(u"Placering"_s, m_draft.locationId, &model.locations(), item ? item->location() : QString()),
        onlyIf(!model.holdsTools(), textField(u"Inköpslänk (valfritt)"_s, m_draft.purchaseUrl)),
        textArea(u"Anteckningar"_s, m_draft.notes, 2, 5),
        onlyIf(item && model.kind() == RegisterKind::Material, changeImage),
    });
    setBody(column().gap(0).of({
        scrollable(form).padding({24, 8}),
        padded({24, 8, 24, 0}, errorLine(&m_error)).hiddenWhen([this] { return m_error.isEmpty(); }),
    }));
    setActions({
        view(cancelButton()).disabledWhen(m_saving),
        filledButton(u"Spara"_s, [this] { return save(); }).busyWhile(m_saving),
    });
}

View RegisterEditDialog::toolFields()
{
    return column().gap(12).of({
        row({categoryMenu(),
            textField(m_model.texts().quantityLabel, m_draft.quantity)
                .error(refusalBeneath(
                    m_draft.quantity, &RegisterDraft::hasValidQuantity, u"Skriv ett heltal, 0 eller mer."_s))
                .width(140)}),
        row({textField(u"Tillverkare"_s, m_draft.manufacturer), textField(u"Modell"_s, m_draft.model)}),
    });
}

View RegisterEditDialog::supplyFields()
{
    const RegisterTexts& texts = m_model.texts();
    // Evaluated anew as the switch turns, so the subtitle follows `alertEnabled`. `texts` is a
    // reference to the model's texts and not a local copy.
    const auto alertLine = [this, &texts] {
        return m_draft.alertEnabled ? u"Varna när saldot når eller understiger larmnivån."_s : texts.alertOff;
    };
    return column().gap(12).of({
        m_model.kind() == RegisterKind::Consumable ? freeCategoryField() : categoryMenu(),
        row({textField(texts.quantityLabel, m_draft.quantity)
                 .error(refusalBeneath(
                     m_draft.quantity, &RegisterDraft::hasValidQuantity, invalidNumberMessage(texts.quantityLabel))),
            textField(u"Enhet"_s, m_draft.unit).hint(texts.unitHint).error(refusalBeneath(m_draft.unit))}),
        switchRow(u"Larm för lågt saldo"_s, m_draft.alertEnabled).subtitle(alertLine),
        textField(u"Larmnivå"_s, m_draft.alertLevel)
            .helper(u"Larm när saldot är lika med eller lägre än denna nivå."_s)
            .error(refusalBeneath(
                m_draft.alertLevel, &RegisterDraft::hasValidAlertLevel, invalidNumberMessage(u"Larmnivå")))
            .visibleWhen(&m_draft.alertEnabled),
    });
}

// The returned function keeps a reference to `typed`, so pass a field of `m_draft` and never a
// temporary. Blank text is judged first and stays silent until "Spara" has been pressed; text that
// is there but invalid is refused at once. Without `valid` only blankness counts, as for the name.
Text RegisterEditDialog::refusalBeneath(const QString& typed, bool (RegisterDraft::*valid)() const, QString refusal)
{
    return [this, &typed, valid, refusal] {
        if (isBlank(typed))
            return m_pressedSave ? u"Obligatoriskt"_s : QString();
        return valid && !(m_draft.*valid)() ? refusal : QString();
    };
}

View RegisterEditDialog::freeCategoryField()
{
    QList<MenuItem> items = mapped(m_model.list().categories(),
        [this](const QString& category) { return MenuItem{category, [this, category] { chooseCategory(category); }}; });
    items.append(
        {.label = u"Annan… / Skapa kategori"_s, .action = [this] { return createCategory(); }, .startsGroup = true});
    // Typing counts as choosing here, just like picking from the menu, so a later photo answer
    // does not overwrite the category.
    return textField(u"Kategori (fritt val)"_s, m_draft.category)
        .onChange([this] { chooseCategory(m_draft.category); })
        .helper(u"AI föreslår bara. Skriv egen kategori eller välj med pilen."_s)
        .suffix(menuButton(Icon::ArrowDropDown, u"Välj kategori"_s, items).dense());
}

View RegisterEditDialog::categoryMenu()
{
    const QString other = u"Annan…"_s;
    // Text that matches no known category goes to the draft alone and leaves `m_lastCategory` as
    // it was. If "Borr" was chosen, "Bo" typed and then "Annan…" picked and cancelled, the field
    // returns to "Borr". The text "Annan…" itself never becomes the category.
    const auto enter = [this, other](const QString& text) {
        if (text == other)
            run(createCategory());
        else if (m_model.list().categories().contains(text))
            chooseCategory(text);
        else
            m_draft.category = text;
    };
    return textField(u"Kategori"_s, bound([this] { return m_draft.category; }, enter))
        .hint(u"Välj befintlig kategori"_s)
        .suggestions(m_model.list().categories() + QStringList{other});
}

void RegisterEditDialog::chooseCategory(const QString& category)
{
    // `category` may be a reference to `m_draft.category` itself, when the free field calls this.
    // The assignment then changes nothing in the draft and only records the choice.
    m_lastCategory = m_draft.category = category;
    m_userChoseCategory = true;
}

Task<> RegisterEditDialog::createCategory()
{
    // Backing out restores the last chosen category, since the field may hold half-typed text by
    // then.
    if (const auto name = co_await askCategoryName(*this, u"Ny kategori"_s, u"Skriv namnet på den nya kategorin"_s))
        chooseCategory(*name);
    else
        m_draft.category = m_lastCategory;
}

// Takes over what the photo's answer contains and keeps the typed text where the answer is empty.
// Quantity, location, alarm and purchase link are not touched.
void RegisterEditDialog::fillFrom(const Json& answer)
{
    const RegisterItem proposed(answer);
    m_draft.name = orElse(proposed.name(), m_draft.name);
    m_draft.manufacturer = orElse(proposed.manufacturer(), m_draft.manufacturer);
    m_draft.model = orElse(proposed.model(), m_draft.model);
    m_draft.unit = orElse(proposed.unit(), m_draft.unit);
    m_draft.notes = orElse(proposed.notes(), m_draft.notes);
    // Only in the consumables, where the category is free, does the user's own choice stand
    // against the proposal. A proposal does not set `m_userChoseCategory`, so a later photo can
    // replace it.
    const bool keepsChoice = m_userChoseCategory && m_model.kind() == RegisterKind::Consumable;
    if (!keepsChoice && !proposed.category().isEmpty())
        m_lastCategory = m_draft.category = m_model.list().resolvedCategory(proposed.category());
}

Task<> RegisterEditDialog::save()
{
    m_error.clear();
    try {
        // Set before the validation, so that a refused save also makes the blank fields speak up.
        m_pressedSave = true;
        // The alarm level is hidden while its switch is off, so a refusal about it is about the switch too.
        checkInput({&m_draft.name, &m_draft.quantity, &m_draft.unit, &m_draft.alertEnabled, &m_draft.alertLevel},
            [this] { m_draft.validate(); });
        // May wait for the user's answer. Without a draft the save ends quietly, and the dialog
        // stays open with its input.
        const auto draft = co_await draftToSave();
        if (!draft)
            co_return;
        // Held until the `try` block is left, by success or error. Meanwhile the form and buttons
        // are locked and `mayClose()` refuses.
        const auto saving = m_saving.hold();
        const auto store = [&] { return m_model.store().save(*draft); };
        const Reload reload = [this] { return m_model.load(); };
        // A draft of a stored item is written as a change. A new one goes through `m_creating`, a
        // member, so that its state lasts from one press of "Spara" to the next.
        const RegisterItem saved = draft->stored ? co_await UnclearWrite::once(store, reload, UnclearWrite::changed)
                                                 : co_await m_creating.attempt(store, reload);
        // The id from the store's answer comes first, then that of the item the draft was made
        // from. With neither, no photo is sent.
        co_await uploadPhoto(saved.optId() ? saved.optId() : draft->stored.value_or(RegisterItem()).optId());
        finish(RegisterEdit::Saved);
    } catch (const Error& error) {
        m_error = Refusal::of(error);
    }
}

Task<std::optional<RegisterDraft>> RegisterEditDialog::draftToSave()
{
    // Only a tool that is not stored yet can be merged with another; edits and supplies go on
    // without a question.
    const bool isNewTool = m_model.holdsTools() && !m_draft.stored;
    const auto similar = isNewTool ? m_model.list().similarTool(m_draft.name, m_draft.model) : std::nullopt;
    // An identification that ends during the question must not change what the question was about.
    const RegisterDraft entered = m_draft;
    if (!similar)
        co_return entered;
    const auto answer = co_await askAboutSimilar(*this, *similar);
    // "Skapa separat" stores what was entered, and no answer stores nothing. Only "Öka befintligt
    // antal" goes on below.
    if (answer != SimilarTool::Increase)
        co_return answer ? std::optional(entered) : std::nullopt;
    // Starts from the existing tool, so of what was typed only the quantity is used; the new name,
    // notes and other fields are dropped.
    RegisterDraft increased = RegisterDraft::of(RegisterKind::Tool, *similar);
    // What is added counts on the tool as stored when it is sent, not as the question showed it.
    increased.addedQuantity = truncateToInteger(parseDecimal(entered.quantity).value_or(0));
    // With 3 stored and "2" typed, `addedQuantity` is 2 and the quantity reads "5".
    increased.quantity = intText(truncateToInteger(similar->quantity()) + *increased.addedQuantity);
    co_return increased;
}

/// The item is stored by now, so a failure must not keep the dialog open for a second save.
Task<> RegisterEditDialog::uploadPhoto(std::optional<Id> item)
{
    // A photo needs server mode, a chosen file and an item to belong to; if one is lacking, the
    // save still counts as done.
    if (!m_model.settings().isServer() || !m_photo.path || !item)
        co_return;
    const auto upload = [this, id = *item](const QString& photo) { return m_model.store().addImage(id, photo); };
    const auto failure =
        co_await failureOf(sendPicturesOf(u"Posten"_s, {*m_photo.path}, upload, [this] { return m_model.load(); }));
    if (failure)
        showMessage(failure->message());
}

} // namespace dizur
