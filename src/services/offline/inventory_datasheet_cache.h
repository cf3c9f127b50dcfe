#pragma once

#include "core/numbers.h"
#include "core/task.h"

#include <QStringList>

namespace dizur {

struct DatasheetCopies {
    QStringList verified;
    /// The copies that no longer have the digest they are named after.
    QStringList damaged;
};

/// Local copies of a lot's datasheets, each named by its SHA-256 and handed out only while it still has that digest.
/// Ids below 1 are refused.
class InventoryDatasheetCache {
public:
    static constexpr qint64 minBytes = 64;
    static constexpr qint64 maxBytes = qint64(15) << 20;

    static bool validHash(const QString& text);
    /// Not created.
    static QString directory(Id ownerId, Id lotId);

    /// Gives the stored file's path. Refuses anything but a PDF of a sane size with that digest.
    static Task<QString> save(Id ownerId, Id lotId, QString digest, QByteArray bytes);
    static Task<std::optional<QString>> verified(Id ownerId, Id lotId, QString digest);
    static Task<QStringList> localFiles(Id ownerId, Id lotId);
    /// The same, and the damaged copies, which the next stock download with pictures and datasheets replaces.
    static Task<DatasheetCopies> copies(Id ownerId, Id lotId);
    /// Names the damaged copies, by file name, and says how they are fetched again: `remedy` is a clause such as "Välj
    /// Uppdatera lagerkopia igen". Empty for none.
    static QString damagedLine(const QStringList& damaged, const QString& remedy);
};

} // namespace dizur
