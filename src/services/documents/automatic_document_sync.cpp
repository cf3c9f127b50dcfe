/*
 * Starts a pass over the offline documents when one is due, and logs an Error by kind instead of
 * passing it on. The start time and the busy flag are set before the first suspension, so a call
 * made during a pass returns at once.
 */
#include "services/documents/automatic_document_sync.h"

#include "platform/clock.h"
#include "services/documents/offline_technical_document_cache.h"
#include "services/offline/offline_library_storage.h"

#include <QDebug>

namespace dizur {
namespace {

const char* kindName(Error::Kind kind)
{
    switch (kind) {
    case Error::Kind::State: return "State";
    case Error::Kind::Argument: return "Argument";
    case Error::Kind::FileSystem: return "FileSystem";
    default: return "Error";
    }
}

} // namespace

AutomaticDocumentSync::AutomaticDocumentSync(AppSettings settings, IsCurrent isCurrent, std::function<bool()> isOnline)
    : m_settings(std::move(settings)), m_isCurrent(std::move(isCurrent)), m_isOnline(std::move(isOnline))
{
}

bool AutomaticDocumentSync::isDue() const
{
    // After a start at 12:00, a call at 12:10 is declined and one at 12:15 may run.
    return !OfflineLibraryStorage::moveInProgress() && !m_running && m_isOnline() && m_settings.isServer()
        && m_settings.userId && (!m_lastStart || nowLocal() - *m_lastStart >= 15min);
}

Task<> AutomaticDocumentSync::maybeSyncDocuments()
{
    if (!isDue())
        co_return;
    // Set before the work, so a pass that fails also waits out the 15 minutes.
    m_lastStart = nowLocal();
    const auto running = m_running.hold();
    try {
        co_await OfflineTechnicalDocumentCache(m_settings).synchronize(ApiService(m_settings), m_isCurrent, m_isOnline);
    } catch (const Error& error) {
        // The kind only: a message may name paths or quote the server.
        qDebug("Dokumentsynk stoppad: %s", kindName(error.kind()));
    }
}

} // namespace dizur
