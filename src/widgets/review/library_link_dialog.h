#pragma once

#include "models/review/purchase_link_draft.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// The form of one purchase link. It answers with the link, and sends nothing itself.
class LibraryLinkDialog : public DialogOf<Json> {
public:
    /// `reference` is that of the entry to edit, or null for a new link.
    explicit LibraryLinkDialog(const Json& reference);

private:
    AnyView field(const QString& label, PurchaseLinkDraft::Field field);
    void save();

    PurchaseLinkDraft m_draft;
    /// The form as it was last refused; its faults stay marked until the next attempt.
    std::optional<PurchaseLinkDraft> m_refused;
};

} // namespace dizur
