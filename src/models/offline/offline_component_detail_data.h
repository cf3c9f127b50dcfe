#pragma once

#include "models/offline/offline_inventory_snapshot.h"

#include <functional>

namespace dizur {

/// What the offline browser hands to a lot's detail page in place of the server.
struct OfflineComponentDetailData {
    QStringList imageFiles;
    /// Verified datasheets.
    QStringList pdfFiles;
    /// Datasheets kept offline that no longer have their digest.
    QStringList damagedPdfFiles;
    QList<DatasheetDetail> pdfDetails;
    QList<AiValue> aiValues;
    QList<LibraryReference> libraryEntries;
    /// The preliminary quantity.
    qint64 quantity = 0;

    /// Each opens a dialog that the browser owns. The page closes itself first.
    std::function<void()> onWithdraw;
    std::function<void()> onDeposit;
};

} // namespace dizur
