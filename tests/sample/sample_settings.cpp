#include "core/build_settings.h"
#include "sample/sample_workshop.h"

namespace dizur {
namespace {

void addRoutes(SampleWorkshop& workshop)
{
    const auto budget = std::make_shared<Json>(
        R"({"estimated_spent_sek": 12.4, "monthly_budget_sek": 200.0, "daily_budget_sek": 25.0, "session_budget_sek": 10.0})"_json);
    workshop.on("GET /api/workshop/ai/budget", [budget](const ServerRequest&) { return *budget; });
    workshop.on("PATCH /api/workshop/ai/budget",
        [budget](const ServerRequest& request) { return budget->merge(request.json); });
    workshop.on(
        "GET /api/dizur/windows/latest", Json::object({{"version", build::version}, {"download_url", "/dizur.zip"}}));
    workshop.on("GET /api/projects/video-storage/settings",
        R"({"root_path": "/srv/dizur/video", "video_bytes": 0, "free_bytes": 250000000000})"_json);
    workshop.on("GET /api/projects/dummies/contributions", Json::array());
}

const SampleFeature feature(addRoutes, nullptr, SampleFeature::Stage::Basic);

} // namespace
} // namespace dizur
