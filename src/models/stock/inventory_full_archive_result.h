#pragma once

#include "core/error.h"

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

/// An export that failed and could not take back all that it had written. It is the failure; leftBehind() says, for
/// each file or folder that stayed in the chosen folder, why it could not be removed.
class ArchiveLeftBehind : public Error {
public:
    ArchiveLeftBehind(const Error& failure, QStringList leftBehind)
        : Error(failure), m_leftBehind(std::move(leftBehind))
    {
    }

    const QStringList& leftBehind() const { return m_leftBehind; }

private:
    QStringList m_leftBehind;
};

} // namespace dizur
