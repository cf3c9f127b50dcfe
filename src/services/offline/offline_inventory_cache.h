#pragma once

#include "core/task.h"
#include "models/offline/offline_inventory_snapshot.h"
#include "services/account/app_settings.h"

#include <functional>

namespace dizur {

class ApiService;

struct InventorySyncResult {
    qint64 items = 0;
    qint64 imagesDownloaded = 0;
    qint64 imagesReused = 0;
    /// Images, or an item's list of images, that could not be fetched; each has its warning.
    qint64 imageFailures = 0;
    qint64 serverPdfs = 0;
    qint64 pdfsDownloaded = 0;
    qint64 pdfsReused = 0;
    qint64 pdfFailures = 0;
    /// Lots whose datasheet is only a link.
    qint64 linkOnly = 0;
    QStringList warnings;
    /// Where copies that could not be read were put before this one replaced them.
    QStringList setAside;
};

/// Tells where the copies that could not be read were put; empty when there were none.
QString setAsideNote(const InventorySyncResult& result);

/// Says which images and datasheets the download could not fetch, and why; empty when it fetched all of them.
QString shortfallNote(const InventorySyncResult& result);

/// The first of `warnings`, and how many more of `count` there were.
QString namedWarnings(const QStringList& warnings, qint64 count);

using DownloadProgress = std::function<void(const QString& text, qint64 done, qint64 total)>;

struct DownloadOptions {
    /// Without it, images, datasheets and their warnings stay as they are.
    bool refreshImages = true;
    DownloadProgress progress = {};
};

/// An account's offline copy of the stock. A cheap value; its tasks do not need it to stay alive.
/// Everything that touches the copy fails when the offline library's disk is missing.
class OfflineInventoryCache {
public:
    explicit OfflineInventoryCache(AppSettings settings) : m_settings(std::move(settings)) {}

    /// Switching off deletes nothing: it only stops downloads.
    bool isEnabled() const;
    void setEnabled(bool enabled) const;
    StockSections selectedSections() const;
    void setSelectedSections(const StockSections& sections) const;

    /// Nothing before the first download. Fails for a file that is damaged or another account's.
    Task<std::optional<OfflineInventorySnapshot>> read() const;
    /// The time of the copy that read() would give. As reach(), the file is parsed only when it has changed.
    Task<std::optional<Timestamp>> syncedAt() const;
    /// Which queued changes the copy that read() would give holds. The file is parsed only when it has changed since
    /// the last call.
    Task<std::optional<CopyReach>> reach() const;
    /// Nothing unless the image has been downloaded.
    std::optional<QString> imageFile(StockSection section, Id itemId, Id imageId) const;

    /// Downloads a new copy of `sections` and keeps the others. A failed image or datasheet is a warning; after any
    /// other failure the earlier copy stays. One download runs at a time.
    Task<InventorySyncResult> prepare(
        const ApiService& api, const StockSections& sections, const DownloadOptions& options = {}) const;

private:
    AppSettings m_settings;
};

} // namespace dizur
