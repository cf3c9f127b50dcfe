#pragma once

#include "models/stock/lot_draft.h"
#include "screens/stock/stock_model.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// All that the form for a new lot holds.
struct LotEntry {
    LotDraft draft;
    QString quantity = u"1"_s;
    bool lockLocation = false;
    bool fromAi = false;
    /// Set when the AI proposed a category that the workshop lacks.
    QString categoryWarning;
    /// Why it was not saved. The form shows it, since a snack bar would cover its buttons.
    Refusal refusal;
    /// The form comes back with what was typed before its save failed.
    bool cameBack = false;
    /// Taken or chosen before the form opened, to be saved with the lot.
    QStringList photos;

    /// Filled from the AI's answer, if there is one.
    static LotEntry startingFrom(const std::optional<Json>& suggestion);
};

/// The form for a new lot, which is also the review of an AI identification. It edits `entry` in place, and answers
/// only with a lot that has passed its checks.
class LotEntryDialog : public DialogOf<NewLot> {
public:
    LotEntryDialog(LotEntry& entry, const StockCatalog& catalog);

    /// The photos count as much as what was typed: they, and an identification made from them, go with the form.
    bool hasUnsavedInput() const override
    {
        return m_entry.cameBack || !m_entry.photos.isEmpty() || Dialog::hasUnsavedInput();
    }

private:
    View field(LotDraft::Field which);
    Text markedWhenBlank(const QString& typed) const;
    View properties(const QStringList& usedCategories);
    View placement(const QList<Location>& locations);
    NewLot checkedLot() const;
    Task<> submit();
    Task<bool> confirmUnplaced();

    LotEntry& m_entry;
};

} // namespace dizur
