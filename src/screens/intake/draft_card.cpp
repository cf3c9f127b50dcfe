/*
 * Builds the card for one row of a list intake: a form while the row has no saved lot id, and a
 * receipt once it has one. Small builders each make one part of the form and keep copies of a
 * `Card`, which pairs the row with references to the screen's draft, locations and busy flag.
 * Edits go straight into the row, and those that bear on its identity then ask the draft to
 * refresh the row's duplicate, which decides whether the duplicate box is shown. Work that waits
 * for a dialog runs as a task on the screen, not on the card.
 */
#include "screens/intake/draft_card.h"

#include "core/text.h"
#include "models/stock/lot_choices.h"
#include "screens/intake/intake_photos.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/category_dialog.h"
#include "widgets/stock/lot_form.h"

namespace dizur {
namespace {

// Stands among the category options for "make a new one". `chooseCategory` compares the choice
// with it, so it must never be stored as a row's category.
const QString newCategory = u"__new_category__"_s;

/// The views and actions of one card. It is copied into their functions, so a task goes on when the card has
/// scrolled out of sight.
struct Card : DraftCardContext {
    // A handle to the row: copies of the card all read and edit the same row.
    DraftRow item;
    // Counted from zero when the card is built. Index 0 gives the fallback name "Rad 1", holds the
    // box for sharing a category and keeps its category picker open.
    qsizetype index;

    // Captures a copy of the card instead of `this`, because the action is stored in a view and
    // runs long after the builder's own card is gone.
    Action identityChanged() const
    {
        return [*this] { draft.refreshDuplicate(*item); };
    }

    // `which` points at a member of `LotDraft`, so one function serves the text fields of both
    // field groups, and an edit in any of them refreshes the duplicate.
    TextFieldView field(LotDraft::Field which, const QString& label = {}) const
    {
        return lotField(item->typed, which, label).onChange(identityChanged());
    }
};

// Both parameters are taken by value because the coroutine goes on after its caller has returned;
// a reference to the card could dangle after the first wait.
Task<> chooseCategory(Card card, QString choice)
{
    if (choice == newCategory) {
        const auto name = co_await askCategoryName(card.screen, u"Skapa ny kategori"_s, u"T.ex. Optokopplare"_s);
        // Leaving the dialog without a name changes nothing, so the row keeps the category it had.
        if (!name)
            co_return;
        choice = card.draft.addCategory(*name);
    }
    card.draft.setCategory(*card.item, choice);
}

Task<> addReferencePhoto(Card card)
{
    const auto path = co_await pickIntakePhoto(card.screen);
    // The flag is read after the wait, since a save or a reading may have begun while the picker
    // was open. The chosen photo is then dropped rather than added to a row that must not change.
    if (!path || card.busy)
        co_return;
    card.item->images.append(*path);
    card.draft.refreshDuplicate(*card.item);
}

View headLine(const Card& card)
{
    const DraftRow item = card.item;
    // Worked out again when the view asks, so the heading follows the name field; a name of
    // nothing but spaces gives "Rad 3" for index 2.
    const auto name = [card] { return orElse(trim(card.item->typed.name), u"Rad "_s + intText(card.index + 1)); };
    // Rounds to the nearest whole percent: 0.876 becomes 87.6, then 88.1 with the half added, and
    // the floor is 88. A missing confidence counts as 0 here only so that the sum can be done; the
    // badge is then left out.
    const qint64 percent = truncateToInteger(std::floor(item->confidence.value_or(0) * 100 + 0.5));
    const auto toggleIcon = [item] { return item->expanded ? Icon::ExpandLess : Icon::ExpandMore; };
    const auto toggleName = [item] { return item->expanded ? u"Visa mindre"_s : u"Visa fler uppgifter"_s; };
    return row({
        checkMark(u"Spara raden"_s, item->included),
        column({text(name).size(15).bold().lines(2), caption([item] { return item->summary(); }).lines(1)})
            .gap(2)
            .grow(),
        icon(Icon::ContentCopy).size(20).color(Tone::Warning).tooltip(u"Möjlig dubblett hittad"_s).visibleWhen([item] {
            return item->duplicate.has_value();
        }),
        onlyIf(item->confidence.has_value(),
            badge(intText(percent) + u" % AI"_s, item->isUncertain() ? Tone::WarningContainer : Tone::SurfaceHighest)),
        iconButton(toggleIcon, toggleName, [item] { item->expanded = !item->expanded; }).dense(),
        iconButton(Icon::DeleteOutline, u"Ta bort raden"_s, [card] { card.draft.remove({card.item}); }).dense(),
    });
}

View quantityField(const DraftRow& item)
{
    // The field is bound to the text as typed, not to the number, so a half-written or wrong entry
    // isn't replaced under the user's hands.
    const auto typed =
        bound([item] { return item->quantityText; }, [item](const QString& now) { item->typeQuantity(now); });
    // A text that is no quantity stays as typed, marked, and keeps the row from being saved; an emptied field shows
    // the quantity again, so that what stands there is what will be saved.
    const auto refill = [item] {
        if (isBlank(item->quantityText))
            item->typeQuantity(intText(item->quantity));
    };
    return textField(u"Antal"_s, typed).error([item] { return item->quantityRefusal(); }).onLeave(refill).width(110);
}

View categoryPicker(const Card& card)
{
    using Key = std::pair<QString, QStringList>;
    // The memo is keyed on both the row's category and the draft's list, as a change in either can
    // alter the result. Otherwise the lookup isn't repeated each time the view asks.
    const auto shown = [card, memo = Memo<Key, QString>()] {
        const QString& category = card.item->typed.category;
        return memo.get(
            {category, card.draft.categories()}, [&] { return asWrittenIn(category, card.draft.categories()); });
    };
    const auto options = [card, memo = Memo<Key, QList<Option<QString>>>()] {
        const QString& category = card.item->typed.category;
        return memo.get({category, card.draft.categories()}, [&] {
            // The row's own category is added so that the value shown is among the options even
            // when the draft's list lacks it. `distinctTexts` drops the repeat when it is there
            // already.
            const QStringList names =
                card.draft.categories() + QStringList{asWrittenIn(category, card.draft.categories())};
            return textOptions(distinctTexts(names)) << Option<QString>{newCategory, u"Annan…"_s, Icon::Add};
        });
    };
    const auto choose = [card](const QString& choice) { card.screen.run(chooseCategory(card, choice)); };
    // While the category is shared, it can be chosen only on the first card; those from index 1 on
    // are locked.
    return dropdown(u"Kategori"_s, bound(shown, choose), options).disabledWhen([card] {
        return card.index > 0 && card.draft.sharesCategory();
    });
}

View sharedCategoryBox(IntakeDraft& draft)
{
    const auto shares =
        bound([&draft] { return draft.sharesCategory(); }, [&draft](bool on) { draft.setSharesCategory(on); });
    // With a single row there is nothing to share with, so the box appears from two rows on.
    return checkbox(u"Gör samma för samtliga i listan"_s, shares).dense().visibleWhen([&draft] {
        return draft.rows().size() > 1;
    });
}

View placePicker(const Card& card)
{
    // No value means that the row has no place. A new place refreshes the duplicate just as an
    // edited text does.
    const auto choose = [card](std::optional<Id> location) {
        card.item->typed.locationId = location;
        card.draft.refreshDuplicate(*card.item);
    };
    // `card.locations` is a reference, so this is the address of the screen's own list and stays
    // valid when this card is gone.
    return locationPicker(
        u"Placering"_s, bound([card] { return card.item->typed.locationId; }, choose), &card.locations);
}

View mainFields(const Card& card)
{
    return column({
        row()
            .alignItems(Qt::AlignTop)
            .of({
                card.field(&LotDraft::name, u"Namn"_s),
                quantityField(card.item),
                column({categoryPicker(card), card.index == 0 ? sharedCategoryBox(card.draft) : View()}).gap(0).grow(),
            }),
        row()
            .alignItems(Qt::AlignTop)
            .of({
                card.field(&LotDraft::subtype).grow(3),
                card.field(&LotDraft::valueNumber).grow(2),
                card.field(&LotDraft::valueUnit).grow(2),
                view(placePicker(card)).grow(5),
            }),
    });
}

View furtherFields(const Card& card)
{
    // Built even when there is no raw text; `onlyIf` below then leaves it out.
    const View source = column({caption(u"Källrad"_s), text(card.item->rawText).size(12).selectable()}).gap(2);
    return column({
        divider(),
        grid(185)
            .alignItems(Qt::AlignTop)
            .of({
                card.field(&LotDraft::package),
                card.field(&LotDraft::mountingType),
                card.field(&LotDraft::manufacturer),
                card.field(&LotDraft::partNumber),
                card.field(&LotDraft::tolerancePercent),
                card.field(&LotDraft::voltageRating),
                card.field(&LotDraft::powerRating),
                card.field(&LotDraft::dielectric),
                card.field(&LotDraft::polarity, u"Polaritet"_s),
                card.field(&LotDraft::pinCount, u"Antal ben"_s),
                card.field(&LotDraft::pitchMm, u"Delning mm"_s),
                card.field(&LotDraft::gender, u"Kontaktvariant"_s),
            }),
        textArea(LotDraft::label(&LotDraft::notes), card.item->typed.notes, 1, 4).onChange(card.identityChanged()),
        onlyIf(!card.item->rawText.isEmpty(), source),
    });
}

View referencePhotos(const Card& card)
{
    // Refers to the list inside the row, and the label, the chips and the enabling test below all
    // read it live. The row must therefore live as long as these views.
    const QStringList& images = card.item->images;
    const auto remove = [card](qsizetype position) {
        card.item->images.removeAt(position);
        card.draft.refreshDuplicate(*card.item);
    };
    const qsizetype limit = card.draft.referencePhotoLimit();
    return row({
        textButton(countedLabel(u"Referensbild"_s, images, limit), Icon::AddAPhoto,
            [card] { card.screen.run(addReferencePhoto(card)); })
            .dense()
            .enabledWhen([&images, limit] { return images.size() < limit; }),
        photoChips(images, remove).grow(),
    });
}

View duplicateBox(const Card& card, const StockLot& lot)
{
    const auto allowed = [card] {
        QList<Option<DuplicateAction>> options{
            {DuplicateAction::AddBalance, u"Lägg till saldo på befintlig plats"_s},
            {DuplicateAction::NewLocation, u"Samma komponent – ny lagerplats"_s},
            {DuplicateAction::SeparateComponent, u"Skapa separat komponent"_s},
        };
        // The draft decides which actions suit this row. They are filtered anew at each call, as
        // edits to the row can change the answer.
        options.removeIf([&](const auto& option) { return !card.draft.allows(*card.item, option.value); });
        return options;
    };
    const auto choose = [card](DuplicateAction action) {
        // Asked again on choosing, since the row may have changed after the options were listed.
        // An action no longer allowed is ignored and the former one stays.
        if (card.draft.allows(*card.item, action))
            card.item->duplicateAction = action;
    };
    // Fixed when the box is built, with fallbacks for gaps: a lot with no place and no quantity
    // ends in "Oplacerad · saldo 0 st". `openCard` rebuilds the box when the duplicate changes.
    const QString description = lot.name() + u" · "_s + orElse(lot.location(), u"Oplacerad"_s) + u" · saldo "_s
        + lot["quantity"].text(u"0"_s) + u" st"_s;
    const View found = row({
        checkMark(u"Markera dubbletten"_s, card.item->duplicateMarked),
        icon(Icon::ContentCopy).size(20).color(Tone::Warning),
        column({text(u"Möjlig identisk komponent – separat som standard"_s).bold(), caption(description)})
            .gap(2)
            .grow(),
    });
    const View choice =
        dropdown(u"Åtgärd för denna dubblett"_s, bound([card] { return card.item->duplicateAction; }, choose), allowed);
    return panel(column({found, choice})).border(Color(Tone::Warning).withOpacity(0.6)).radius(10).padding(12);
}

View openCard(const Card& shown)
{
    // Without a duplicate an empty view takes the box's place.
    const auto duplicate = [shown](
                               const std::optional<StockLot>& lot) { return lot ? duplicateBox(shown, *lot) : View(); };
    return card()
        .padding(12)
        .disabledWhen(shown.busy)
        .of(column({
            headLine(shown),
            mainFields(shown),
            when(&shown.item->expanded, [shown] { return furtherFields(shown); }),
            referencePhotos(shown),
            rebuildOn([shown] { return shown.item->duplicate; }, duplicate),
        }));
}

View savedCard(const ImportDraftRow& item)
{
    // `draftCard` comes here only when the lot id is set, so the fallback 0 isn't shown in
    // practice.
    return listRow(item.typed.name)
        .leading(icon(Icon::CheckCircle).color(Tone::Success))
        .subtitle(u"Lagersparning bekräftad för post "_s + intText(item.savedLotId.value_or(0))
            + u". Kontrollera eventuella bilagor om sparningen avbröts."_s)
        .asCard();
}

} // namespace

View draftCard(const DraftCardContext& context, const DraftRow& row, qsizetype index)
{
    const Card card{context, row, index};
    // The condition is watched, so the form gives way to the receipt as soon as a save sets the
    // lot id. Both builders hold copies, since they may run after this function has returned.
    return when([row] { return row->savedLotId.has_value(); }, [row] { return savedCard(*row); },
        [card] { return openCard(card); });
}

} // namespace dizur
