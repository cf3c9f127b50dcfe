#include "core/lists.h"
#include "driver/ui_test.h"
#include "support/stand_in_server.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/lot_card.h"
#include "widgets/stock/lot_form.h"
#include "widgets/stock/offline_library_card.h"
#include "widgets/stock/project_consumption.h"
#include "widgets/stock/stock_filters.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

class StockWidgetsTest : public UiTest {
protected:
    StockWidgetsTest() { sandbox.secureStore.values = {{"auth_access_token", "a"}, {"auth_refresh_token", "r"}}; }
    ~StockWidgetsTest() override { ProjectConsumptionContext::clear(); }

    View cardOf(qsizetype index)
    {
        // Puts a changed copy of the lot back into the list. The card shows it because .lot reads
        // the list again at each call: a delta of -1 on index 1 turns quantity 1 into 0.
        const auto adjust = [this, index](qint64 delta) {
            lots[index] = StockLot(lots[index].json().with("quantity", lots[index].quantity() + delta));
        };
        return lotCard({
            .lot = [this, index] { return lots[index]; },
            .aiValue = aiValues.active(lots[index].optId()),
            .thumbnail = index == 0 ? PictureSource::bytes(samplePng()) : PictureSource(),
            .onOpen = [this] { done.append("open"); },
            .onAdjust = adjust,
            .onSetQuantity = [this] { done.append("set"); },
            .onDatasheets = [this] { done.append("datasheets"); },
            .onPurchase = [this] { done.append("purchase"); },
        });
    }

    void showList()
    {
        // Built once, in the order of lots. Only the filter is read afresh by hits, so a lot that
        // changes later keeps its old search row.
        const auto rows = mapped(lots,
            [this](const StockLot& lot) { return lotSearchRow(lot, LocationTree(), aiValues.active(lot.id()), {}); });
        const auto hits = [this, rows] { return findHits(rows, filter); };
        const auto header = column({
            make<ProjectConsumptionToggle>(account),
            inventorySectionTabs(QStringList{"overview", "components", "tools", "locations"}, u"components"_s,
                [this](const QString& key) { done.append(key); }),
            inventoryFilters({filter, filtersOpen, FilterOptions::of(rows), [hits] { return hits().size(); }}),
            stockImageSizeSection(),
        });
        showView(virtualList(hits, [this](qsizetype index) { return cardOf(index); }).header(header));
    }

    StandInServer server;
    AppSettings account{StorageMode::Server, server.url(), 7, {}, {}, "member", {}};
    // The first lot has a value and a place. The second has links, no place and a single piece
    // left. The third is out of stock, has a long name and gets its value from aiValues alone.
    QList<StockLot> lots = records<StockLot>(R"([
        {"id":1,"name":"Resistor","category":"Motstånd","value_number":4700,"value_unit":"Ω","package":"0805",
         "mounting_type":"SMD","quantity":120,"location":"Skåp A / Låda 12"},
        {"id":2,"name":"NE555 timer","category":"IC","package":"DIP-8","manufacturer":"Exempel","part_number":"NE555P",
         "quantity":1,"datasheet_url":"https://example.org/a.pdf","purchase_url":"https://example.org/kop"},
        {"id":3,"name":"Elektrolyt ur nätaggregat, märkningen delvis bortsliten på ena sidan","category":"Kondensator",
         "subtype":"Radiell","quantity":0,"location":"Skåp B / Hylla 2 / Påse 14"}])"_json.items());
    AiValues aiValues{{AiValue(R"({"lot_id":3,"status":"corrected","display_number":470,"display_unit":"µF"})"_json)}};
    StockFilter filter;
    bool filtersOpen = false;
    LotDraft draft;
    QStringList done;
};

} // namespace

TEST_F(StockWidgetsTest, ACardFollowsItsLotAndEachPartDoesItsOwnThing)
{
    showView(column({cardOf(1)}));
    const QWidget* plus = see("Lägg till 1 i lagret");
    EXPECT_FALSE(shows("SLUT"));
    click("Ta bort 1 från lagret");
    see("Placering: Oplacerad · på denna plats: 0");
    see("SLUT");
    EXPECT_FALSE(isEnabled("Ta bort 1 från lagret"));
    // The same widget as before the click, so the card updated in place and did not build its
    // buttons anew.
    EXPECT_EQ(see("Lägg till 1 i lagret"), plus);

    // A click on the disabled button must not take the quantity below 0, or the text "0" could not
    // be clicked next. Nor may it reach the card behind, or done would begin with "open".
    QWidget* minus = see("Ta bort 1 från lagret");
    clickAt(minus, minus->rect().center());
    for (const char* part : {"0", "Datablad PDF", "Köp fler", "NE555 timer"})
        click(part);
    EXPECT_EQ(done, (QStringList{"set", "datasheets", "purchase", "open"}));
}

TEST_F(StockWidgetsTest, FiltersNarrowTheListAndAreClearedTogether)
{
    showList();
    see("3 träffar");
    click("Sök & filter");
    select("Alla kategorier", "IC");
    see("1 träff");

    // In 4k7 the multiplier stands inside the number, so the unit button leaves the text as typed.
    // The next value ends in a unit: there NF gives way to kΩ, and the leading space goes.
    type("Elektriskt värde", "4k7");
    click("kΩ");
    EXPECT_EQ(filter.electricValue, "4k7");
    type("Elektriskt värde", " 4,7 NF");
    click("kΩ");
    EXPECT_EQ(valueOf("Elektriskt värde"), "4,7 kΩ");
    // The only IC has no electric value. Once all categories count again, 4,7 kΩ finds the
    // resistor that is stored as 4700 Ω.
    see("0 träffar");
    select("Alla kategorier", "Alla kategorier");
    see("Motstånd · 4700 Ω");

    click("Rensa filter");
    see("3 träffar");
    EXPECT_EQ(valueOf("Elektriskt värde"), "");
    click("Komponenter");
    EXPECT_EQ(done, QStringList{"components"});
}

TEST_F(StockWidgetsTest, ThumbnailsFollowTheStoredSizeAndTheWindow)
{
    // With just this boolean stored, the size reads as Stor. A new choice is written as text under
    // a key of its own.
    sandbox.preferences.set("dizur_stock_image_large", true);
    const AnyView thumbnail = stockThumbnail({}, Icon::Memory, 74);
    showView(column({stockImageSizeToggle(), row({thumbnail})}));
    EXPECT_TRUE(isSelected("Stor"));
    EXPECT_EQ(thumbnail.widget()->width(), 170);

    click("Extra stor");
    waitUntil([&] { return thumbnail.widget()->width() == 311; });
    EXPECT_EQ(sandbox.preferences.getString("dizur_stock_image_size"), "extraLarge");
    // The chosen size stays the same; the narrower window alone takes the picture from 311 to 237.
    rootWidget().resize(899, 700);
    waitUntil([&] { return thumbnail.widget()->width() == 237; });
}

TEST_F(StockWidgetsTest, TheProjectTargetIsPickedAmongActiveProjectsAndStaysWithItsAccount)
{
    server.once("GET /api/projects", R"([{"id":1,"title":"Klar","status":"done"}])"_json);
    showView(column({make<ProjectConsumptionToggle>(account)}));
    click("Till projekt");
    see("Det finns inga aktiva projekt att välja.");

    // The title " Pump " is trimmed, a blank title falls back to the id as Projekt 12, and a
    // project without an id is left out.
    server.on("GET /api/projects", R"([{"id":4,"title":" Pump "}, {"id":12,"title":" "}, {"title":"Utan id"}])"_json);
    click("Till projekt");
    see("Projekt 12");
    EXPECT_FALSE(shows("Utan id"));
    click("Pump");
    see("Till projekt: Pump");
    click("Byt projekt");
    click("Avbryt");
    EXPECT_EQ(ProjectConsumptionContext::target(account).value().purposeText(-1), "Uttag till Pump");

    // A failed read shows the server's message and leaves the chosen target alone, as the check on
    // id 4 confirms.
    server.refuse("GET /api/projects", 500, "Trasig");
    click("Byt projekt");
    see("Kunde inte läsa projekt: Exception: Trasig");
    ProjectConsumptionContext::enterAccount(account);
    EXPECT_EQ(ProjectConsumptionContext::target(account).value().id, 4);

    AppSettings other = account;
    other.userId = 8;
    EXPECT_FALSE(ProjectConsumptionContext::target(other));
    // Entering another account drops the target, so that even the first account has none
    // afterwards. Entering the same account again, as above, kept it.
    ProjectConsumptionContext::enterAccount(other);
    EXPECT_FALSE(ProjectConsumptionContext::target(account));
}

TEST_F(StockWidgetsTest, TheFormMarksAMistypedNumberAndKeepsAnUnlistedLocation)
{
    // Id 9 is not in the list below, so the picker shows the name given as its last argument.
    draft.locationId = 9;
    const auto locations = records<Location>(R"([{"id":2,"path":"Skåp / Låda"}, {"id":1,"name":"Skåp"}])"_json.items());
    showView(column({
        lotField(draft, &LotDraft::valueNumber),
        locationPicker(u"Plats"_s, draft.locationId, locations, u"Gamla hyllan"_s),
    }));
    type("Värde", "4k7");
    see("Ogiltigt tal: Värde.");
    EXPECT_EQ(valueOf("Plats"), "Gamla hyllan");
    select("Plats", "Skåp / Låda");
    EXPECT_EQ(draft.locationId, 2);
    select("Plats", "Oplacerad");
    EXPECT_FALSE(draft.locationId);
}

TEST_F(StockWidgetsTest, Tour)
{
    showList();
    see("Tolkat värde (ej verifierat): 470 µF · manuellt rättat");
    snap("stock-cards");

    server.on("GET /api/projects", R"([{"id":4,"title":"Pump"}, {"id":5,"title":"Radio","status":"paused"}])"_json);
    click("Till projekt");
    see("Pausad");
    snap("stock-project-target");
    click("Pump");
    click("Sök & filter");
    click("Extra stor");
    snap("stock-filters");

    // The third reference says nothing about identity_changed and still gets the warning checked
    // below: the two others, which say false outright, are the ones that count as unchanged.
    showView(scrollable(column({offlineLibraryCard(records<LibraryReference>(R"([
        {"kind":"specification","identity_changed":false,"reference":{"label":"Matning","value":16,"unit":"V",
         "conditions":"Vid 25 °C","evidence":{"match":"exact","url":"https://example.org/a.pdf"}}},
        {"kind":"purchase_link","identity_changed":false,"source":{"favorite":true},
         "reference":{"supplier":"Butiken","manufacturer_part_number":"NE555P"}},
        {"kind":"datasheet","reference":{"title":"Timer","evidence":{"match":"family"}}}])"_json.items()))})));
    click("Tekniskt referensbibliotek – offline");
    see("VARNING: lageridentitet ändrad – använd inte som aktuell uppgift\nFamiljereferens");
    snap("stock-offline-library");
}

} // namespace dizur
