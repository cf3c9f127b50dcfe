/*
 * Pairs each audit row with its status by lot id and tallies them in one pass, by status and by
 * location. Filtering later reads the stored pairs and leaves the tallies alone.
 */
#include "models/review/audit_overview.h"

namespace dizur {

AuditOverview::AuditOverview(const QList<AuditRow>& rows, const QHash<Id, Json>& statuses)
{
    m_entries.reserve(rows.size());
    for (const AuditRow& row : rows) {
        // A lot that is absent from the hash gets a default Json as its status, and its row is
        // still listed.
        const AuditStatus status(statuses.value(row.lotId()));
        m_entries.append({row, status});
        ++m_counts[status.status()];
        Tally& tally = m_locations[row.location()];
        tally.corrected += status.isCorrected();
        ++tally.all;
    }
}

QList<AuditOverview::Entry> AuditOverview::listed(
    const QString& statusFilter, const std::optional<QString>& location) const
{
    if (statusFilter == u"all" && !location)
        return m_entries;
    QList<Entry> listed;
    for (const auto& [row, status] : m_entries) {
        // "attention" also takes in rows without a verified status, since these are not corrected.
        const bool fits = statusFilter == u"all" || statusFilter == status.status()
            || (statusFilter == u"attention" && !status.isCorrected());
        if (fits && (!location || *location == row.location()))
            listed.append({row, status});
    }
    return listed;
}

} // namespace dizur
