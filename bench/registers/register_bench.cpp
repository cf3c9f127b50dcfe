/*
 * Times the register screens against a budget of 16 ms, with 5,000 consumables in one test and
 * 200,000 rows of three kinds in the other. The rows are built in memory and given to the sample
 * workshop as its answer to a list route, which a RegisterScreen then reads. The large test holds
 * that answer back until the screen has asked for it, so the stall covers the reading and not the
 * making of the rows.
 */
#include "driver/ui_test.h"
#include "large_stock.h"
#include "sample/sample_workshop.h"
#include "screens/registers/register_screen.h"
#include "typing.h"
#include "widgets/kit/scrolling.h"

namespace dizur {
namespace {

class RegisterBench : public UiTest {
protected:
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
};

TEST_F(RegisterBench, FiveThousandConsumables)
{
    const Json alert = R"({"unit": "st", "reorder_level": 5, "stock_alert_enabled": true})"_json;
    Json items = Json::array();
    // Stock lots serve as consumables once the three alert fields are merged in. Their quantities
    // run from 0 to 39, so those with 0 to 5 are at or below the reorder level.
    for (Json item : LargeStock(5000).lots)
        items.append(item.merge(alert));
    workshop.on("GET /api/workshops/*/consumables", items);
    show<RegisterScreen>(workshop.signIn(), RegisterKind::Consumable);
    see("5000 varor");

    budget("A key press in the search", keyPressTime(*this, "Sök förbrukning, kategori eller plats"), 16);
    // Clears the filter before the scrolling is timed, so that a search left in the field cannot
    // shorten the list.
    click("Rensa filter");
    budget("A scrolled frame", scrolledFrameTime(widget<Scroller>()), 16);
}

/// 200,000 items of each register, as a workshop that registers every bag and spool for years might keep.
TEST_F(RegisterBench, EachRegisterOf200000StaysWithinAFrame)
{
    constexpr int count = 200'000;
    const AppSettings settings = workshop.signIn();
    for (const auto& [kind, section] : {std::pair(RegisterKind::Tool, "tools"),
             std::pair(RegisterKind::Consumable, "consumables"), std::pair(RegisterKind::Material, "materials")}) {
        JsonList rows;
        rows.reserve(count);
        for (int id = 1; id <= count; ++id) {
            rows.append(Json::object(
                {{"id", id}, {"name", u"Post nr "_s + intText(id)}, {"category", id % 7 ? "Lödning" : "Rengöring"},
                    {"manufacturer", "Termek"}, {"model", "LS-80"}, {"quantity", id % 50}, {"unit", "st"},
                    {"reorder_level", 5}, {"stock_alert_enabled", true}, {"location", u"Hylla "_s + intText(id % 300)},
                    {"notes", "Blyfritt, med flusskärna."}, {"thumbnail_image_id", nullptr}}));
        }
        const QString list = u"GET /api/workshops/*/"_s + section;
        workshop.on(list, Json(std::move(rows)));
        // The hold has to come before the screen opens, or the answer could arrive before the
        // stall is being measured.
        workshop.hold(list);
        show<RegisterScreen>(settings, kind);
        workshop.waitFor(list);
        const double stall = longestStallOf([&] {
            workshop.release();
            see(u"Post nr 1"_s);
            settle();
        });
        budget((std::string("Longest stall while 200,000 ") + section + " are read").c_str(), stall, 16);
        Scroller* scroller = ancestorOf<Scroller>(see(u"Post nr 1"_s));
        budget((std::string("A scrolled frame of 200,000 ") + section).c_str(), scrolledFrameTime(scroller), 16);
        workshop.forgetRequests();
    }
    // The loop ends with the materials, so theirs is the screen that is still open here.
    budget("A key press in the search of 200,000 materials", keyPressTime(*this, "Sök material, kategori eller plats"),
        16);
}

} // namespace
} // namespace dizur
