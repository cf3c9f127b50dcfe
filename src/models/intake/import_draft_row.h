#pragma once

#include "models/stock/lot_draft.h"
#include "models/stock/stock_lot.h"

namespace dizur {

/// What a save does about a lot in stock that is the same component as a row.
enum class DuplicateAction { AddBalance, NewLocation, SeparateComponent };

/// One row of a list intake, while the user reviews it.
struct ImportDraftRow {
    static constexpr qsizetype maxImages = 6;

    /// From a row that the server's AI or the local parser has read.
    static ImportDraftRow fromMap(const Json& parsed, std::optional<Id> defaultLocation);
    /// The 20 keys that the duplicate search compares and the save sends. A mistyped number is null.
    Json toMap() const;

    /// "Motstånd · 10 Ω · 20 st"
    QString summary() const;
    /// Whether it has a name, a quantity that a lot can hold, and no number field whose text cannot be read.
    bool isValid() const;
    /// What the quantity field says beneath a text that is no whole number from 1 to what a lot can hold.
    QString quantityRefusal() const;
    bool isSelected() const { return included && !savedLotId; }
    bool hasOpenDuplicate() const { return duplicate && !savedLotId; }
    bool isUncertain() const { return confidence && *confidence < 0.7; }
    /// Whether the save builds on the duplicate.
    bool joinsDuplicate() const { return duplicateAction != DuplicateAction::SeparateComponent; }

    /// A text that is no whole number leaves the quantity as it was.
    void typeQuantity(const QString& text);

    int draftId = 0;
    bool included = true;
    /// The lot that a save has confirmed for this row.
    std::optional<Id> savedLotId;
    /// The identity and the location. Change them through IntakeDraft, which keeps the duplicate in step.
    LotDraft typed;
    qint64 quantity = 1;
    QString quantityText;
    /// The AI's, from 0 to 1.
    std::optional<double> confidence;
    QString rawText;
    QStringList images;
    std::optional<StockLot> duplicate;
    bool duplicateMarked = false;
    DuplicateAction duplicateAction = DuplicateAction::SeparateComponent;
    bool expanded = false;
};

} // namespace dizur
