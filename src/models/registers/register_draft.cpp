/*
 * Carries a register item between its stored values and the texts typed in the form. `of` fills a
 * draft, validate judges it, and toolFields or supplyFields turn a valid one into values to save.
 * The draft keeps the item it was filled from, which serves both to recognise untouched amounts
 * and, in rebasedOn, to tell edits from what was merely shown.
 */
#include "models/registers/register_draft.h"

#include "core/edits.h"
#include "core/text.h"

namespace dizur {
namespace {

/// The form shows a rounded number. Left untouched, it stands for the stored one.
std::optional<double> amountOf(
    const QString& typed, const std::optional<RegisterItem>& stored, double (RegisterItem::*read)() const)
{
    // A stored 0.3333 is shown with two decimals; if the text is unchanged, 0.3333 is returned and
    // not 0.33. The comparison only works while the form is filled by the same amountText.
    if (stored && typed == amountText(std::invoke(read, *stored)))
        return std::invoke(read, *stored);
    return parseDecimal(typed);
}

std::optional<double> quantityOf(const RegisterDraft& draft)
{
    return amountOf(draft.quantity, draft.stored, &RegisterItem::quantity);
}

std::optional<double> alertLevelOf(const RegisterDraft& draft)
{
    return amountOf(draft.alertLevel, draft.stored, &RegisterItem::reorderLevel);
}

// With AsText the result always holds a text, even an empty one.
std::optional<QString> storedText(const QString& typed, RegisterDraft::Empty empty)
{
    return empty == RegisterDraft::Empty::AsText ? trim(typed) : nonBlank(typed);
}

} // namespace

QString amountText(double amount)
{
    return trimmedText(amount, 2);
}

// A tool's quantity is cut to a whole number, because hasValidQuantity and toolFields read it back
// with parseInteger. A location id of 0 is treated as no location.
RegisterDraft RegisterDraft::of(RegisterKind kind, const RegisterItem& item)
{
    return {
        .kind = kind,
        .stored = item,
        .name = item.name(),
        .category = item.category(),
        .manufacturer = item.manufacturer(),
        .model = item.model(),
        .quantity =
            kind == RegisterKind::Tool ? intText(truncateToInteger(item.quantity())) : amountText(item.quantity()),
        .unit = orElse(item.unit(), u"st"_s),
        .alertEnabled = item.alertEnabled(),
        .alertLevel = amountText(item.reorderLevel()),
        .locationId = item.locationId() == 0 ? std::nullopt : item.locationId(),
        .purchaseUrl = item.purchaseUrl(),
        .notes = item.notes(),
    };
}

void RegisterDraft::validate() const
{
    // A tool's unit and alert level are not judged, as ToolFields has no place for them.
    if (kind == RegisterKind::Tool) {
        if (isBlank(name) || !hasValidQuantity())
            throw Error::format(u"Ange namn och ett giltigt antal."_s);
    } else if (isBlank(name) || isBlank(unit) || !hasValidQuantity() || !hasValidAlertLevel()) {
        throw Error::format(u"Kontrollera namn, mängd, enhet och larmnivå."_s);
    }
}

bool RegisterDraft::hasValidQuantity() const
{
    // The -1 makes a text that cannot be parsed fail the same test as a negative number, while 0
    // passes.
    if (kind == RegisterKind::Tool)
        return parseInteger(quantity).value_or(-1) >= 0;
    return quantityOf(*this).value_or(-1) >= 0;
}

bool RegisterDraft::hasValidAlertLevel() const
{
    // With the alert off, even a level that cannot be parsed passes; supplyFields then saves 0 for
    // it.
    return !alertEnabled || alertLevelOf(*this).value_or(-1) >= 0;
}

ToolFields RegisterDraft::toolFields(Empty empty) const
{
    return {
        .name = trim(name),
        .category = storedText(category, empty),
        .manufacturer = storedText(manufacturer, empty),
        .model = storedText(model, empty),
        .quantity = parseInteger(quantity).value_or(0),
        .locationId = locationId,
        .notes = storedText(notes, empty),
    };
}

// Amounts go through quantityOf and alertLevelOf, not straight to the parser, so that untouched
// ones keep their stored decimals.
SupplyFields RegisterDraft::supplyFields(Empty empty) const
{
    return {
        .name = trim(name),
        .category = storedText(category, empty),
        .quantity = quantityOf(*this).value_or(0),
        .unit = trim(unit),
        .reorderLevel = alertLevelOf(*this).value_or(0),
        .stockAlertEnabled = alertEnabled,
        .locationId = locationId,
        .notes = storedText(notes, empty),
        .purchaseUrl = storedText(purchaseUrl, empty),
    };
}

RegisterDraft RegisterDraft::rebasedOn(const RegisterItem& current) const
{
    // A new item has no stored version to compare with, so the draft stands as typed.
    if (!stored)
        return *this;
    // Rebuilt through `of`, so that the typed texts are compared with exactly what the form was
    // filled with. `rebased` holds `current` as its stored item, and later amounts are matched
    // against that one.
    const RegisterDraft shown = of(kind, *stored);
    RegisterDraft rebased = of(kind, current);
    keepEdited(rebased.name, name, shown.name);
    keepEdited(rebased.category, category, shown.category);
    keepEdited(rebased.manufacturer, manufacturer, shown.manufacturer);
    keepEdited(rebased.model, model, shown.model);
    keepEdited(rebased.quantity, quantity, shown.quantity);
    keepEdited(rebased.unit, unit, shown.unit);
    keepEdited(rebased.alertEnabled, alertEnabled, shown.alertEnabled);
    keepEdited(rebased.alertLevel, alertLevel, shown.alertLevel);
    keepEdited(rebased.locationId, locationId, shown.locationId);
    keepEdited(rebased.purchaseUrl, purchaseUrl, shown.purchaseUrl);
    keepEdited(rebased.notes, notes, shown.notes);
    // Must follow the fields above, since it replaces the quantity they chose. If 2 were added to
    // a tool stored as 3 and the stored number is now 5, the result is 7, so neither change is
    // lost.
    if (addedQuantity)
        rebased.quantity = intText(truncateToInteger(current.quantity()) + *addedQuantity);
    return rebased;
}

} // namespace dizur
