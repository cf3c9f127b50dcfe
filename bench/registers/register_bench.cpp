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
    for (Json item : LargeStock(5000).lots)
        items.append(item.merge(alert));
    workshop.on("GET /api/workshops/*/consumables", items);
    show<RegisterScreen>(workshop.signIn(), RegisterKind::Consumable);
    see("5000 varor");

    budget("A key press in the search", keyPressTime(*this, "Sök förbrukning, kategori eller plats"), 16);
    click("Rensa filter");
    budget("A scrolled frame", scrolledFrameTime(widget<Scroller>()), 16);
}

} // namespace
} // namespace dizur
