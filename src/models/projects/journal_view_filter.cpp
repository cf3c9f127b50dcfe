/*
 * Narrows a project's journal for display and finds text in it. Rows pass journalMatchesView when
 * both origin and content type fit. Searching is separate: journalSearchHits records offsets into
 * each entry's plain text, and snippet() turns such a hit into one whose offset fits a shortened
 * copy.
 */
#include "models/projects/journal_view_filter.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {
namespace {

/// Letter by letter, so that an offset in the result is an offset in the text.
QString lowerCased(QString text)
{
    // QString::toLower() can lengthen a text, as with "İ", and would shift every later hit.
    for (QChar& unit : text)
        unit = unit.toLower();
    return text;
}

} // namespace

bool journalMatchesView(const JournalEntry& entry, const JournalViewFilter& filter)
{
    if (filter.origin == JournalOriginFilter::Own && entry.origin() != JournalOrigin::Manual)
        return false;
    if (filter.origin == JournalOriginFilter::Imported && !entry.isImported())
        return false;
    return filter.types.isEmpty() || filter.types.contains(entry.contentType());
}

QList<JournalEntry> journalVisibleRows(const QList<JournalEntry>& entries, const JournalViewFilter& filter)
{
    // Shared, not copied, when every entry passes: a journal may be long.
    if (!filter.isActive())
        return entries;
    return filtered(entries, [&](const JournalEntry& entry) { return journalMatchesView(entry, filter); });
}

bool isLongJournalText(const QString& plainText)
{
    return plainText.size() > 1400 || plainText.count(u'\n') > 16;
}

QString foldedJournalText(const QString& plainText)
{
    constexpr qsizetype shown = 700;
    const QString text = trim(plainText);
    return text.size() > shown ? trimEnd(truncate(text, shown)) + u'…' : text;
}

JournalSearchHit JournalSearchHit::snippet() const
{
    constexpr qsizetype context = 320;
    qsizetype from = std::max<qsizetype>(0, start - context);
    // A cut between the halves of a surrogate pair moves one unit on, so the snippet starts with a
    // whole character.
    if (from > 0 && text[from].isLowSurrogate())
        ++from;
    const QString lead = from > 0 ? u"…"_s : QString();
    const QString upToEnd = truncate(text, start + length + context);
    const QString tail = upToEnd.size() < text.size() ? u"…"_s : QString();
    // With start 1000, from is 680 and the lead is one unit, so the new start is 321.
    return {entryId, lead.size() + start - from, length, lead + upToEnd.mid(from) + tail};
}

QList<JournalSearchHit> journalSearchHits(const QList<JournalEntry>& entries, const QString& query)
{
    const QString needle = lowerCased(trim(query));
    QList<JournalSearchHit> hits;
    if (needle.isEmpty())
        return hits;
    for (const JournalEntry& entry : entries) {
        const std::optional<Id> id = entry.id();
        if (!id)
            continue;
        const QString text = entry.plainText();
        const QString haystack = lowerCased(text);
        // Resuming after the match finds "aa" in "aaaa" at 0 and 2. The empty needle ruled out
        // above would never advance.
        for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size()))
            hits.append({*id, at, needle.size(), text});
    }
    return hits;
}

} // namespace dizur
