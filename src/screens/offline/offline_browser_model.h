#pragma once

#include "models/offline/offline_stock.h"
#include "models/offline/queue_summary.h"
#include "services/account/app_settings.h"
#include "widgets/kit/value.h"

namespace dizur {

/// What the offline browser has loaded, and which part of it the user looks at.
class OfflineBrowserModel {
public:
    /// Keeps the load that it came from alive.
    using Row = std::shared_ptr<const OfflineStockRow>;

    OfflineBrowserModel(AppSettings settings, QString tab, const QString& query);

    const AppSettings& settings() const { return m_settings; }

    /// A failure becomes notice(). What was loaded before stays on screen meanwhile.
    Task<> load();
    bool isLoading() const { return m_loading; }
    /// Why there is nothing to browse; empty when there is.
    QString notice() const;

    /// These and all below need an empty notice().
    std::shared_ptr<const OfflineStock> stock() const { return m_loaded.stock; }
    const QueueSummary& queue() const { return m_loaded.queue; }

    QStringList tabs() const;
    const QString& tab() const { return m_tab; }
    /// Drops the filters that belong to one section.
    void chooseTab(const QString& tab);
    bool showsLocations() const;
    bool showsComponents() const;

    const FilterOptions& options() const { return view().options; }
    const QList<Row>& hits() const;
    const QList<OfflineLocationRow>& locationHits() const;
    qsizetype hitCount() const { return showsLocations() ? locationHits().size() : hits().size(); }

    StockFilter filter;

private:
    struct Loaded {
        bool enabled = false;
        std::shared_ptr<const OfflineStock> stock;
        QueueSummary queue;
        /// The rows of each tab but the places, for a filter that asks for nothing.
        std::map<QString, QList<Row>> unfiltered;
    };

    static Task<Loaded> read(AppSettings settings);
    const OfflineStock::View& view() const;

    AppSettings m_settings;
    QString m_tab;
    Loaded m_loaded;
    QString m_error;
    bool m_loading = true;
    Generation m_loads;
    int m_appliedLoad = 0;
    Memo<std::tuple<int, QString, StockFilter>, QList<Row>> m_hits;
    Memo<std::tuple<int, QString>, QList<OfflineLocationRow>> m_locationHits;
};

} // namespace dizur
