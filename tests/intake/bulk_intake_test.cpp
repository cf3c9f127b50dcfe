/*
 * Drives the bulk inventory screen by its visible Swedish labels, then checks what ended up in the
 * stock, in the requests sent or in the save journal. One group of tests runs against a local
 * store, the other against a sample server whose answers can be dropped, held or replaced. The
 * steps build on one another: reading a list gives rows, saving them asks for a confirmation, and
 * a save cut short on the server leaves a journal batch that can be resumed after a restart. Two
 * of the local tests run the saver directly on a draft instead of clicking through the screen.
 */
#include "core/database.h"
#include "core/lists.h"
#include "driver/ui_test.h"
#include "models/stock/lot_identity.h"
#include "models/stock/stock_quantity.h"
#include "sample/sample_stock.h"
#include "screens/intake/bulk_inventory_screen.h"
#include "services/account/settings_service.h"
#include "services/api/server_reachability.h"
#include "services/intake/save_journal_database.h"
#include "services/local/workshop_store.h"
#include "services/offline/stock_outbox.h"

namespace dizur {
namespace {

// The stars stand for the parts of the path that vary, so one pattern serves to count requests,
// read the latest one or drop an answer.
const QString creates = "POST /api/workshops/*/inventory/receipt-v2/create";
const QString adjusts = "POST /api/workshops/*/inventory/receipt-v2/adjust/*";
const QString duplicateChoice = "Åtgärd för denna dubblett";

class BulkIntake : public UiTest {
protected:
    // Fits a screen without unsaved rows. Where such rows stand, the first click brings up the
    // question whether to discard them, and the test has to click "Kasta" before the text field
    // appears.
    void paste(const QString& list)
    {
        click("Klistra in lista");
        type(containing("Exempel:"), list);
        click("Tolka");
    }

    // The first click checks the rows and opens the confirmation, the second agrees to it. Tests
    // that change something between the two click them one by one.
    void save()
    {
        click("Spara markerade");
        click("Spara");
    }

    // The picker gets its answer before the clicks, since choosing "Bildfil" asks it for a file at
    // once. The button is passed in because its label holds a running count, such as (0/4), and
    // differs between list photos and row photos.
    void addPhoto(const Target& button)
    {
        sandbox.pickers.willPick(sandbox.makeFile("lock.png", samplePng()));
        click(button);
        click("Bildfil");
    }
};

class LocalIntake : public BulkIntake {
protected:
    // The order matters: the settings are loaded from what was just saved, and the store is then
    // looked up by those settings.
    LocalIntake()
    {
        SettingsService::saveLocal("Hemma", "p1");
        settings = SettingsService::load();
        store = WorkshopStore::of(settings);
    }

    // Reads the store itself, so a test sees what was saved and not what the screen shows.
    QList<StockLot> stock() const { return await(store->listInventory()); }

    AppSettings settings;
    std::shared_ptr<const WorkshopStore> store;
};

class ServerIntake : public BulkIntake {
protected:
    /// Two rows, the first of which adds to lot 3.
    void readListPhoto()
    {
        // The default place is chosen before the list is read, so the new rows get it. The
        // duplicate choice can be made only afterwards, when there is a row to make it for.
        show<BulkInventoryScreen>(settings, true);
        select("Standardplacering för nya rader", "Skåp A / Låda 1");
        addPhoto("Lägg till listbild (0/4)");
        click("Tolka bilder med AI");
        select(duplicateChoice, "Lägg till saldo på befintlig plats");
    }

    // Leaves an open batch that is half done: the first row's adjustment has its receipt, while
    // the second row's create was sent but got no answer.
    void interruptSave()
    {
        readListPhoto();
        workshop.once(creates, ServerAnswer::drop());
        save();
        see(containing("Sparomgången är säkrad i Sparjournal."));
        settle();
    }

    // Queues a deposit to lot 1, which the list does not touch: one of its rows adds to lot 3 and
    // the other creates a lot. A save that stops is thus stopped by the queue as such, not by a
    // clash over the same lot.
    void queueDeposit()
    {
        const OfflineChange change{offlineInventoryIdentity(sample::lot(workshop, 1)), "Motstånd", 1, "Köp", 1, 120};
        OfflineInventoryDepositOutbox(settings).record(change, "purchase");
    }

    // Has to stand before the settings, because members are initialized in the order they are
    // declared and signing in uses the workshop.
    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();
};

// A paste of only blanks closes the dialog, and the rows and the line about them stay as they were.
TEST_F(LocalIntake, APasteOfOnlyBlanksDoesNothing)
{
    auto result = host().open<BulkInventoryScreen>(settings);
    paste("20 x 10 Ω motstånd\n5 x BC547 TO-92");
    const QString read = u"2 rader tolkade lokalt. Kontrollera fälten före sparning."_s;
    see(read);
    click("Klistra in lista");
    click("Kasta"); // the rows that a paste would take the place of
    type(containing("Exempel:"), " \n ");
    click("Tolka");
    seeGone("Tolka");
    EXPECT_TRUE(shows(read));
    EXPECT_EQ(count("Antal"), 2);
    EXPECT_EQ(snackTexts(), QStringList());
    // The button reads "Klistra in lista", without the last n, so this looks for another text and
    // does not match the button.
    EXPECT_FALSE(shows(containing("Klistra in listan")));
}

TEST_F(LocalIntake, PastedLinesBecomeLots)
{
    // Made before the screen opens, so that it is among the places to choose from below.
    const Id drawer = await(store->createLocation("Låda 9", "Låda", {})).id();
    auto result = host().open<BulkInventoryScreen>(settings);
    paste("20 x 10 Ω motstånd\n10 x 100 nF keramisk 0805 50 V\n5 x BC547 TO-92");
    see("3 rader tolkade lokalt. Kontrollera fälten före sparning.");
    for (const QString& needsServer : {"Tolka bilder med AI", "Lägg till listbild (0/4)"}) {
        EXPECT_FALSE(isEnabled(needsServer));
        EXPECT_EQ(see(needsServer)->accessibleDescription(), "Kräver serverläge");
        EXPECT_TRUE(shows(beside(needsServer, "Kräver serverläge")));
    }
    // Zero is refused as a quantity. The count in the message is of faulty rows, so it stays at 1
    // further down, when this row is mended and the next one gets an unreadable value.
    type(nth(0, "Antal"), "0");
    click("Spara markerade");
    see("1 rader saknar namn, giltigt antal eller har ogiltigt numeriskt värde.");
    type(nth(0, "Antal"), "25");
    // The unit has a field of its own, so a number followed by a letter cannot be read. The field
    // says so at once, and the save is refused as well.
    type(nth(1, "Värde"), "100 n");
    see("Ogiltigt tal: Värde.");
    click("Spara markerade");
    see("1 rader saknar namn, giltigt antal eller har ogiltigt numeriskt värde.");
    type(nth(1, "Värde"), "100");
    select(nth(0, "Placering"), "Låda 9");
    save();

    EXPECT_EQ(await(std::move(result)), true);
    const QList<StockLot> lots = stock();
    ASSERT_EQ(lots.size(), 3);
    // Found by category, so the test does not depend on the order in which the store lists its
    // lots.
    const StockLot resistor = *std::ranges::find(lots, "Motstånd", &StockLot::category);
    EXPECT_EQ(resistor.quantity(), 25);
    EXPECT_TRUE(mapped(lots, &StockLot::valueLabel).contains("100 nF"));
    EXPECT_EQ(resistor.locationId(), drawer);
    // The place chosen for a single row is remembered as the last one used, though the other two
    // rows were given none here.
    EXPECT_EQ(SettingsService::loadLastInventoryLocation(), drawer);
}

// The question comes before the paste dialog opens: after "Avbryt" the edited 25 still stands and
// no text field is shown.
TEST_F(LocalIntake, ANewListAsksBeforeItTakesThePlaceOfTheRowsRead)
{
    show<BulkInventoryScreen>(settings, true);
    paste("20 x 10 Ω motstånd\n5 x BC547 TO-92");
    type(nth(0, "Antal"), "25");
    click("Klistra in lista");
    see("Kasta ändringarna?");
    click("Avbryt");
    EXPECT_EQ(valueOf(nth(0, "Antal")), "25");
    EXPECT_FALSE(shows(containing("Exempel:")));
    click("Klistra in lista");
    click("Kasta");
    type(containing("Exempel:"), "3 x NE555");
    click("Tolka");
    see("1 rader tolkade lokalt. Kontrollera fälten före sparning.");
}

TEST_F(LocalIntake, TourOfAQuantityThatIsNoWholeNumberWhichStaysAsTypedAndStopsTheSave)
{
    show<BulkInventoryScreen>(settings, true);
    paste("20 x 10 Ω motstånd");
    const QString refusal = "1 rader saknar namn, giltigt antal eller har ogiltigt numeriskt värde.";
    type(nth(0, "Antal"), "2,5");
    // Tab leaves the field, which is when a text could be replaced. An unreadable one has to stay,
    // so that the user can see what is refused.
    press(Qt::Key_Tab);
    EXPECT_EQ(valueOf(nth(0, "Antal")), "2,5");
    see("Skriv ett heltal, 1 eller mer.");
    click("Spara markerade");
    see(refusal);
    type(nth(0, "Antal"), "");
    press(Qt::Key_Tab);
    // Unlike "2,5", an empty field falls back to the last quantity that could be read. That is the
    // pasted 20, since "2,5" was never taken over.
    EXPECT_EQ(valueOf(nth(0, "Antal")), "20");
    type(nth(0, "Antal"), "3000000000");
    press(Qt::Key_Tab);
    see(stockLimitMessage());
    snap("intake-quantity-beyond-a-lot");
    type(nth(0, "Antal"), "25");
    save();
    settle();
    ASSERT_EQ(stock().size(), 1);
    EXPECT_EQ(stock().first().quantity(), 25);
}

TEST_F(LocalIntake, TourOfWhatNeedsTheServer)
{
    show<BulkInventoryScreen>(settings, true);
    paste("20 x 10 Ω motstånd\n5 x BC547 TO-92");
    see("2 rader tolkade lokalt. Kontrollera fälten före sparning.");
    snap("intake-local");

    // A local lot keeps one photo, so a row takes one.
    addPhoto(nth(0, "Referensbild (0/1)"));
    // The count in the label has gone from 0/1 to 1/1, and at the limit the button is switched
    // off.
    EXPECT_FALSE(isEnabled(nth(0, "Referensbild (1/1)")));
    save();
    const QList<StockLot> lots = stock();
    const StockLot resistor = *std::ranges::find(lots, "Motstånd", &StockLot::category);
    // Compares the bytes of the file the lot points to with those of the picked one, so a path to
    // a missing or altered file fails.
    EXPECT_EQ(readFile(resistor.imagePath()), samplePng());
}

TEST_F(LocalIntake, TheBackArrowAsksBeforeItDropsRowsThatWereNotSaved)
{
    // With no rows there is nothing to lose, so the screen closes without a question. Had one been
    // asked, the wait below would not end, as nobody answers it.
    auto untouched = host().open<BulkInventoryScreen>(settings);
    click("Tillbaka");
    await(std::move(untouched));

    auto result = host().open<BulkInventoryScreen>(settings);
    paste("20 x 10 Ω motstånd\n5 x BC547 TO-92");
    see("2. Granska 2 rader");
    click("Tillbaka");
    click("Avbryt");
    see("2. Granska 2 rader");
    click("Tillbaka");
    click("Kasta");
    // Leaving without saving gives no value, whereas a finished save gives true.
    EXPECT_EQ(await(std::move(result)), std::nullopt);
    EXPECT_TRUE(stock().isEmpty());
}

TEST_F(LocalIntake, ASaveThatBreaksOffGoesOnWithTheRemainingRows)
{
    const LotFields timer{.name = "NE555", .partNumber = "NE555", .category = "IC", .manufacturer = "Elkon"};
    const Id lot = await(store->addInventory(timer, 4)).id();
    show<BulkInventoryScreen>(settings, true);
    paste("2 x knapp\n3 x NE555");
    // These fields make the second row equal to the lot stored above, which is what brings up the
    // duplicate choice. The last two need no row number, since just this row has its further
    // details open.
    type(nth(1, "Namn"), "NE555");
    select(nth(1, "Kategori"), "IC");
    click(nth(1, "Visa fler uppgifter"));
    type("Artikelnummer / MPN", "NE555");
    type("Tillverkare", "Elkon");
    select(duplicateChoice, "Lägg till saldo på befintlig plats");

    click("Spara markerade");
    see(containing("1 saldon ökas på befintlig lagerplats"));
    // Added between the question and the answer, so the choice was sound when confirmed but is
    // ambiguous when its row is reached. The first row has been saved by then, hence one confirmed
    // item in the message.
    const Id twin = await(store->addInventory(timer, 1)).id();
    click("Spara");
    see("Sparandet avbröts efter 1 bekräftade lagerposter: Dubblettvalet har ändrats. Granska raden på nytt.");
    see(containing("Lagersparning bekräftad för post"));

    await(store->deleteInventory(twin));
    // Goes on with the row that is left. Two lots in all show that the first row was not saved a
    // second time, and 4 + 3 = 7 that the addition was made once.
    save();
    seeGone("Spara markerade");
    const QList<StockLot> lots = stock();
    ASSERT_EQ(lots.size(), 2);
    EXPECT_EQ(std::ranges::find(lots, lot, &StockLot::id)->quantity(), 7);
}

TEST_F(LocalIntake, ATwinMadeByAnEarlierRowStopsAnAddition)
{
    const StockLot lot = await(
        store->addInventory({.name = "NE555", .partNumber = "NE555", .category = "IC", .manufacturer = "Elkon"}, 4));
    IntakeDraft draft(false);
    draft.setStock(stock());
    // Three copies of the same lot, each with its quantity of 4. The first adds to the lot, giving
    // 8. The second keeps the default and becomes a separate lot, a twin of the first. The third
    // then has two lots it could mean and is refused, so the quantity stays at 8 instead of 12.
    draft.setRows({lot.json(), lot.json(), lot.json()});
    draft.rows()[0]->duplicateAction = draft.rows()[2]->duplicateAction = DuplicateAction::AddBalance;
    QString status;
    IntakeSaver saver(host(), settings, draft, status);

    // The callback answers yes to whatever the saver asks, in place of the confirmation on the
    // screen.
    EXPECT_FALSE(await(saver.saveAll([](const QString&) { return ready(true); })));
    see("Sparandet avbröts efter 2 bekräftade lagerposter: Dubblettvalet har ändrats. Granska raden på nytt.");
    const QList<StockLot> lots = stock();
    EXPECT_EQ(std::ranges::find(lots, lot.id(), &StockLot::id)->quantity(), 8);
}

// A row keeps its category as read, trimmed, until another is chosen, also where the workshop has one in other letters.
TEST_F(LocalIntake, ARowsCategoryIsSavedAsReadUntilAnotherIsChosen)
{
    await(store->addInventory({.name = "4N25", .category = "Optokopplare"}, 1));
    IntakeDraft draft(false);
    draft.setRows({R"({"name": "PC817", "category": " OPTOKOPPLARE ", "quantity": 2})"_json,
        R"({"name": "1k", "category": "motstånd ", "quantity": 3})"_json,
        R"({"name": "Hall", "category": "givare", "quantity": 1})"_json});
    // The stock comes after the rows, so the known "Optokopplare" is first met with the rows
    // already in place. It must not overwrite their own spelling.
    draft.setStock(stock());
    draft.setCategory(*draft.rows()[2], "Givare");
    QString status;
    IntakeSaver saver(host(), settings, draft, status);

    EXPECT_TRUE(await(saver.saveAll([](const QString&) { return ready(true); })));
    QMap<QString, QString> categories;
    for (const StockLot& lot : stock())
        categories[lot.name()] = lot.category();
    // "OPTOKOPPLARE" and "motstånd" have lost their outer blanks but kept their letters. Only the
    // third row, where a category was chosen, has changed from "givare" to "Givare".
    EXPECT_EQ(categories,
        (QMap<QString, QString>{
            {"4N25", "Optokopplare"}, {"PC817", "OPTOKOPPLARE"}, {"1k", "motstånd"}, {"Hall", "Givare"}}));
}

TEST_F(LocalIntake, OneCategoryCanGoToEveryRow)
{
    show<BulkInventoryScreen>(settings, true);
    paste("2 x PC817\n3 x 4N25");
    click("Gör samma för samtliga i listan");
    select(nth(0, "Kategori"), "Annan…");
    type("Kategorinamn", " Optokopplare ");
    press(Qt::Key_Return);
    // The 3 identifies the second row, so the category typed at the first has reached it, without
    // its outer blanks. The second row's own field is locked while the first decides for both.
    see("Optokopplare · 3 st");
    EXPECT_FALSE(isEnabled(nth(1, "Kategori")));

    select(nth(0, "Kategori"), "Annan…");
    type("Kategorinamn", "sensor");
    click("Skapa kategori");
    // A category typed in small letters gets a capital, and the button does the same as Return did
    // above.
    see("Sensor · 3 st");
}

TEST_F(ServerIntake, AListPhotoGivesOneCreateAndOneAdjust)
{
    readListPhoto();
    // A new quantity leaves the duplicate choice alone, unlike a new value, which takes it back in
    // AChangedRowOrLotTakesTheChoiceBack.
    type(nth(0, "Antal"), "21");
    EXPECT_EQ(valueOf(duplicateChoice), "Lägg till saldo på befintlig plats");
    // The photo goes to the second row, the one that creates a lot. A row that adds to an existing
    // lot may not carry photos.
    addPhoto(nth(1, "Referensbild (0/6)"));
    see("Referensbild (1/6)");
    save();
    see("2 rader och alla referensbilder verifierade.");
    settle();

    EXPECT_EQ(workshop.count(adjusts), 1);
    ASSERT_EQ(workshop.count(creates), 1);
    EXPECT_EQ(workshop.last(creates).json["name"], "Zenerdiod 5,1 V");
    EXPECT_EQ(sample::lot(workshop, 3)["quantity"], 501);
    // Lot 13 is the one the create made. Its thumbnail shows that the photo was sent after it and
    // tied to the right lot.
    EXPECT_FALSE(sample::lot(workshop, 13)["thumbnail_image_id"].isNull());
    EXPECT_TRUE(shows("Lägg till listbild (0/4)"));
}

TEST_F(ServerIntake, ChosenListPhotosAreInputUntilTheirRowsAreSaved)
{
    show<BulkInventoryScreen>(settings, true);
    select("Standardplacering för nya rader", "Skåp A / Låda 1");
    EXPECT_FALSE(closingAsks());
    addPhoto("Lägg till listbild (0/4)");
    see("Lägg till listbild (1/4)");
    EXPECT_TRUE(closingAsks());
    // Being asked does not close the screen or drop the photo.
    see("Lägg till listbild (1/4)");

    // The photo goes with the rows read from it once they are saved, and nothing is left to lose.
    click("Tolka bilder med AI");
    select(duplicateChoice, "Lägg till saldo på befintlig plats");
    save();
    see("2 rader och alla referensbilder verifierade.");
    see("Lägg till listbild (0/4)");
    EXPECT_FALSE(closingAsks());
}

TEST_F(ServerIntake, AChangedRowOrLotTakesTheChoiceBack)
{
    readListPhoto();
    type(nth(0, "Värde"), "220,0");
    EXPECT_EQ(valueOf(duplicateChoice), "Skapa separat komponent");

    click("Markera alla dubbletter");
    click("Lägg till saldo");
    click("Spara markerade");
    see("Spara inventeringen?");
    // Changes the lot after the question was asked. A purchase link has no bearing on the
    // quantity, yet any change to the lot takes the choice back, and nothing is sent.
    workshop.table("lots").update(3, Json::object({{"purchase_url", "https://example.com/ny"}}));
    click("Spara");
    see(containing("Lagret har ändrats. Granska dubblettvalen på nytt."));
    EXPECT_EQ(valueOf(duplicateChoice), "Skapa separat komponent");
    EXPECT_EQ(workshop.count(adjusts) + workshop.count(creates), 0);
}

TEST_F(ServerIntake, AWaitingOfflineChangeOrAnotherAccountStopsTheSave)
{
    readListPhoto();
    queueDeposit();
    save();
    see(containing("Väntande offlineuttag eller påfyllningar måste granskas först."));
    // Switches the stored account while the open screen still holds the settings it was given. The
    // save compares the two before it asks anything, so the single click below is enough.
    SettingsService::saveLocal("Hemma", "p1");
    click("Spara markerade");
    see("Kontot har ändrats. Öppna listinventeringen på nytt.");
    EXPECT_EQ(workshop.count(adjusts) + workshop.count(creates), 0);
}

TEST_F(ServerIntake, AnInterruptedSaveIsResumedAfterARestart)
{
    interruptSave();
    // Kept before the restart, to compare with what is sent afterwards.
    const QByteArray firstTry = workshop.last(creates).body;
    restart();
    show<BulkInventoryScreen>(settings, true);
    click("Granska sparjournal");
    see("1 av 2 rader har lokalt kvitto.");
    click("2. Ny komponent");
    click("Kontrollera kvitto på servern (endast läsning)");
    // The dropped create left no receipt on the server, so the row may be sent again. The check
    // itself sends no create.
    see(containing("Servern saknar kvittot"));
    click("Stäng");

    click("Förhandsgranska återupptagning");
    click("Bekräfta återupptagning");
    click("Förhandsgranska avslut");
    click("Bekräfta avslut");
    see("Ingen aktiv sparomgång för detta konto och server.");
    // The dropped attempt counts too, so two means one repeat. Its body must be the same byte for
    // byte, since the server knows a request by its id and the repeat has to mean the same thing.
    // The adjustment already had a receipt and is not sent again.
    EXPECT_EQ(workshop.count(creates), 2);
    EXPECT_EQ(workshop.last(creates).body, firstTry);
    EXPECT_EQ(workshop.count(adjusts), 1);
}

TEST_F(ServerIntake, AnOpenBatchIsRecoveredOnlyFromAnEmptyViewWithEmptyQueues)
{
    interruptSave();
    paste("1 x knapp");
    save();
    see(containing("En tidigare sparomgång måste granskas"));
    click("Granska sparjournal");
    // With a row on the screen the journal can be looked at but not resumed.
    see(containing("Skrivskyddad granskning."));
    EXPECT_FALSE(shows("Förhandsgranska återupptagning"));
    click("Tillbaka");

    // Removing the row lifts the first obstacle, so that resuming is offered again and the queued
    // deposit is what stops it. The one create counted at the end is the dropped one.
    click("Ta bort raden");
    queueDeposit();
    click("Granska sparjournal");
    click("Förhandsgranska återupptagning");
    click("Bekräfta återupptagning");
    see(containing("Kontrollen stoppade åtgärden."));
    EXPECT_EQ(workshop.count(creates), 1);
}

// A journal that cannot be read says why, and nothing is offered to be sent.
TEST_F(ServerIntake, TourOfAnUnreadableJournalThatSaysWhy)
{
    interruptSave();
    // Empties the tables that hold the requests and their images but leaves the batch itself open,
    // which gives the message about an active batch without readable rows.
    saveJournalDatabase().executeScript(u"DELETE FROM online_inventory_image_receipts; DELETE FROM "
                                        "online_inventory_image_chunks; DELETE FROM online_inventory_images; DELETE "
                                        "FROM online_inventory_requests;"_s);
    restart();
    show<BulkInventoryScreen>(settings, true);
    click("Granska sparjournal");
    see("Journalen kunde inte läsas. Inget skickas eller raderas. Aktiv sparomgång saknar läsbara rader.");
    snap("save-journal-unreadable");
    EXPECT_FALSE(shows("Förhandsgranska återupptagning"));
}

// The stock read when the page opened fails after the one read on the way back from the save journal: the newer stays.
TEST_F(ServerIntake, AnOlderFailureToReadTheStockDoesNotHideTheNewerOne)
{
    const QString stock = "GET /api/workshops/*/inventory";
    workshop.replaceNextAnswer(stock, ServerAnswer::error(500, "Lagret svarar inte."));
    // Holding the answers lets the test choose their order. The first request is to fail and the
    // second to succeed; answered newest first, the stale failure arrives last and has to be
    // ignored.
    workshop.hold(stock);
    show<BulkInventoryScreen>(settings, true);
    workshop.waitFor(stock);
    click("Granska sparjournal");
    click("Tillbaka");
    workshop.waitFor(stock, 2);
    answerNewestFirst(workshop, stock);
    EXPECT_FALSE(shows(containing("Lagret svarar inte.")));
    EXPECT_TRUE(shows("Klistra in lista"));
}

TEST_F(ServerIntake, AStockThatCouldNotBeReadIsReadAgainWhenTheServerReturns)
{
    const QString stock = "GET /api/workshops/*/inventory";
    workshop.replaceNextAnswer(stock, ServerAnswer::error(503, "Lagret startar om"));
    show<BulkInventoryScreen>(settings, true);
    see(containing("Lagret startar om"));
    shellFindsServerBack();
    // The second request comes without a click: the news that the server is back is enough.
    workshop.waitFor(stock, 2);
    see("Klistra in lista");
    EXPECT_FALSE(shows(containing("Lagret startar om")));
}

TEST_F(ServerIntake, AFailedReadingKeepsTheRows)
{
    readListPhoto();
    // The one entry is a number and not an object, so no row can be made of it. Discarding was
    // agreed to, but the old rows go only when new ones can take their place.
    workshop.on("POST /api/workshop/parse-inventory-list", R"({"rows": [1]})"_json);
    click("Tolka bilder med AI");
    click("Kasta");
    see("AI:n hittade inga tydliga komponentrader i bilden.");
    see("2. Granska 2 rader");
    EXPECT_TRUE(shows("2 rader tolkade. Kontrollera allt innan du sparar."));
}

TEST_F(ServerIntake, TourOfAListLongerThanADraftThatSaysWhatWasLeftOut)
{
    readListPhoto();
    // A draft holds at most 120 rows, so 30 of these 150 are left out and the message has to say
    // so.
    workshop.on("POST /api/workshop/parse-inventory-list",
        Json::object({{"rows", Json(JsonList(150, R"({"name": "Motstånd", "quantity": 10})"_json))}}));
    click("Tolka bilder med AI");
    click("Kasta");
    see("150 rader tolkade, men bara de första 120 togs med – spara dem och tolka sedan resten av listan. Kontrollera "
        "allt innan du sparar.");
    see("2. Granska 120 rader");
    snap("intake-list-cut");

    // Each list takes the place of the rows read before it, which were not saved.
    const auto pasteOver = [this](const QStringList& lines) {
        click("Klistra in lista");
        click("Kasta");
        type(containing("Exempel:"), lines.join('\n'));
        click("Tolka");
    };
    QStringList lines;
    // Tries the limit from both sides: 121 lines lose one and give the warning, while the 120 left
    // after removeLast() fit and give the plain message.
    for (int i = 1; i <= 121; ++i)
        lines.append(intText(i) + " x 10 Ω motstånd");
    pasteOver(lines);
    see("121 rader tolkade lokalt, men bara de första 120 togs med – spara dem och klistra sedan in resten. Kontrollera "
        "fälten före sparning.");
    lines.removeLast();
    pasteOver(lines);
    see("120 rader tolkade lokalt. Kontrollera fälten före sparning.");
}

TEST_F(ServerIntake, Tour)
{
    show<BulkInventoryScreen>(settings, true);
    click("Klistra in lista");
    snap("intake-paste");
    // Opens the screen anew, which also gets rid of the paste dialog left open for the picture.
    readListPhoto();
    click("Markera alla dubbletter");
    snap("intake-duplicates");
    click(nth(1, "Visa fler uppgifter"));
    click("Källrad");
    snap("intake-rows");
    // Without a dropped answer the save would finish, and the journal would have no open batch to
    // show.
    workshop.once(creates, ServerAnswer::drop());
    click("Spara markerade");
    see("Spara inventeringen?");
    snap("intake-confirm");
    click("Spara");
    click("Granska sparjournal");
    click("1. Saldoändring");
    snap("save-journal");
    click("Förhandsgranska återupptagning");
    see("Bekräfta återupptagning");
    snap("save-journal-resume");
}

} // namespace
} // namespace dizur
