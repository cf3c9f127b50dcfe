/*
 * Builds diagnostic sessions for tests and puts them on the disk or reads them back, in the
 * project that pcbProject names.
 */
#pragma once

#include "pcb/stored_boards.h"
#include "services/diagnostics/diagnostic_store.h"

namespace dizur {

inline DiagnosticSession sessionCalled(const QString& title)
{
    return DiagnosticSession::create(Json::object({{"title", title}}));
}

inline DiagnosticSession with(const DiagnosticSession& session, const JsonKey& key, const Json& value)
{
    return DiagnosticSession(session.json().with(key, value));
}

inline QString sessionPath(const QString& id)
{
    return joinPath(DiagnosticStore(pcbProject).folder(), id + u".json"_s);
}

// Writes the file directly, past the check in saveLocal(), so a test can choose the revision and
// flag and replace a session at will.
inline void storeSession(const DiagnosticSession& session, qint64 revision = 0, bool dirty = true)
{
    writeFile(sessionPath(session.id()), SessionFile::of(revision, dirty, session).json().toUtf8());
}

inline QList<SessionFile> storedSessions()
{
    return await(DiagnosticStore(pcbProject).listLocal());
}

} // namespace dizur
