/*
 * Keeps the rows of a list intake in step with an index of the stock by lot name. setStock() fills
 * the index without touching the rows, so call refreshDuplicates() after it if rows exist. Each
 * search replaces the row's duplicate and resets its mark and action, which are then chosen again
 * through markDuplicates() and applyDuplicateAction(). Rows are shared pointers, so a change to a
 * row shows in every list that holds it, such as that of selectedRows().
 */
#include "models/intake/intake_draft.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/stock/lot_choices.h"
#include "models/stock/lot_identity.h"

#include <QSet>

namespace dizur {

IntakeDraft::IntakeDraft(bool serverMode) : m_serverMode(serverMode), m_categories(categoryChoices()) {}

DraftRows IntakeDraft::selectedRows() const
{
    return filtered(m_rows, &ImportDraftRow::isSelected);
}

qsizetype IntakeDraft::count(bool (ImportDraftRow::*test)() const) const
{
    return std::ranges::count_if(m_rows, test);
}

Json IntakeDraft::snapshot() const
{
    // Excluded and saved rows are left out. The action is stored as its number, so reordering
    // DuplicateAction changes what a snapshot says.
    return mapped(selectedRows(), [](const DraftRow& row) {
        return Json::object(
            {{"draft_id", row->draftId}, {"fields", row->toMap()}, {"action", int(row->duplicateAction)},
                {"target", row->duplicate ? inventoryReuseSnapshot(*row->duplicate) : Json()},
                {"images", Json::arrayOf(row->images)}});
    });
}

void IntakeDraft::setRows(const JsonList& parsed)
{
    // Switched off first, so that the first row of a new list does not spread its category until
    // asked to.
    m_sharesCategory = false;
    m_rows = mapped(parsed.mid(0, maxRows), [this](const Json& map) {
        return std::make_shared<ImportDraftRow>(ImportDraftRow::fromMap(map, m_defaultLocation));
    });
    refreshDuplicates();
}

void IntakeDraft::remove(const DraftRows& rows)
{
    // Rows are compared by pointer: another row with the same content stays.
    m_rows = filtered(m_rows, [&](const DraftRow& row) { return !rows.contains(row); });
}

void IntakeDraft::clear()
{
    // Only rows and list photos go. The stock index, the categories, the default location and the
    // sharing of a category remain.
    m_rows = {};
    sourceImages.clear();
}

void IntakeDraft::includeAll(bool included)
{
    // A saved row is left out even when all are included, so it cannot be selected again.
    for (const DraftRow& row : rows())
        row->included = included && !row->savedLotId;
}

void IntakeDraft::setStock(const QList<StockLot>& lots)
{
    // Starting from the created categories keeps them on offer when the stock is loaded anew.
    QSet<QString> used(m_createdCategories.begin(), m_createdCategories.end());
    m_lotsByName.clear();
    for (const StockLot& lot : lots) {
        addToStock(lot);
        used.insert(lot.category());
    }
    QStringList names = used.values();
    // A QSet has no fixed order; sorting keeps the choices from changing places between loads.
    names.sort();
    m_categories = categoryChoices(names);
}

QList<StockLot> IntakeDraft::namesakesOf(const ImportDraftRow& row) const
{
    // The row's name is trimmed, but letter case must match the lot's name exactly.
    return m_lotsByName.value(trim(row.typed.name));
}

void IntakeDraft::refreshDuplicate(ImportDraftRow& row) const
{
    row.duplicate = findLikelyDuplicate(row.toMap(), namesakesOf(row));
    // An action chosen for the former duplicate must not carry over to the one just found.
    row.duplicateAction = DuplicateAction::SeparateComponent;
    row.duplicateMarked = false;
}

void IntakeDraft::refreshDuplicates()
{
    for (const DraftRow& row : rows())
        refreshDuplicate(*row);
}

bool IntakeDraft::allows(const ImportDraftRow& row, DuplicateAction action) const
{
    if (action == DuplicateAction::SeparateComponent)
        return true;
    if (!row.duplicate || !sameListInventoryIdentity(row.toMap(), *row.duplicate))
        return false;
    const StockLot& lot = *row.duplicate;
    // The new lot is attached to a component by its id, so the place is not compared, but local
    // mode cannot do this.
    if (action == DuplicateAction::NewLocation)
        return m_serverMode && lot["component_id"].isInt();
    // A lot may have a place as free text only; that is not the same as no place.
    const bool samePlace = lot.locationId() == row.typed.locationId && (lot.locationId() || lot.location().isEmpty());
    // A local lot has one picture, so the row's photos would be lost.
    return samePlace && (m_serverMode || row.images.isEmpty());
}

bool IntakeDraft::hasSameTarget(const ImportDraftRow& row) const
{
    return row.duplicate && sameListInventoryTarget(row.toMap(), *row.duplicate, namesakesOf(row))
        && allows(row, row.duplicateAction);
}

void IntakeDraft::markDuplicates(bool marked)
{
    // Also clears the mark of a row that is saved or has no duplicate, whatever `marked` says.
    for (const DraftRow& row : rows())
        row->duplicateMarked = marked && row->hasOpenDuplicate();
}

bool IntakeDraft::applyDuplicateAction(DuplicateAction action)
{
    // Marked rows that do not allow the action keep the one they had. If one of three allows it,
    // the result is still true.
    const DraftRows targets = filtered(m_rows,
        [&](const DraftRow& row) { return row->hasOpenDuplicate() && row->duplicateMarked && allows(*row, action); });
    for (const DraftRow& row : targets)
        row->duplicateAction = action;
    return !targets.isEmpty();
}

void IntakeDraft::chooseDefaultLocation(std::optional<Id> location)
{
    m_defaultLocation = location;
    for (const DraftRow& row : rows()) {
        if (row->typed.locationId)
            continue;
        row->typed.locationId = location;
        // The new location may differ from the duplicate's, so an earlier choice to add to its
        // balance no longer holds.
        refreshDuplicate(*row);
    }
}

QString IntakeDraft::addCategory(const QString& name)
{
    // With "Motstånd" on offer, "motstånd" comes back as "Motstånd", so no second spelling is
    // added.
    const QString canonical = asWrittenIn(name, m_categories);
    m_createdCategories.append(canonical);
    m_categories = distinctTexts(m_categories + m_createdCategories);
    return canonical;
}

void IntakeDraft::setCategory(ImportDraftRow& row, const QString& name)
{
    row.typed.category = name;
    refreshDuplicate(row);
    // Compared by address, so `row` must be the draft's own object, not a copy. value(0) gives a
    // null pointer when there are no rows, where first() would not be allowed.
    if (m_sharesCategory && &row == m_rows.value(0).get())
        spreadCategory();
}

void IntakeDraft::setSharesCategory(bool shares)
{
    m_sharesCategory = shares;
    if (shares)
        spreadCategory();
}

void IntakeDraft::spreadCategory()
{
    // With one row or none the loop is empty, so first() is never called on an empty list.
    for (const DraftRow& row : m_rows.mid(1)) {
        row->typed.category = trim(rows().first()->typed.category);
        refreshDuplicate(*row);
    }
}

} // namespace dizur
