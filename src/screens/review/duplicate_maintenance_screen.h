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

    /// The pairs as the last scan that answered gave them, and the keys of the exact ones ticked among them. A scan
    /// that fails shows only its error, and leaves both as they were.
    const DuplicateScan& pairs() const { return m_scan; }
    const QSet<QString>& ticked() const { return m_ticked; }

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
    /// The exact pairs, then the possible ones.
    QList<DuplicatePair> m_listed;
    /// Keys of exact pairs: a passing choice among the pairs as the last scan showed them, which every scan that
    /// answers empties. It is no unsaved input, so it keeps neither a way out nor a reading of the server waiting.
    QSet<QString> m_ticked;
    Generation m_scans;
    bool m_loading = true;
    BusyFlag m_busy;
    QString m_error;
};

} // namespace dizur
