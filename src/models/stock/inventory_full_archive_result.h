#pragma once

#include <QStringList>

namespace dizur {

/// What a finished export of the complete stock archive holds, and where it lies.
struct InventoryFullArchiveResult {
    QString indexPath;
    QStringList partPaths;
    qint64 components = 0;
    /// Tools, consumables and materials.
    qint64 otherItems = 0;
    qint64 images = 0;
    qint64 storedPdfs = 0;
    /// Lots whose datasheet is only a link.
    qint64 linkedOnlyDatasheets = 0;
    qint64 totalPartBytes = 0;
};

} // namespace dizur
