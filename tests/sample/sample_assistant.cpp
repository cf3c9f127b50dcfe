// The project assistant, which always gives the same answer. Its messages go into "ai_messages".

#include "sample/sample_workshop.h"

namespace dizur::sample {
namespace {

const char* const answerText = "Brum som inte följer volymen kommer oftast från nätdelen. Mät ripplet över C12 igen, "
                               "och kontrollera likriktarbryggan om det fortfarande är över 200 mV.";

// A request goes through up to three steps here: an optional sync mark on the project, an early
// end for sync-only requests, and the stored exchange of question and answer.
ServerAnswer chat(SampleWorkshop& workshop, const ServerRequest& request)
{
    const Id project = request.id(0);
    if (request.json["include_unsynced_log"].isTrue()) {
        // The rows are not assumed to be in order, so the largest id is sought: ids 4, 9 and 7
        // give 9. A project without journal rows gets 0.
        Id newest = 0;
        for (const Json& entry : workshop.table("journal").where("project_id", project))
            newest = std::max(newest, entry["id"].asInt());
        workshop.table("projects").update(project, Json::object({{"last_ai_sync_log_id", newest}}));
    }
    Json response = Json::object({{"ai_cost_sek", 0.0412}});
    // The sync mark above is already written when this returns, but no message has been stored.
    if (request.json["sync_only"].isTrue())
        return response;

    const Json& tier = request.json["analysis_mode"];
    // This is merged into both the stored answer and the response, so the two agree. A mode of
    // "fast" gives the model "provmodell-fast".
    const Json origin = Json::object({{"assistant_mode", tier}, {"model", u"provmodell-"_s + tier.text()}});
    SampleTable& messages = workshop.table("ai_messages");
    messages.add(Json::object({{"project_id", project}, {"role", "user"}, {"content", request.json["message"]}}));
    const Json answer = messages.add(
        Json::object({{"project_id", project}, {"role", "assistant"}, {"content", answerText}}).merge(origin));
    // The id comes from the row that add returned, since the object built above has none.
    return response.merge(origin).set("answer", answerText).set("assistant_message_id", answer["id"]);
}

void addRoutes(SampleWorkshop& workshop)
{
    workshop.on("GET /api/workshop/ai/models", R"({"radov_enabled": true, "radov_model": "provmodell-radov"})"_json);
    workshop.route("POST /api/workshop/projects/*/chat", chat);
    workshop.on("GET /api/workshop/projects/*/chat/*/document-citations", [](const ServerRequest& request) {
        return Json::object({{"message_id", request.id(1)}, {"document_citations", Json::array()}});
    });
}

const SampleFeature feature(addRoutes);

} // namespace
} // namespace dizur::sample
