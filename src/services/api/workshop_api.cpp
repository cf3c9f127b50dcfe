/*
 * Builds the requests for the AI models and budget, the second-hand inbox, the Dummies
 * contributions and the video storage. Each method makes one request, gives it a Swedish text for
 * failure and hands the answer on as plain JSON, so the callers pick out the fields themselves.
 * Nothing is kept between calls.
 */
#include "services/api/workshop_api.h"

#include "core/text.h"

namespace dizur {

Task<Json> WorkshopApi::workshopAiModels() const
{
    return get("/api/workshop/ai/models").fallback(u"Kunde inte läsa Tryvos AI-modeller"_s).object();
}

Task<Json> WorkshopApi::workshopBudget(const std::optional<QString>& sessionId) const
{
    ApiRequest request = get("/api/workshop/ai/budget");
    // Without a session the query is left out altogether. A session that is present but empty is
    // still sent.
    if (sessionId)
        request.query("session_id", *sessionId);
    return request.fallback(u"Kunde inte läsa AI-budgeten"_s).object();
}

Task<Json> WorkshopApi::updateWorkshopBudget(const BudgetLimits& limits) const
{
    // All three limits go in every request, so fill in the whole struct. Setting only `monthly` to
    // 200 also sends 0 for the day and the session, the defaults of BudgetLimits.
    return patch("/api/workshop/ai/budget")
        .body({{"monthly_budget_sek", limits.monthly}, {"daily_budget_sek", limits.daily},
            {"session_budget_sek", limits.session}})
        .fallback(u"Kunde inte ändra AI-budgeten"_s)
        .object();
}

Task<JsonList> WorkshopApi::listSecondHandInbox(Id workshop) const
{
    return get("/api/workshops/{}/inbox", {workshop}).fallback(u"Kunde inte läsa mottagna second hand-fynd"_s).list();
}

Task<Json> WorkshopApi::decideSecondHandInbox(Id workshop, Id find, const QString& action) const
{
    // The address takes the workshop first and the find second; answersFor() has to name the find,
    // as the answer is about it.
    return post("/api/workshops/{}/inbox/{}/decide", {workshop, find})
        .body({{"action", action}})
        .answersFor(find)
        .fallback(u"Kunde inte behandla det mottagna fyndet"_s)
        .object();
}

Task<JsonList> WorkshopApi::listDummiesContributions() const
{
    return get("/api/projects/dummies/contributions").fallback(u"Kunde inte läsa Dummies-exempel"_s).list();
}

Task<Json> WorkshopApi::publishProjectImageToDummies(Id project, Id image, const DummiesPublication& publication) const
{
    // The project comes before the image, in the order of the address.
    return post("/api/projects/{}/images/{}/publish-dummies", {project, image})
        .body({{"title", publication.title}, {"category", publication.category}, {"comment", publication.comment},
            {"group_id", publication.groupId}})
        .fallback(u"Kunde inte publicera i Dummies"_s)
        .object();
}

Task<Json> WorkshopApi::videoStorageSettings() const
{
    return get("/api/projects/video-storage/settings").fallback(u"Kunde inte läsa videolagringen"_s).object();
}

Task<Json> WorkshopApi::updateVideoStorageSettings(const QString& rootPath, bool migrateExisting) const
{
    // White space around a typed or pasted path is cut, so " /srv/video " is sent as "/srv/video".
    return put("/api/projects/video-storage/settings")
        .body({{"root_path", trim(rootPath)}, {"migrate_existing", migrateExisting}})
        .fallback(u"Kunde inte spara videolagringen"_s)
        .object();
}

} // namespace dizur
