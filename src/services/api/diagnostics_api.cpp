/*
 * Reads and saves a project's troubleshooting sessions on the server. Saving rests on revisions:
 * the caller names the one that its copy builds on, and the server may refuse it.
 */
#include "services/api/diagnostics_api.h"

namespace dizur {

Task<Json> DiagnosticsApi::diagnosticStatus(Id project) const
{
    return get("/api/projects/{}/diagnostics/status", {project})
        .fallback(u"Kunde inte kontrollera felsökningssessioner"_s)
        .object();
}

Task<JsonList> DiagnosticsApi::diagnosticListSessions(Id project) const
{
    return get("/api/projects/{}/diagnostics/sessions", {project})
        .fallback(u"Kunde inte hämta felsökningssessioner"_s)
        .listUnder("sessions");
}

Task<std::optional<Json>> DiagnosticsApi::diagnosticGetSession(Id project, const QString& sessionId) const
{
    return get("/api/projects/{}/diagnostics/sessions/{}", {project, sessionId})
        .fallback(u"Kunde inte läsa felsökningssessionen"_s)
        .objectIfFound();
}

// The revision travels beside the session, not inside it. A 409 answer throws its own type, so
// that a caller can catch a conflict apart from other failures, which take the fallback text.
Task<Json> DiagnosticsApi::diagnosticPutSession(
    Id project, const QString& sessionId, const Json& session, qint64 baseRevision) const
{
    return put("/api/projects/{}/diagnostics/sessions/{}", {project, sessionId})
        .body({{"base_revision", baseRevision}, {"session", session}})
        .on({409}, [](const HttpAnswer&) { throw DiagnosticRevisionConflict(); })
        .fallback(u"Kunde inte spara felsökningssessionen"_s)
        .object();
}

} // namespace dizur
