/*
 * Supplies the entries of a lot's form and the step from typed draft to fields that can be saved.
 * lotField() writes straight into the caller's draft, which checkedFields() later reads.
 */
#include "widgets/stock/lot_form.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/stock/identity_fields.h"

namespace dizur {

namespace {

using LocationOptions = QList<Option<std::optional<Id>>>;

LocationOptions locationOptions(QList<Location> locations, std::optional<Id> chosen, const QString& missingLabel)
{
    LocationOptions options{{std::nullopt, u"Oplacerad"_s}};
    // A chosen id that is not in the list gets an option of its own: 7 without a missingLabel
    // shows as "Plats 7".
    if (chosen && std::ranges::find(locations, chosen, &Location::optId) == locations.end())
        options.append({chosen, orElse(missingLabel, u"Plats "_s + intText(*chosen))});
    // Sorts this function's own copy, so the caller's list keeps its order.
    sortBy(locations, &Location::path);
    for (const Location& location : std::as_const(locations)) {
        // A location without an id is left out, since an empty key already means "Oplacerad".
        if (const auto id = location.optId())
            options.append({id, location.label()});
    }
    return options;
}

} // namespace

TextFieldView lotField(LotDraft& draft, LotDraft::Field field, const QString& label)
{
    const QString name = orElse(label, LotDraft::label(field));
    if (field == &LotDraft::notes)
        return textArea(name, draft.notes, 2, 4);
    // The check refers to the draft, which must therefore outlive the field.
    return textField(name, draft.*field).error([&draft, field, name] {
        return draft.isMistyped(field) ? invalidNumberMessage(name) : QString();
    });
}

LotFields checkedFields(const LotDraft& draft)
{
    const std::optional<LotDraft::Field> mistyped = draft.firstMistyped();
    LotFields fields;
    // Points at the text of the first mistyped field, or at nothing when there is none.
    checkInput({mistyped ? &(draft.**mistyped) : nullptr}, [&] { fields = draft.fields(); });
    return fields;
}

FieldView locationPicker(const QString& label, Bound<std::optional<Id>> chosen, Value<QList<Location>> locations,
    const QString& missingLabel)
{
    using Key = std::pair<QList<Location>, std::optional<Id>>;
    return dropdown(label, chosen, [=, memo = Memo<Key, LocationOptions>()] {
        // The chosen id belongs to the key because it can add an option; while both parts stay
        // equal, the sorted options are reused.
        const Key key(locations(), chosen.get());
        return memo.get(key, [&] { return locationOptions(key.first, key.second, missingLabel); });
    });
}

} // namespace dizur
