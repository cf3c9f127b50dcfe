#pragma once

#include "core/text.h"
#include "screens/review/identity_operations.h"
#include "screens/review/lot_photo.h"
#include "widgets/kit/page.h"
#include "widgets/review/confirmed_write.h"

namespace dizur {

/// Shows a lot's identity corrections, and undoes the newest. Answers true once an undo has been sent, whatever came
/// of it.
class InventoryIdentityHistoryScreen : public PageOf<bool> {
public:
    explicit InventoryIdentityHistoryScreen(HistoryOperations operations);

    /// A reason for the undo that was typed and not yet sent.
    bool hasUnsavedInput() const override { return m_preview && !m_write.wasSent() && !isBlank(m_consent.reason); }

protected:
    Task<> start() override;
    Task<bool> mayClose() override { return ready(!m_write.isBusy()); }

private:
    View images();
    View revisions();
    View previewCard();
    View undoForm();

    Task<> showImage(Id id);
    Task<> prepare();
    Task<> save();
    Task<QString> send();

    HistoryOperations m_operations;
    BusyFlag m_loading;
    std::optional<IdentityHistory> m_history;
    std::optional<UndoPreview> m_preview;
    LotPhoto m_thumbnail;
    IdentityConsent m_consent;
    QString m_error;
    ConfirmedWrite m_write;
};

} // namespace dizur
