#pragma once

#include "services/offline/offline_inventory_cache.h"
#include "services/offline/offline_library_storage.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Where the offline library lies and how to move it, and the settings and download of the offline stock copy.
class OfflineStorageScreen : public Page {
public:
    explicit OfflineStorageScreen(AppSettings settings);

protected:
    Task<> start() override { return reload(); }

private:
    /// What is shown of the offline copy, which is too large to keep for that.
    struct CopySummary {
        std::optional<Timestamp> syncedAt;
        QMap<StockSection, qsizetype> rows;
        qsizetype locations = 0;
        qint64 warnings = 0;
        /// The first of them.
        QStringList warningTexts;
    };

    View libraryCard();
    View stockCard();
    View sectionChoice();
    View copyFacts();

    /// Of overlapping reloads, the newest decides.
    Task<> reload();
    /// A failure is kept only for the reload with this ticket, while it is the newest.
    Task<std::optional<CopySummary>> readCopy(int ticket);
    void toggleInventory(bool on);
    void toggleSection(StockSection section, bool selected);
    Task<> downloadInventory();
    Task<> chooseLocation();
    /// With no folder, back to the default place.
    Task<> confirmAndMove(std::optional<QString> folder);
    void tell(const QString& message) { showMessage(message, 8s); }

    AppSettings m_settings;
    OfflineInventoryCache m_inventory;
    std::optional<OfflineLibraryStatus> m_status;
    bool m_enabled = false;
    StockSections m_sections = allStockSections();
    std::optional<CopySummary> m_copy;
    BusyFlag m_loading;
    Generation m_reloads;
    BusyFlag m_downloading;
    BusyFlag m_moving;
    QString m_error;
    QString m_stockError;
    QString m_progress;
};

} // namespace dizur
