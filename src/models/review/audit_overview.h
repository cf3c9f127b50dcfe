#pragma once

#include "models/review/identity_records.h"

#include <QHash>

#include <map>

namespace dizur {

/// An audit's rows beside what the server says of each, counted once for each reading of the statuses, so that a
/// change of filter costs only the rows that it lists.
class AuditOverview {
public:
    using Entry = std::pair<AuditRow, AuditStatus>;

    struct Tally {
        qsizetype corrected = 0;
        qsizetype all = 0;
    };

    AuditOverview() = default;
    /// `statuses` by lot id, empty until verified.
    AuditOverview(const QList<AuditRow>& rows, const QHash<Id, Json>& statuses);

    const QList<Entry>& entries() const { return m_entries; }
    qsizetype count(const QString& status) const { return m_counts.value(status); }
    /// By location text, in ascending order.
    const std::map<QString, Tally>& locations() const { return m_locations; }

    /// In file order: those at the location, when one is given, whose status passes `statusFilter` ("all",
    /// "attention" for all but the corrected, or one status).
    QList<Entry> listed(const QString& statusFilter, const std::optional<QString>& location) const;

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_counts;
    std::map<QString, Tally> m_locations;
};

} // namespace dizur
