#pragma once

#include "models/offline/offline_inventory_snapshot.h"
#include "services/account/app_settings.h"

namespace dizur {

/// The files of one account's offline stock copy. Safe on any thread.
///
/// Each operation finds the library anew, since it may move, or lose its disk, during a long download.
class SnapshotFiles {
public:
    explicit SnapshotFiles(AppSettings settings) : m_settings(std::move(settings)) {}

    const AppSettings& settings() const { return m_settings; }
    QString scope() const { return m_settings.accountScope(); }
    /// Fails, as everything below does, when the library's disk is missing.
    QString folder() const;

    std::optional<OfflineInventorySnapshot> read() const;
    /// As read() would tell it, but the outcome is remembered for as long as the file is unchanged. Nothing without a
    /// copy.
    std::optional<CopyReach> reach() const;
    void write(const OfflineInventorySnapshot& snapshot) const;
    /// As read(), but a copy that is damaged or another account's is renamed out of the way, so that a download can
    /// replace it, and the one behind it is read. The names they now have are added to `setAside`.
    std::optional<OfflineInventorySnapshot> readForReplacing(QStringList& setAside) const;

    /// Nothing unless the file is there and has content.
    std::optional<QString> storedImage(StockSection section, Id itemId, Id imageId) const;
    void writeImage(StockSection section, Id itemId, Id imageId, QByteArrayView bytes) const;

private:
    std::optional<QString> readablePath() const;
    QString imagePath(StockSection section, Id itemId, Id imageId) const;

    AppSettings m_settings;
};

} // namespace dizur
