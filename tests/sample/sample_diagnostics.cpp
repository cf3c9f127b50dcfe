/*
 * Stores diagnostic sessions per project and guards them with a revision number. A client reads a
 * session with its revision and sends that number back when it saves, and the save is refused if
 * the stored one has moved on. Reading and saving find the row in the same way, while the list
 * leaves out the session bodies.
 */
#include "core/lists.h"
#include "sample/sample_workshop.h"

// Table: "diagnostic_sessions" (project_id, sessionId, session, revision).
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

SampleTable& sessions(Workshop& workshop)
{
    return workshop.table("diagnostic_sessions");
}

// Both the session id and the project must match, so a session asked for under another project
// counts as not found.
std::optional<Json> findSession(Workshop& workshop, const ServerRequest& request)
{
    return firstWhere(sessions(workshop).where("sessionId", request.arguments.at(1)),
        [&](const Json& row) { return row["project_id"] == request.id(0); });
}

ServerAnswer listSessions(Workshop& workshop, const ServerRequest& request)
{
    JsonList rows = sessions(workshop).where("project_id", request.id(0));
    // The rows are copies, so the table keeps the session bodies.
    for (Json& row : rows)
        row.remove("session");
    return Json::object({{"sessions", rows}});
}

ServerAnswer getSession(Workshop& workshop, const ServerRequest& request)
{
    const auto row = findSession(workshop, request);
    return row ? ServerAnswer(*row) : ServerAnswer::error(404);
}

ServerAnswer putSession(Workshop& workshop, const ServerRequest& request)
{
    const Json row = findSession(workshop, request).value_or(Json());
    // A session that is not stored yet counts as revision 0, so the save that creates it must have
    // base_revision 0.
    const qint64 revision = row["revision"].optInt().value_or(0);
    // With revision 3 stored, a save based on 3 is kept as 4. A second save that is also based on
    // 3 then gets 409 and changes nothing.
    if (request.json["base_revision"] != revision)
        return ServerAnswer::error(409);
    const Json fields = Json::object({{"project_id", request.id(0)}, {"sessionId", request.arguments.at(1)},
        {"session", request.json["session"]}, {"revision", revision + 1}});
    return row.isNull() ? sessions(workshop).add(fields) : sessions(workshop).update(row["id"].asInt(), fields);
}

void addRoutes(Workshop& workshop)
{
    workshop.on("GET /api/projects/*/diagnostics/status", Json::object({{"enabled", true}, {"schemaVersion", 1}}));
    workshop.route("GET /api/projects/*/diagnostics/sessions", listSessions);
    workshop.route("GET /api/projects/*/diagnostics/sessions/*", getSession);
    workshop.route("PUT /api/projects/*/diagnostics/sessions/*", putSession);
}

void addData(Workshop& workshop)
{
    const Json session = R"({"schemaVersion": 1, "id": "5d1c7a52-0b7e-4c1e-9a43-7f2e6b1d8c01",
        "plans": [{"id": "5d1c7a52-0b7e-4c1e-9a43-7f2e6b1d8c02", "title": "Nätdelen", "status": "active", "steps": [
            {"id": "5d1c7a52-0b7e-4c1e-9a43-7f2e6b1d8c03", "title": "Rippel över C12", "method": "AC-spänning",
             "expected": "< 50", "unit": "mV", "conditions": "På, utan last", "notes": "", "status": "planned",
             "manualReadings": []}]}],
        "actions": [], "title": "Brum i båda kanalerna", "symptom": "100 Hz, oberoende av volymen.", "notes": "",
        "status": "active"})"_json;
    // The row's id is taken from the session itself, so the two agree. As it starts at revision 1,
    // the first save of it must be based on 1.
    sessions(workshop).add(
        Json::object({{"project_id", 1}, {"sessionId", session["id"]}, {"session", session}, {"revision", 1}}));
}

const SampleFeature feature(addRoutes, addData);

} // namespace
} // namespace dizur::sample
