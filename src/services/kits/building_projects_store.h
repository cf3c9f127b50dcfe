#pragma once

#include "core/task.h"
#include "models/kits/building_kit.h"
#include "models/kits/kit_progress.h"
#include "services/account/app_settings.h"

#include <QHash>

namespace dizur {

struct StoredKits {
    /// By title.
    QList<BuildingKit> kits;
    /// The digests, that is the ids, of the stored archives that no longer have them, or no longer read as a kit.
    QStringList damaged;
};

/// An account's kits on this computer: the verified archives, each named after its digest, and their build progress.
/// A cheap value; its tasks work off the UI thread and do not need it to stay alive.
class BuildingProjectsStore {
public:
    explicit BuildingProjectsStore(const AppSettings& settings);

    /// By title. Verifies every archive anew, and leaves out those that fail.
    Task<QList<BuildingKit>> list() const;
    /// The same, and the archives that failed. Storing the kit again replaces a damaged one.
    Task<StoredKits> listWithDamage() const;
    /// A refused archive leaves no trace.
    Task<BuildingKit> importFile(const QString& path) const;
    Task<BuildingKit> importBytes(const QByteArray& bytes) const;

    /// The content of those paths that the archive holds.
    Task<QHash<QString, QByteArray>> attachments(const BuildingKit& kit, const QStringList& paths) const;
    /// Writes a copy of the attachment for another program to open, and gives its path.
    Task<QString> extractForViewer(const BuildingKit& kit, const QString& path) const;

    /// Empty when none is saved; fails for a file that cannot be read.
    KitProgress readProgress(const BuildingKit& kit) const;
    /// Keeps the previous state as a backup.
    void writeProgress(const BuildingKit& kit, const KitProgress& progress) const;

private:
    QString progressFile(const BuildingKit& kit) const;

    QString m_root;
};

} // namespace dizur
