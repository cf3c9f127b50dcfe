#pragma once

#include "models/offline/offline_inventory_snapshot.h"

namespace dizur {

struct AppSettings;

/// The files of one account's offline stock copy. Safe on any thread.
class SnapshotFiles {
public:
    /// Fails when the offline library's disk is missing.
    explicit SnapshotFiles(const AppSettings& settings);

    const QString& scope() const { return m_scope; }

    std::optional<OfflineInventorySnapshot> read() const;
    /// As read() would tell it, but the outcome is remembered for as long as the file is unchanged.
    std::optional<Timestamp> syncedAt() const;
    void write(const OfflineInventorySnapshot& snapshot) const;

    /// Nothing unless the file is there and has content.
    std::optional<QString> storedImage(StockSection section, Id itemId, Id imageId) const;
    void writeImage(StockSection section, Id itemId, Id imageId, QByteArrayView bytes) const;

private:
    QString snapshotPath() const;
    std::optional<QString> readablePath() const;
    QString imagePath(StockSection section, Id itemId, Id imageId) const;

    QString m_folder;
    QString m_scope;
};

} // namespace dizur
