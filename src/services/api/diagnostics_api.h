#pragma once

#include "services/api/api_request.h"

namespace dizur {

/// The server holds a newer revision of the session.
class DiagnosticRevisionConflict : public Error {
public:
    DiagnosticRevisionConflict() : Error(u"Sessionen har ändrats på en annan dator."_s) {}
};

/// The server's copy of a project's troubleshooting sessions.
class DiagnosticsApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<Json> diagnosticStatus(Id project) const;
    Task<JsonList> diagnosticListSessions(Id project) const;
    /// Nothing when the server has no such session.
    Task<std::optional<Json>> diagnosticGetSession(Id project, const QString& sessionId) const;
    /// `baseRevision` is 0 for a session that the server has not seen.
    Task<Json> diagnosticPutSession(
        Id project, const QString& sessionId, const Json& session, qint64 baseRevision) const;
};

} // namespace dizur
