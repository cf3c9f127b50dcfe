#include "budget.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/review/duplicate_maintenance_screen.h"

namespace dizur {
namespace {

Json side(Id id, const QString& name)
{
    return Json::object({{"component_id", id}, {"merge_revision", intText(id) + u"-1"_s}, {"name", name},
        {"part_number", u"XQ"_s + intText(id)}, {"package", "0805"}, {"total_quantity", 12},
        {"lots", Json::array({Json::object({{"location", "Låda 4"}, {"quantity", 12}})})}});
}

using DuplicateMaintenanceBench = UiTest;

/// A scan that pairs each of 100,000 components with another. Twice as many pairs are more than the JSON reader takes
/// from one answer ("JSON-texten skulle ta mer än 292 MiB i minnet"), so this is near the most that the screen shows.
TEST_F(DuplicateMaintenanceBench, AScanOf50000PairsStaysWithinAFrame)
{
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    JsonList exact;
    JsonList possible;
    for (Id id = 1; id <= 50'000; ++id) {
        const Json pair = Json::object({{"left", side(2 * id, u"Motstånd nr "_s + intText(id))},
            {"right", side(2 * id + 1, u"Motstånd "_s + intText(id))}, {"score", 90},
            {"reasons", Json::array({"samma artikelnummer"})}});
        (id % 4 ? exact : possible).append(pair);
    }
    const QString scan = u"GET /api/workshops/*/inventory/duplicates"_s;
    workshop.on(scan,
        Json::object(
            {{"exact", Json(std::move(exact))}, {"possible", Json(std::move(possible))}, {"ignored_count", 3}}));
    workshop.hold(scan);
    show<DuplicateMaintenanceScreen>(workshop.signIn());
    workshop.waitFor(scan);
    const double stall = longestStallOf([&] {
        workshop.release();
        see("37500 exakta");
        settle();
    });
    budget("Longest stall while a scan of 50,000 pairs is read", stall, 16);
    const double tick = longestStallOf([&] {
        click("Markera alla säkra");
        see("Slå ihop markerade (37500)");
        settle();
    });
    budget("Longest stall while its 37,500 exact pairs are ticked", tick, 16);
    workshop.forgetRequests();
}

} // namespace
} // namespace dizur
