/*
 * Answers the AI budget, the update feed, the video storage and an empty list of contributions.
 * What a client changes here sits in shared pointers that the route handlers capture, so it lives
 * as long as the routes do, and every workshop starts from the same values. The videos are counted
 * from the workshop's table at each request.
 */
#include "core/build_settings.h"
#include "sample/sample_workshop.h"

namespace dizur {
namespace {

void addRoutes(SampleWorkshop& workshop)
{
    const auto budget = std::make_shared<Json>(
        R"({"estimated_spent_sek": 12.4, "monthly_budget_sek": 200.0, "daily_budget_sek": 25.0, "session_budget_sek": 10.0})"_json);
    workshop.on("GET /api/workshop/ai/budget", [budget](const ServerRequest&) { return *budget; });
    // A merge, so what the request leaves out stays: sending just the limits keeps the 12.4
    // already spent.
    workshop.on("PATCH /api/workshop/ai/budget",
        [budget](const ServerRequest& request) { return budget->merge(request.json); });
    workshop.on(
        "GET /api/dizur/windows/latest", Json::object({{"version", build::version}, {"download_url", "/dizur.zip"}}));
    const auto videoRoot = std::make_shared<QString>(u"/srv/dizur/video"_s);
    workshop.on("GET /api/projects/video-storage/settings", [&workshop, videoRoot](const ServerRequest&) {
        const JsonList& videos = workshop.table("project_videos").rows;
        qint64 bytes = 0;
        for (const Json& video : videos)
            bytes += video["file_size_bytes"].asInt();
        return Json::object({{"root_path", *videoRoot}, {"video_count", videos.size()}, {"video_bytes", bytes},
            {"free_bytes", 250000000000}});
    });
    // Every video lives under the one root, so moving them moves them all.
    workshop.on("PUT /api/projects/video-storage/settings", [&workshop, videoRoot](const ServerRequest& request) {
        *videoRoot = request.json["root_path"].asString();
        // The answer is a count alone: the rows stay as they are, and without `migrate_existing`
        // it is 0.
        const bool move = request.json["migrate_existing"].isTrue();
        return Json::object({{"moved", move ? workshop.table("project_videos").rows.size() : 0}});
    });
    workshop.on("GET /api/projects/dummies/contributions", Json::array());
}

const SampleFeature feature(addRoutes, nullptr, SampleFeature::Stage::Basic);

} // namespace
} // namespace dizur
