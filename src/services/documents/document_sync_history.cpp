/*
 * Keeps one JSON report per server account in the preferences, where record() checks a new state
 * against the stored report before replacing it, and load() gives nothing for a report that cannot
 * be read.
 */
#include "services/documents/document_sync_history.h"

#include "platform/clock.h"
#include "platform/preferences.h"
#include "services/documents/account_preference.h"
#include "services/documents/document_sync_preferences.h"

namespace dizur {
namespace {

QString historyKey(const AppSettings& settings)
{
    return DocumentSyncPreferences::key(settings) + u"_history"_s;
}

} // namespace

void DocumentSyncHistory::record(const AppSettings& settings, const IsCurrent& isCurrent, Timestamp started,
    DocumentSyncState state, const DocumentSyncCounts& counts)
{
    if (!counts.isWithinLimits())
        throw Error::argument(u"Ogiltig synkroniseringsrapport"_s);
    if (state == DocumentSyncState::Complete && !counts.isComplete())
        throw Error::argument(u"Ofullständig synkronisering"_s);
    const std::optional<DocumentSyncReport> stored = load(settings);
    requireSameAccount(isCurrent);

    // The last success is carried over, so an attempt that is running or ends badly does not erase
    // when the previous complete one finished.
    DocumentSyncReport report{started, std::nullopt, state, stored ? stored->lastSuccess : std::nullopt, counts};
    if (state != DocumentSyncState::Running) {
        // The start time identifies the attempt: one begun at 10:00 cannot end the report of
        // another begun at 10:05, and an attempt that has already ended cannot end again.
        if (!stored || stored->started != started || stored->state != DocumentSyncState::Running)
            throw Error::state(u"Synkroniseringsförsöket är inte aktuellt"_s);
        report.finished = nowUtc();
    }
    if (state == DocumentSyncState::Complete)
        report.lastSuccess = report.finished;
    Preferences::get().set(
        historyKey(settings), report.toJson().encode(), u"Synkroniseringshistorik kunde inte sparas"_s);
}

std::optional<DocumentSyncReport> DocumentSyncHistory::load(const AppSettings& settings)
{
    try {
        return DocumentSyncReport::fromJson(jsonPreference(historyKey(settings)));
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace dizur
