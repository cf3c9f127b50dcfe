#pragma once

#include "models/projects/journal_entry.h"

namespace dizur {

enum class JournalOriginFilter { Both, Own, Imported };

struct JournalViewFilter {
    JournalOriginFilter origin = JournalOriginFilter::Both;
    /// Content types, in the order chosen. None means all.
    QStringList types;

    bool isActive() const { return origin != JournalOriginFilter::Both || !types.isEmpty(); }
    bool operator==(const JournalViewFilter&) const = default;
};

bool journalMatchesView(const JournalEntry& entry, const JournalViewFilter& filter);
QList<JournalEntry> journalVisibleRows(const QList<JournalEntry>& entries, const JournalViewFilter& filter);

/// Whether the detailed view folds an entry with this plain text, and what it then shows.
bool isLongJournalText(const QString& plainText);
QString foldedJournalText(const QString& plainText);

/// One occurrence of a query in an entry's plain text.
struct JournalSearchHit {
    Id entryId = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;

    /// The same hit in the text around it, with "…" where that has been cut.
    JournalSearchHit snippet() const;
    bool operator==(const JournalSearchHit&) const = default;
};

/// Exact but for case, and never overlapping.
QList<JournalSearchHit> journalSearchHits(const QList<JournalEntry>& entries, const QString& query);

} // namespace dizur
