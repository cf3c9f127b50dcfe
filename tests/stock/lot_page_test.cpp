/*
 * Tests the page of a single lot: bookings, edits, removal, pictures, AI identification and the
 * offline copy. A test opens the page with a lot, presses what a user would, and compares the
 * screen with the sample server's tables and requests. The page runs as a task held by the
 * fixture, and answer() waits for its closing result. Much here turns on telling a clear refusal
 * from an answer that leaves the outcome open, since the latter makes the page read the lot again.
 * Some tests switch settings to local storage before opening the page.
 */
#include "core/sha256.h"
#include "driver/ui_test.h"
#include "models/stock/lot_identity.h"
#include "sample/sample_stock.h"
#include "screens/stock/lot/component_detail_screen.h"
#include "services/api/server_reachability.h"
#include "services/local/local_store.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/zoom_view.h"
#include "widgets/stock/project_consumption.h"

namespace dizur {
namespace {

// The star matches whichever lot is addressed. A test that cares which one it was compares the
// real path through line().
const QString saveRoute = "PATCH /api/inventory/*";
const QString adjustRoute = "POST /api/inventory/*/adjust";
const QString lotList = "GET /api/workshops/*/inventory";
const QString budgetRoute = "GET /api/workshop/ai/budget";

class LotPage : public UiTest {
protected:
    // The chosen project is static state that outlives a test, so it would otherwise turn up in
    // the next one's bookings.
    ~LotPage() override { ProjectConsumptionContext::clear(); }

    void openPage(const Json& lot, std::optional<OfflineComponentDetailData> offline = {})
    {
        // Opening a page replaces the held task, so a test that opens a second page closes the
        // first before it does so.
        m_visit = host().open<ComponentDetailScreen>(settings, StockLot(lot), offline);
        see("Komponentinformation");
        settle();
    }

    void openLot(Id id) { openPage(stored(id)); }
    Json stored(Id id) { return sample::lot(workshop, id); }
    // Moves the task out, so it can be awaited once per opened page, and a page must have been
    // opened before.
    std::optional<bool> answer() { return await(std::move(*m_visit)); }

    // Leaves the web choice as the dialog offers it. Tests that change it press the steps
    // themselves.
    void analyse()
    {
        click("Fördjupa identifiering");
        click("Starta analys");
    }

    // Holds one good and one unreadable picture, and datasheets in three states, of which the
    // first has a verified local copy. The PDF is named with 64 characters, the length of a
    // SHA-256 digest in hex.
    OfflineComponentDetailData offlineData()
    {
        const auto document = [](const char* state) {
            return DatasheetDetail(Json::object(
                {{"state", state}, {"url", "https://example.com/a.pdf"}, {"checked_at", "2025-03-01T10:00:00Z"}}));
        };
        return {
            .imageFiles = {sandbox.makeFile("1.png", samplePicture(1)), sandbox.makeFile("2.png", "no picture")},
            .pdfFiles = {sandbox.makeFile(QString(64, u'a') + ".pdf", "%PDF-")},
            .pdfDetails = {document("stored").withLocallyVerified(true), document("failed"), document("blocked")},
            .aiValues = {AiValue(R"({"display_number": 4.7, "display_unit": "kΩ"})"_json)},
        };
    }

    // Must stand before settings, whose initial value comes from signing in to it: members are
    // initialised in order of declaration.
    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();

private:
    // Declared last and therefore destroyed first, while the server and the settings still exist.
    std::optional<Task<std::optional<bool>>> m_visit;
};

TEST_F(LotPage, QuantityChangesAreBookedOneAtATimeToTheChosenProject)
{
    ProjectConsumptionContext::setTarget(settings, {1, "Pump"});
    openLot(12);
    // The answer is held back so that the buttons can be examined in the middle of a booking.
    workshop.hold(adjustRoute);
    click("Ta bort 1");
    EXPECT_EQ(workshop.waitFor(adjustRoute).json["purpose_text"], "Uttag till Pump");
    EXPECT_FALSE(isEnabled("Lägg till 1"));
    EXPECT_FALSE(isEnabled("Radera komponent"));
    workshop.release();

    click("2 st");
    // The dialog opens with the present balance, so confirming it untouched is a change of 0 and
    // books nothing.
    click("Sätt saldo");
    workshop.once(adjustRoute, ServerAnswer::error(409, "Låst."));
    click("Lägg till 1");
    see("Exception: Låst.");
    click("2 st");
    type("Nytt antal", "0");
    click("Sätt saldo");
    see("SLUT I LAGER");
    settle();
    EXPECT_FALSE(isEnabled("Ta bort 1"));
    // The three are the withdrawal from 3 to 2, the refused addition and the new balance of 0. The
    // unchanged balance sent none.
    EXPECT_EQ(workshop.count(adjustRoute), 3);
    EXPECT_EQ(stored(12)["quantity"], 0);
}

// What is no count of 0 or more, or more than a lot holds, leaves the dialog as it is, with nothing said and nothing
// booked.
TEST_F(LotPage, TourOfANewBalanceThatIsNoCountALotCanHold)
{
    openLot(12);
    click("3 st");
    // The last input is 2^31, one more than a signed 32-bit number holds. The largest that fits is
    // accepted below.
    checkSilentRefusals(workshop, adjustRoute, "Nytt antal", "Sätt saldo", {"", "abc", "-1", "2,5", "2147483648"});
    snap("lot-balance-beyond-a-lot");
    type("Nytt antal", "2147483647");
    click("Sätt saldo");
    settle();
    // One booking in all, so none of the refused inputs was sent.
    EXPECT_EQ(workshop.count(adjustRoute), 1);
    EXPECT_EQ(stored(12)["quantity"], 2147483647);
}

TEST_F(LotPage, APressWhoseOutcomeIsUnknownShowsTheLotAsStored)
{
    openLot(12);
    see("3 st");
    // The server books the change but its answer never arrives. The page learns of 4 by reading
    // the lot again.
    workshop.loseNextAnswer(adjustRoute);
    click("Lägg till 1");
    see("Anslutningen till servern bröts. Ändringen kan redan vara bokförd – kontrollera saldot.");
    see("4 st");
    // Nothing is booked this time, but a 503 does not tell the page so. It gives the same warning
    // and the balance stays at 4.
    workshop.refuse(adjustRoute, 503);
    click("Ta bort 1");
    see("Kunde inte ändra lagret (503). Ändringen kan redan vara bokförd – kontrollera saldot.");
    settle();
    EXPECT_EQ(workshop.count(lotList), 2);
    workshop.refuse(adjustRoute, 409, "Låst.");
    click("Ta bort 1");
    see("Exception: Låst.");
    settle();
    // A 409 is a clear no. There is nothing to find out, so the number of reads stays where it
    // was.
    EXPECT_EQ(workshop.count(lotList), 2);
    EXPECT_EQ(stored(12)["quantity"], 4);
}

TEST_F(LotPage, TourOfAChangeAnsweredWithAnotherLotWhichLeavesThePageOnItsOwnLot)
{
    openLot(12);
    see("3 st");
    const QString refusal = "Servern svarade med ID 8 när ID 12 efterfrågades, så svaret används inte.";
    // The booking on lot 12 is carried out, and just the answer is swapped for lot 8. The page
    // must reject that answer and still arrive at 4.
    workshop.replaceNextAnswer(adjustRoute, stored(8));
    click("Lägg till 1");
    see(refusal + " Ändringen kan redan vara bokförd – kontrollera saldot.");
    see("4 st");
    snap("lot-answer-for-another-lot");
    click("Redigera");
    type("Tillverkare", "Elkon");
    workshop.replaceNextAnswer(saveRoute, stored(8));
    click("Spara");
    see(containing(refusal));
    see(containing("Ändringen kan redan vara sparad"));
    // The lot is no longer as the form opened: it holds the change already.
    click("Spara");
    see(containing("Lagerposten har ändrats sedan den lästes."));
    click("Avbryt");
    see("Elkon");
    EXPECT_FALSE(shows("Timerkrets NE555"));
    // What the page does next is done to its own lot, not to the one in the answer.
    click("Radera komponent");
    click("Radera");
    EXPECT_EQ(answer(), true);
    EXPECT_EQ(workshop.last("DELETE /api/inventory/*").line(), "DELETE /api/inventory/12");
    // Had the page adopted the lot in the answer, the removal would have hit this one.
    EXPECT_TRUE(workshop.table("lots").has(8));
}

// An answer that names no lot is the lot's as stored: the page takes it, and what it does next is still done to its
// own lot.
TEST_F(LotPage, AChangeAnsweredWithoutAnIdIsTakenForThePagesOwnLot)
{
    openLot(12);
    see("3 st");
    // Takes the lot by value, so removing the id touches a copy.
    const auto withoutId = [&](Json lot) {
        lot.remove("id");
        return lot;
    };
    // The answer is made before the booking, while 3 are still stored, so the new quantity has to
    // be put in by hand.
    workshop.replaceNextAnswer(adjustRoute, withoutId(stored(12).with("quantity", 4)));
    click("Lägg till 1");
    see("4 st");
    EXPECT_FALSE(shows(containing("efterfrågades")));
    click("Redigera");
    type("Tillverkare", "Elkon");
    workshop.replaceNextAnswer(saveRoute, withoutId(stored(12).with("manufacturer", "Elkon").with("quantity", 4)));
    click("Spara");
    see("Elkon");
    EXPECT_FALSE(shows(containing("Ändringen kan redan vara sparad")));
    click("Lägg till 1");
    see("5 st");
    EXPECT_EQ(workshop.last(adjustRoute).line(), "POST /api/inventory/12/adjust");
    click("Radera komponent");
    click("Radera");
    EXPECT_EQ(answer(), true);
    EXPECT_EQ(workshop.last("DELETE /api/inventory/*").line(), "DELETE /api/inventory/12");
}

TEST_F(LotPage, ANewBalanceIsReckonedFromTheLotAsStoredInEitherMode)
{
    const auto setBalance = [&](const QString& shown, const QString& typed) {
        click(shown);
        type("Nytt antal", typed);
        click("Sätt saldo");
        settle();
    };
    openLot(12);
    // Books behind the page's back: 1 is stored while the page shows 3. Setting 10 must book 9;
    // reckoned from the shown 3 it would book 7 and end at 8.
    sample::book(workshop, 12, -2);
    setBalance("3 st", "10");
    see("10 st");
    EXPECT_EQ(stored(12)["quantity"], 10);
    sample::book(workshop, 12, -5);
    // The typed number equals the one shown, yet 5 are stored. The page must not take this for no
    // change, but book the missing 5.
    setBalance("10 st", "10");
    EXPECT_EQ(stored(12)["quantity"], 10);
    EXPECT_EQ(workshop.last(adjustRoute).json["quantity_delta"], 5);

    // Settings are read when a page is opened, so this takes effect from the next openPage.
    settings = {.mode = StorageMode::Local};
    const LocalStore store;
    const StockLot relay = await(store.addInventory({.name = "Relä"}, 5));
    const Id lot = relay.id();
    openPage(relay);
    // The store goes from 5 to 3 while the page still shows 5, so a balance of 8 means booking 5.
    await(store.adjustInventory(lot, -2));
    setBalance("5 st", "8");
    see("8 st");
    EXPECT_EQ(await(store.getInventory(lot))->quantity(), 8);
    // Here the store has reached 9 by itself. Setting 9 changes nothing there, but the page must
    // still catch up from 8.
    await(store.adjustInventory(lot, 1));
    setBalance("8 st", "9");
    see("9 st");
    EXPECT_EQ(await(store.getInventory(lot))->quantity(), 9);
}

// Another Dizur on the same local file edits the lot while the form is open. What this form did not touch stays as the
// other left it; on the server, the lot's snapshot makes the server refuse such an edit instead.
TEST_F(LotPage, ALocalEditKeepsWhatAnotherDizurChangedInTheFieldsItLeftAlone)
{
    settings = {.mode = StorageMode::Local};
    const LocalStore store;
    const StockLot relay = await(store.addInventory({.name = "Relä", .notes = "Gammal"}, 5));
    openPage(relay);
    click("Redigera");
    type("Namn *", "Relä 12 V");
    // Read after the form has opened, and written back whole with just the notes changed. The form
    // therefore holds an outdated note when it is saved.
    LotFields other = LotFields::of(*await(store.getInventory(relay.id())));
    other.notes = "Sorterad i låda 3";
    await(store.updateInventory(relay.id(), other));
    click("Spara");
    see("Relä 12 V");
    settle();
    const StockLot after = *await(store.getInventory(relay.id()));
    EXPECT_EQ(after.name(), "Relä 12 V");
    EXPECT_EQ(after["notes"], "Sorterad i låda 3");
    EXPECT_EQ(after.quantity(), 5);
}

TEST_F(LotPage, AnEditSavesACategoryAsTypedAndLeavesTheLotsOwnAsItIs)
{
    settings = {.mode = StorageMode::Local};
    const LocalStore store;
    const StockLot relay = await(store.addInventory({.name = "Relä", .category = "relä"}, 5));
    openPage(relay);
    click("Redigera");
    type("Namn *", "Relä 12 V");
    // The category was not touched, so the save must not turn it into the spelling of a listed
    // one.
    click("Spara");
    see("Relä 12 V");
    settle();
    EXPECT_EQ(await(store.getInventory(relay.id()))->category(), "relä") << "left as it was stored";

    click("Redigera");
    type("Kategori", " DIOD ");
    click("Spara");
    seeGone("Redigera komponent");
    settle();
    EXPECT_EQ(await(store.getInventory(relay.id()))->category(), "DIOD");
}

TEST_F(LotPage, TheKeyboardStaysOnPlusAcrossABooking)
{
    openLot(12);
    // Focus is set once. Booking disables the button for a while, which can move the focus away;
    // the second Space would then miss and "5 st" would never come.
    see("Lägg till 1")->setFocus();
    for (const char* quantity : {"4 st", "5 st"}) {
        press(Qt::Key_Space);
        see(quantity);
    }
}

TEST_F(LotPage, TourOfAnEditWhosePlacesCouldNotBeReadWhichOpensWithoutAMessage)
{
    openLot(5);
    workshop.once("GET /api/workshops/7/locations", ServerAnswer::error(500));
    // Compared with the list after the form has opened, so messages from before do not count.
    const QStringList told = snackTexts();
    click("Redigera");
    see("Redigera komponent");
    settle();
    EXPECT_FALSE(shows(containing("Placeringarna")) || shows(containing("(500)")));
    EXPECT_EQ(snackTexts(), told);
    snap("lot-edit-places-not-read");
}

TEST_F(LotPage, ARefusedEditKeepsWhatWasTypedAndAnUnreadPlaceIsKept)
{
    const Json before = stored(5);
    // The form cannot list any places in this test, yet saving must not drop the one the lot has.
    workshop.refuse("GET /api/workshops/7/locations", 500);
    openLot(5);
    click("Redigera");
    type("Namn *", " ");
    EXPECT_FALSE(isEnabled("Spara"));
    type("Namn *", "Elektrolyt");
    type("Värde", "4,7x");
    click("Spara");
    see("Ogiltigt tal: Värde.");
    // The mistyped number is caught in the form, before anything is sent.
    EXPECT_EQ(workshop.count(saveRoute), 0);

    type("Värde", "0,0047");
    workshop.once(saveRoute, ServerAnswer::error(503, "Försök senare."));
    click("Spara");
    see("Exception: Försök senare. Ändringen kan redan vara sparad – kontrollera innan du försöker igen.");
    click("Spara");
    see("0.0047 µF");
    // The lot as it was before the edit goes along, so that the server can tell whether it has
    // changed since.
    EXPECT_EQ(workshop.last(saveRoute).json["expected_inventory"], inventoryReuseSnapshot(before));
    EXPECT_FALSE(workshop.last(saveRoute).json.has("confirmed_shared_lot_ids"));
    // Compares the whole lot: beyond the two typed fields nothing may differ, the location
    // included.
    EXPECT_EQ(stored(5), before.with("name", "Elektrolyt").with("value_number", 0.0047));

    settle();
    // Counted over the opening, a failed save and a good one.
    EXPECT_EQ(workshop.count("GET /api/workshops/7/library/components/5"), 2);
    EXPECT_EQ(workshop.count("GET /api/inventory/5/ai-value"), 1);
}

// A mistyped number is refused as that field's alone, beneath it and by the buttons: the refusal goes as that field
// changes, and stays as any other does. A failed save is about no field and stays until the next press.
TEST_F(LotPage, AMistypedNumberIsRefusedUntilThatFieldChanges)
{
    openLot(5);
    click("Redigera");
    const std::pair<QString, QString> numbers[] = {{"Värde", "0,0047"}, {"Antal pinnar", "2"}};
    for (const auto& [field, corrected] : numbers) {
        SCOPED_TRACE(field.toStdString());
        const QString refusal = "Ogiltigt tal: " + field + ".";
        type(field, "x");
        click("Spara");
        EXPECT_EQ(count(refusal), 2);
        type("Tillverkare", "Elkon");
        type("Övrigt / anteckning", "Från reparationen");
        EXPECT_EQ(count(refusal), 2);
        // Correcting the field is enough to remove both copies of the refusal, without another
        // press.
        type(field, corrected);
        seeGone(refusal);
    }

    workshop.once(saveRoute, ServerAnswer::error(409, "Komponenten är låst."));
    click("Spara");
    see(containing("Komponenten är låst."));
    type("Tillverkare", "Nichicon");
    // Even a change of the very field that was refused before leaves this message, as it concerns
    // the save as a whole.
    type("Värde", "0,01");
    EXPECT_TRUE(shows(containing("Komponenten är låst.")));
    click("Spara");
    seeGone("Redigera komponent");
    EXPECT_EQ(workshop.last(saveRoute).json["manufacturer"], "Nichicon");
}

TEST_F(LotPage, ASharedComponentChangesOnlyWhenAllItsLotsAreConfirmed)
{
    // The lot claims to be alone in its component while the server knows of two. The edit must
    // stop until the lot is read anew.
    openPage(stored(1).with("component_lot_ids", Json::array({1})));
    click("Redigera");
    click("Spara");
    see("Läs om komponenten innan gemensam redigering.");
    click("Avbryt");
    click("Tillbaka");

    // The ids are given as 2, 1 but shown in ascending order.
    openPage(stored(1).with("component_lot_ids", Json::array({2, 1})));
    click("Redigera");
    type("Tillverkare", "Elkon");
    select("Plats", "Oplacerad");
    click("Spara");
    see("Tekniska uppgifter delas av 2 lagerposter (1, 2). Ändra bara om samtliga är samma komponent.");
    // Closes just the question. The form remains, and the next press asks again instead of taking
    // the first as consent.
    click("Avbryt");
    click("Spara");
    EXPECT_EQ(workshop.count(saveRoute), 0);
    click("Bekräfta alla lagerposter");
    seeGone("Redigera komponent");
    settle();
    // The manufacturer belongs to the component and so reaches lot 2 as well. The location is lot
    // 1's own.
    EXPECT_EQ(stored(2)["manufacturer"], "Elkon");
    EXPECT_EQ(stored(1)["location_id"], nullptr);

    workshop.refuse(budgetRoute, 500);
    click("Fördjupa identifiering");
    see("Serverns reservation kunde inte läsas. Kunde inte läsa AI-budgeten (500). Den brukar vara högst 3.00 kr för "
        "detta steg.");
    click("Starta analys");
    click("Använd verifierade uppgifter");
    see(containing("AI-resultatet gäller en lagerpost."));
    // The one save is the confirmed edit. The analysis result was turned down without a request,
    // as it concerns a single lot.
    EXPECT_EQ(workshop.count(saveRoute), 1);
}

TEST_F(LotPage, TourOfADeepIdentificationWhoseReserveCouldNotBeRead)
{
    workshop.once(budgetRoute, ServerAnswer::error(503));
    openLot(8);
    click("Fördjupa identifiering");
    see("Serverns reservation kunde inte läsas. Kunde inte läsa AI-budgeten (503). Den brukar vara högst 3.00 kr för "
        "detta steg.");
    snap("lot-deep-reserve-not-read");
    click("Avbryt");
    // The reserve is asked for each time the question opens, so the new answer shows without
    // reopening the page.
    workshop.on(budgetRoute, R"({"deep_identify_reserve_sek": 1.5})"_json);
    click("Fördjupa identifiering");
    see("Servern reserverar högst 1.50 kr för detta steg.");
}

// A lost answer may have been a paid analysis: the next press asks for the same run, which the server can know, with
// the same web choice.
TEST_F(LotPage, TourOfADeepIdentificationWhoseAnswerIsLostAskedForAgainUnderTheSameRun)
{
    const QString route = "POST /api/workshop/inventory/8/deep-identify";
    const auto sentRun = [&] { return workshop.last(route).json["session_id"].text(); };
    const QString mayBeDone = "Analysen kan redan vara gjord och debiterad – en ny start skickar samma körning, så att "
                              "servern kan känna igen den.";
    openLot(8);
    // Covers a connection that breaks and a gateway error. Neither tells whether the analysis was
    // made.
    for (const ServerAnswer& spoiled : {ServerAnswer::drop(), ServerAnswer::error(502, u"Bad Gateway"_s)}) {
        SCOPED_TRACE(spoiled.status);
        // Time passes before each press, so an equal session id later cannot be explained by two
        // runs starting at the same moment.
        sandbox.clock.advance(1s);
        workshop.replaceNextAnswer(route, spoiled);
        click("Fördjupa identifiering");
        // Web search is on when the question opens for a new run, so this press turns it off.
        click("Tillåt webbsökning");
        click("Starta analys");
        see(containing(mayBeDone));
        if (spoiled.status == 502)
            snap("lot-deep-unclear");
        const QString lost = sentRun();

        sandbox.clock.advance(1s);
        analyse();
        click("Behåll nuvarande");
        EXPECT_EQ(sentRun(), lost);
        // The budget is asked about under the same run as well, so the reserve shown belongs to
        // the run that is sent.
        EXPECT_EQ(workshop.last(budgetRoute).query("session_id"), lost);
        // analyse() leaves the web choice alone, so the false comes from the lost run. A new run
        // would have started with true.
        EXPECT_EQ(workshop.last(route).json["allow_web"], false);

        // A run that has answered is over, and so is one whose question the user changed.
        sandbox.clock.advance(1s);
        analyse();
        click("Behåll nuvarande");
        EXPECT_NE(sentRun(), lost);
        workshop.replaceNextAnswer(route, spoiled);
        sandbox.clock.advance(1s);
        analyse();
        see(containing(mayBeDone));
        const QString second = sentRun();
        sandbox.clock.advance(1s);
        click("Fördjupa identifiering");
        // Turns web search off while the lost run had it on. That is another question, so the run
        // may not be reused.
        click("Tillåt webbsökning");
        click("Starta analys");
        click("Behåll nuvarande");
        EXPECT_NE(sentRun(), second);
        EXPECT_EQ(workshop.last(route).json["allow_web"], false);
        sandbox.clock.advance(10s); // for the snack bars to leave
    }
}

TEST_F(LotPage, ADeepIdentificationSavesOnlyWhatIsVerifiedAndNotBlank)
{
    const Json before = stored(8);
    workshop.on(budgetRoute, R"({"deep_identify_reserve_sek": 1.5})"_json);
    openLot(8);
    click("Fördjupa identifiering");
    see("Servern reserverar högst 1.50 kr för detta steg.");
    click("Tillåt webbsökning");
    click("Starta analys");
    see("Artikelnummer: Kunde inte verifieras");
    see("Inköpsställe: Verifierat");
    see("AI-kostnad: 0.420 kr · säkerhet 83 % · webbsökning använd");
    EXPECT_EQ(workshop.last().json["allow_web"], false);
    EXPECT_EQ(workshop.last().json["session_id"], workshop.last(budgetRoute).query("session_id"));
    click("Behåll nuvarande");
    settle();
    // The result was shown but not accepted, so the lot is unchanged in every field.
    EXPECT_EQ(stored(8), before);

    analyse();
    click("Använd verifierade uppgifter");
    see("Det verifierade AI-resultatet har sparats.");
    // Three fields change and no more. The article number, shown above as not verified, must not
    // be among them.
    EXPECT_EQ(stored(8),
        before.with("manufacturer", "Nordkomp")
            .with("datasheet_url", "https://example.com/datablad/nk.pdf")
            .with("estimated_new_price", 8.5));
}

TEST_F(LotPage, APictureWhoseAnswerIsLostSaysItMayBeStored)
{
    openLot(8);
    const auto picture = [this] {
        // The picker's answer is set before the press that opens it. The steps may run repeatedly,
        // so each run sets it anew.
        sandbox.pickers.willPick(sandbox.makeFile("ny.png", samplePng()));
        click("Lägg till bild");
    };
    // The last two entries name a field and its typed text. A picture has none, so they are empty.
    checkUnclearWrites(workshop,
        {{"picture", picture, "Bildfil", "POST /api/inventory/8/images", "GET /api/inventory/8/images", {}, {}}});
}

TEST_F(LotPage, AnEditOrRemovalWhoseAnswerIsLostSaysItMayBeDone)
{
    const Json row = workshop.table("lots").row(5);
    const Json lot = stored(5);
    // Brought up here because reopen asks what is shown before it has opened any page.
    host();
    const auto reopen = [this, lot] {
        // A second press of the edit is refused: the first changed the lot that the form opened with.
        if (shows("Redigera komponent"))
            click("Avbryt");
        if (shows("Komponentinformation"))
            click("Tillbaka");
        openPage(lot);
    };
    const auto edit = [this, row, reopen] {
        // An earlier press may have stored the edit, so the row is put back before the page opens
        // on the lot as it was.
        workshop.table("lots").update(5, row);
        reopen();
        click("Redigera");
        type("Tillverkare", "Nordkomp");
    };
    const auto removal = [this, row, reopen] {
        // The row is missing if an earlier removal went through, and must be there again for the
        // next one.
        if (!workshop.table("lots").has(5))
            workshop.table("lots").add(row);
        reopen();
        click("Radera komponent");
    };
    checkUnclearWrites(workshop,
        {
            {"edit", edit, "Spara", saveRoute, lotList, "Tillverkare", "Nordkomp"},
            {"removal", removal, "Radera", "DELETE /api/inventory/5", lotList, {}, {}},
        });
    // A lot found gone leaves its page; one that is still stored keeps it.
    EXPECT_EQ(answer(), true);
    // A plain refusal, unlike the lost answers above: the message appears and the page stays open.
    workshop.replaceNextAnswer("DELETE /api/inventory/5", ServerAnswer::error(409, "Lagerposten används."));
    removal();
    click("Radera");
    see(containing(u"Lagerposten används."_s));
    EXPECT_TRUE(shows("Komponentinformation"));
}

// The form sends the lot as it was when the form opened, however often it is pressed: a change made meanwhile on
// another computer is refused rather than overwritten, also after a press whose answer said nothing of what was
// stored has made the page read the lot again.
TEST_F(LotPage, TourOfASecondPressAfterAnUnknownOutcomeWhichStillSendsTheLotAsTheFormOpened)
{
    const Json changeElsewhere = R"({"manufacturer": "Nordkomp"})"_json;
    const Json anotherLotOfTheComponent = R"({"component_id": 101, "quantity": 4, "location_id": 3})"_json;
    struct Case {
        const char* name;
        Id lot;
        std::function<void()> elsewhere;
        QString refusal;
        // Marks a lot whose component has several lots, so that each press of save also brings up
        // the question to confirm them.
        bool shared = false;
    };
    const QList<Case> cases = {
        {"the lot changed", 5, [&] { workshop.table("lots").update(5, changeElsewhere); },
            "Lagerposten har ändrats sedan den lästes."},
        {"another lot joined its component", 1, [&] { workshop.table("lots").add(anotherLotOfTheComponent); },
            "Komponenten delas av flera lagerposter.", true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // Taken before the change made elsewhere. Both presses must send exactly this, whatever
        // the page has read in between.
        const Json opened = inventoryReuseSnapshot(stored(item.lot));
        openLot(item.lot);
        click("Redigera");
        type("Övrigt / anteckning", "Sorterade vid inventeringen.");
        const auto press = [this, &item] {
            click("Spara");
            if (item.shared) {
                see(containing(u"Tekniska uppgifter delas av 2 lagerposter (1, 2)."_s));
                click("Bekräfta alla lagerposter");
            }
        };
        // Changes the table while the form is open. In the second case a third lot joins component
        // 101, while the form still asks about lots 1 and 2.
        item.elsewhere();
        const Json changed = workshop.table("lots").row(item.lot);
        // The cases share one server, so requests are counted from here and not from zero.
        const qsizetype saves = workshop.count(saveRoute);
        const qsizetype reads = workshop.count(lotList);
        workshop.once(saveRoute, ServerAnswer::error(503, "Tillfälligt fel"));
        press();
        see(containing("Ändringen kan redan vara sparad"));
        // Without waiting for the page's new read, the second press could come too early to show
        // that the read leaves the form's snapshot alone.
        waitUntil([&] { return workshop.count(lotList) > reads; });
        press();
        see(containing(item.refusal));
        if (!item.shared)
            snap("lot-edit-changed-since-opened");
        // Both presses reached the server, so it was the server that refused the second and not
        // the form.
        EXPECT_EQ(workshop.count(saveRoute), saves + 2);
        EXPECT_EQ(workshop.last(saveRoute).json["expected_inventory"], opened);
        // The row is as the other computer left it, with nothing from this form in it.
        EXPECT_EQ(workshop.table("lots").row(item.lot), changed);
        EXPECT_EQ(valueOf("Övrigt / anteckning"), "Sorterade vid inventeringen.");
        click("Avbryt");
        click("Tillbaka");
    }
}

TEST_F(LotPage, TourOfAnEditWhoseAnswerIsLost)
{
    openLot(5);
    click("Redigera");
    type("Tillverkare", "Elkon");
    workshop.loseNextAnswer(saveRoute);
    click("Spara");
    see(containing("Ändringen kan redan vara sparad"));
    snap("lot-edit-unclear");
}

TEST_F(LotPage, PicturesAreAddedAndViewedAndOnlyWebLinksOpen)
{
    // A link that would start a local program instead of opening a web page.
    openPage(stored(8).with("purchase_url", "file:///C:/program.exe"));
    EXPECT_EQ(count("Visa bilden"), 2);
    sandbox.pickers.willPick(sandbox.makeFile("ny.png", samplePng()));
    click("Lägg till bild");
    click("Bildfil");
    // nth counts from 0, so this is the third picture, the one just added.
    click(nth(2, "Visa bilden"));
    widget<ZoomView>();
    // The full picture is fetched when it is enlarged; the other two cost no such request.
    EXPECT_EQ(workshop.count("GET /api/inventory/8/images/*/file"), 1);
    click("Stäng");

    click("Öppna datablad");
    click("Köp fler / öppna inköpsställe");
    see("Kunde inte öppna länken.");
    // Just the datasheet reached the opener. The file link was stopped before it and reported on
    // the page.
    EXPECT_EQ(sandbox.opener.links, QStringList{"https://example.com/datablad/ne555.pdf"});
}

// An enlarged picture that the server could not give shows the broken-image icon alone, and is asked for again once
// the server is back.
TEST_F(LotPage, TourOfAnEnlargedPictureThatFailedWhichSaysNothingAndIsAskedForAgainWhenTheServerReturns)
{
    // The signal for retrying is global to all pictures. The guard below resets it however the
    // test ends, so that it does not reach other tests.
    retryFailedPicturesOn([] { return serverReturns(); });
    const auto forget = qScopeGuard([] { retryFailedPicturesOn({}); });
    const QString file = "GET /api/inventory/8/images/*/file";
    openPage(stored(8));
    workshop.once(file, ServerAnswer::error(503, "Bildlagret startar om"));
    click(nth(1, "Visa bilden"));
    workshop.waitFor(file);
    settle();
    EXPECT_FALSE(shows(containing("Kunde inte öppna bilden")));
    EXPECT_FALSE(shows(containing("Bildlagret startar om")));
    EXPECT_EQ(countSquares(48), 1); // the broken-image icon
    snap("lot-picture-enlarged-failed");
    shellFindsServerBack();
    // Waits for a second request in all, which must come without any press by the user.
    workshop.waitFor(file, 2);
    settle();
    EXPECT_EQ(countSquares(48), 0);
    widget<ZoomView>();
}

// The server's words that say why a picture did not come are shown on hover as they are, never read as HTML.
TEST_F(LotPage, APictureThatDidNotComeShowsTheServersWordsOnHoverAsTheyAre)
{
    // Holds both an entity and a tag. Read as HTML, the entities would turn into angle brackets
    // and the tag would vanish, so the text would no longer match.
    const QString detail = u"Bilden &lt;1&gt; saknas: <b>borttagen</b> av en annan dator"_s;
    workshop.once("GET /api/inventory/8/images/*/thumbnail", ServerAnswer::error(404, detail));
    openPage(stored(8));
    // What the tooltip shows as Qt would, which reads a text that looks like HTML as HTML.
    EXPECT_TRUE(hoverText(containing(detail)).contains(detail)) << hoverText(containing(detail)).toStdString();
}

// A picture list that the server could not give says so, rather than that the lot has none, and is read again once the
// server is back.
TEST_F(LotPage, TourOfAPictureListThatFailedWhichSaysWhyAndIsReadAgainWhenTheServerReturns)
{
    const QString list = "GET /api/inventory/8/images";
    workshop.once(list, ServerAnswer::error(503, "Bildlagret startar om"));
    openPage(stored(8));
    see("Bilderna kunde inte läsas. Bildlagret startar om.");
    EXPECT_FALSE(shows("Ingen bild sparad för komponenten."));
    snap("lot-pictures-unread");
    shellFindsServerBack();
    // The second read is caused by the server's return alone; nothing is pressed.
    workshop.waitFor(list, 2);
    see(nth(1, "Visa bilden"));
    EXPECT_EQ(count("Visa bilden"), 2);
    EXPECT_FALSE(shows(containing("Bilderna kunde inte läsas")));
}

TEST_F(LotPage, ClosesOnceAnIdentityChangeWasSent)
{
    openLot(2);
    click("Korrigeringshistorik");
    // The history is opened by component, the correction further down by lot. Mixing them up would
    // show here, as the ids are 101 and 2.
    EXPECT_EQ(destinations.opened<to::IdentityHistory>().componentId, 101);
    // Set before the press, since it is what the opened screen hands back. True means that a
    // correction was sent, and the page then closes with true itself.
    destinations.result = true;
    click("Korrigera komponentidentitet");
    EXPECT_EQ(destinations.opened<to::IdentityCorrection>().lotId, 2);
    EXPECT_EQ(answer(), true);
}

TEST_F(LotPage, TourOfALocalLotThatIsEditedAndDeletedWithItsPicture)
{
    settings = {.mode = StorageMode::Local};
    const auto store = WorkshopStore::of(settings);
    // The photo lies in the application's own folder and belongs to the lot, so removing the lot
    // must remove the file too.
    const QString photo = applicationSupportPath("foto.png");
    writeFile(photo, samplePng());
    openPage(await(store->addInventory({.name = "Relä", .package = "DIP-8"}, 1, photo)));
    see("Bild");
    for (const char* absent : {"Till projekt", "Fördjupa identifiering", "AI-värde", "Korrigeringshistorik"})
        EXPECT_FALSE(shows(absent)) << absent;
    EXPECT_FALSE(isEnabled("Lägg till bild"));
    EXPECT_TRUE(shows(beside("Lägg till bild", "Kräver serverläge")));
    snap("lot-local");

    click("Lägg till 1");
    see("2 st");
    click("Redigera");
    type("Tillverkare", "Elkon");
    click("Spara");
    see("Komponentinformation");
    const StockLot saved = await(store->listInventory()).first();
    // The package was not edited and must survive the save, as must the quantity booked just
    // before.
    EXPECT_EQ(std::tuple(saved.manufacturer(), saved.package(), saved.quantity()), std::tuple("Elkon", "DIP-8", 2));

    click("Radera komponent");
    click("Radera");
    EXPECT_EQ(answer(), true);
    EXPECT_TRUE(await(store->listInventory()).isEmpty());
    EXPECT_FALSE(fileExists(photo));
    // In local mode not a single request may reach the server, although the sample one is running.
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(LotPage, TheOfflineCopyIsReadOnlyAndHandsChangesToTheBrowser)
{
    OfflineComponentDetailData offline = offlineData();
    int deposits = 0;
    // Set before the page opens, as openPage takes the data by value and a later change would not
    // reach it.
    offline.onDeposit = [&] { ++deposits; };
    openPage(stored(8).with("source_find_id", 17), offline);
    for (const char* shown : {"SLUT I LAGER", "Internt fynd-ID 17", "4.7 kΩ", "Antal vid senaste synk"})
        see(shown);
    see(containing("Serverstatus: blocked"));
    for (const char* absent : {"Redigera", "Lägg till bild", "Öppna datablad", "Till projekt"})
        EXPECT_FALSE(shows(absent)) << absent;
    click(baseName(offline.pdfFiles.first()));
    // The button bears the file's base name but must open the full path.
    EXPECT_EQ(sandbox.opener.files, offline.pdfFiles);

    // The lot is out of stock, so there is nothing to withdraw, while a deposit is still possible.
    EXPECT_FALSE(isEnabled("Registrera uttag i offlinekö"));
    click("Registrera påfyllning i offlinekö");
    // No value means the page closed to hand over to the browser, as opposed to the true of a
    // changed or removed lot.
    EXPECT_EQ(answer(), std::nullopt);
    EXPECT_EQ(deposits, 1);
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(LotPage, TourOfAnOfflineDatasheetWhoseCopyIsDamaged)
{
    const QString digest = sha256("%PDF-1.4 datablad");
    OfflineComponentDetailData offline = offlineData();
    offline.pdfDetails.append(DatasheetDetail(Json::object({{"state", "stored"}, {"sha256", digest},
        {"url", "https://example.com/b.pdf"}, {"checked_at", "2025-03-01T10:00:00Z"}})));
    // Two letters are swapped against the text that gave the digest. The length and the PDF header
    // still agree, so the contents alone give the damage away.
    offline.damagedPdfFiles = {sandbox.makeFile(digest + ".pdf", "%PDF-1.4 databald")};
    openPage(stored(8), offline);
    see(containing("Den lokala PDF-kopian är skadad och öppnas inte"));
    see("Den lokala kopian " + digest
        + ".pdf är skadad och öppnas inte. Välj Uppdatera lagerkopia igen när servern är tillgänglig, så hämtas den på "
          "nytt.");
    // The damaged copy is described but not offered under its file name, as a good copy would be.
    EXPECT_FALSE(shows(digest + ".pdf"));
    // Brought into sight; the text takes no press.
    click(containing("Den lokala kopian "));
    snap(u"lot-offline-datasheet-damaged"_s);
}

TEST_F(LotPage, Tour)
{
    // An empty object is a good answer without any reserve in it.
    workshop.on(budgetRoute, Json::object());
    // Must be in the table before the page opens, as that is when the page reads it.
    workshop.table("ai_values")
        .add(R"({"lot_id": 8, "status": "suggested", "display_number": 4.7, "display_unit": "kΩ"})"_json);
    openPage(stored(8).with("source_find_id", 3).with("source_find_title", "Radio"));
    snap("lot");
    click("Öppna datablad");
    click("Köp fler / öppna inköpsställe");
    snap("lot-foot");
    click("Redigera");
    see("Redigera komponent");
    snap("lot-edit");
    type("Köp fler / söklänk", "");
    snap("lot-edit-foot");
    click("Avbryt");
    click("Fördjupa identifiering");
    see("Starta analys");
    snap("lot-deep-question");
    click("Starta analys");
    see("Behåll nuvarande");
    snap("lot-deep-result");
    click("Behåll nuvarande");
    click("Visa bilden");
    snap("lot-picture");
    click("Stäng");
    // Closes the server page before the same lot is opened again as an offline copy.
    click("Tillbaka");

    openPage(stored(8), offlineData());
    snap("lot-offline");
    click("Tekniskt referensbibliotek – offline");
    snap("lot-offline-foot");
}

} // namespace
} // namespace dizur
