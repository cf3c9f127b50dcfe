/*
 * Times scrolling and typing in the library review with 8,000 proposals. They are copies of one
 * template that differ in token, item and source name, and the widget gets them directly as JSON.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "services/api/api_service.h"
#include "widgets/kit/scrolling.h"
#include "widgets/review/inventory_library_review.h"

namespace dizur {

using LibraryReview = UiTest;

TEST_F(LibraryReview, EightThousandReferences)
{
    const Json proposal = R"({"kind": "specification", "section": "components", "status": "review",
        "proposed": {"label": "Matningsspänning", "value": "16", "unit": "V", "conditions": "Vid 25 °C",
            "evidence": {"match": "exact", "checked_at": "2026-03-01", "description": "Tillverkarens datablad",
                "url": "https://example.com/datablad.pdf"}}})"_json;
    Json items;
    for (int number = 0; number < 8000; ++number) {
        // Four proposals in a row share an item and a name: numbers 508 to 511 belong to
        // Timerkrets 127.
        const Json identity = Json::object({{"source_name", u"Timerkrets "_s + intText(number / 4)}});
        items.append(proposal.with("token", intText(number)).with("item_id", number / 4).with("identity", identity));
    }
    show<InventoryLibraryReview>(
        ApiService(u"http://127.0.0.1"_s), 7, Json::object(), Json::object({{"items", items}}));
    see("8000 av 8000 förslag · 0 valda totalt");
    budget("A scrolled frame of 8,000 references", scrolledFrameTime(widget<Scroller>()), 16);

    // Puts the focus in the search field, where slowestKeyOf() sends its keys.
    type("Sök lagerpost, specifikation eller leverantör", "");
    budget("Key to painted result among 8,000 references", slowestKeyOf("krets 127"), 16);
    // Timerkrets 127 and 1270 to 1279 match, eleven names with four proposals each.
    see("44 av 8000 förslag · 0 valda totalt");
}

} // namespace dizur
