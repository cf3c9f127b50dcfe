#pragma once

#include "models/review/duplicate_scan.h"
#include "services/account/app_settings.h"
#include "services/api/review_api.h"
#include "widgets/kit/page.h"

#include <QSet>

namespace dizur {

/// Shows the components that the server suspects of being the same, and merges them or keeps them apart.
class DuplicateMaintenanceScreen : public Page {
public:
    explicit DuplicateMaintenanceScreen(const AppSettings& settings);

    /// The pairs ticked for a merge that has not been made.
    bool hasUnsavedInput() const override { return !m_ticked.isEmpty(); }

protected:
    Task<> start() override { return load(); }

private:
    View list();
    View introduction() const;
    View exactHeading();
    View listItem(const DuplicatePair& pair, qsizetype index);
    View pairCard(const DuplicatePair& pair);

    bool allTicked() const { return m_ticked.size() == m_scan.exact.size(); }
    void tickAll();
    Task<> load();
    Task<Json> merge(const DuplicatePair& pair, bool keepsA) const;
    Task<> mergePair(DuplicatePair pair);
    Task<> mergeTicked();
    Task<> keepSeparate(DuplicatePair pair);

    ReviewApi m_api;
    Id m_ownerId;
    DuplicateScan m_scan;
    QSet<QString> m_ticked; ///< keys of exact pairs
    Generation m_scans;
    bool m_loading = true;
    BusyFlag m_busy;
    QString m_error;
};

} // namespace dizur
