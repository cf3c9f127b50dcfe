#pragma once

#include "models/review/purchase_link_draft.h"
#include "widgets/kit/dialog.h"

#include <functional>

namespace dizur {

/// The form of one purchase link. It answers with the link once `send` has stored it, so that a refusal, or a change
/// whose outcome is unknown, stays in the form with all that was typed and is said beneath it.
class LibraryLinkDialog : public DialogOf<Json> {
public:
    /// Sends the link from over the dialog. False when the user declined to send it after all: the form stays open.
    using Send = std::function<Task<bool>(Surface& dialog, Json link)>;

    /// `reference` is that of the entry to edit, or null for a new link.
    LibraryLinkDialog(const Json& reference, Send send);

protected:
    /// Not while the link is on its way.
    Task<bool> mayClose() override { return ready(!m_saving); }

private:
    AnyView field(const QString& label, PurchaseLinkDraft::Field field);
    Task<> save();

    PurchaseLinkDraft m_draft;
    Send m_send;
    /// The form as it was last refused; its faults stay marked until the next attempt.
    std::optional<PurchaseLinkDraft> m_refused;
    Refusal m_error;
    BusyFlag m_saving;
};

} // namespace dizur
