#pragma once

#include "screens/review/identity_operations.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Lists a lot's images, provided that they are still those of the preview.
class LotImagesDialog : public Dialog {
public:
    LotImagesDialog(LotImages images, CorrectionPreview preview);

protected:
    Task<> start() override;

private:
    View imageRow(Id id, qsizetype index);

    LotImages m_images;
    CorrectionPreview m_preview;
    BusyFlag m_loading;
    QList<Id> m_ids;
    QString m_error;
    /// The list could not be had, as from a server that was not reached.
    bool m_unread = false;
};

} // namespace dizur
