/*
 * Puts new lots into stock through the screen itself, typed by hand or identified from photos, and
 * checks both what the user is told and what reached the sample server. The request patterns below
 * let the tests count, hold, refuse or lose particular calls. Photos are queued in the sandbox's
 * file picker before the button that asks for them. Most of the checks guard one promise: input is
 * kept until it is saved or knowingly discarded, and a save of unknown outcome is called that.
 */
#include "stock_screen_test.h"

#include "models/stock/stock_quantity.h"
#include "services/local/workshop_store.h"
#include "support/gzip_body.h"

#include <QListWidget>

namespace dizur {

namespace {

// The star stands for the workshop's number, so the same pattern can count, fail and look up the
// creation of a lot.
const QString creation = "POST /api/workshops/*/inventory";
const QString onePhoto = "POST /api/workshop/identify-component";
const QString severalPhotos = "POST /api/workshop/identify-component-multi";

class AddStockTest : public StockScreenTest {
protected:
    // The variant gives both the picture and the file name: 1 becomes foto1.png, which a message
    // about a failed upload then quotes. The path is queued before the click, because the dialog
    // takes its answer from there.
    QString pickPhoto(int variant)
    {
        const QString path = sandbox.makeFile("foto" + intText(variant) + ".png", samplePicture(variant));
        sandbox.pickers.willPick(path);
        click("Bildfil");
        return path;
    }

    /// Gives the first photo's path.
    QString identifyFromTwoPhotos(const AppSettings& settings)
    {
        // startIdentify opens the choice of a photo at once, so no menu is clicked on the way.
        show<InventoryScreen>(settings, InventoryScreenOptions{.initialView = "components", .startIdentify = true});
        const QString first = pickPhoto(1);
        click("Lägg till bild");
        pickPhoto(2);
        see("2 bilder valda");
        click("Identifiera");
        return first;
    }

    // Fits a form in which no place is chosen: the first press then asks about the place, and the
    // second answers it. With a place selected or locked, "Spara i lager" saves directly.
    void saveUnplaced()
    {
        click("Spara i lager");
        click("Spara som Oplacerad");
    }
};

TEST_F(AddStockTest, NoRefusalLosesWhatWasTyped)
{
    openStock("settings");
    click("Inventera");
    click("Lägg in manuellt");
    type("Namn *", " Zenerdiod ");
    type("Värde", "5v1");
    type("Antal *", "0");
    click("Spara i lager");
    see("Namn och ett antal större än 0 måste fyllas i.");
    type("Antal *", "30");
    click("Spara i lager");
    // The second occurrence is awaited, since the message stands both at the field and by the
    // buttons.
    see(nth(1, "Ogiltigt tal: Värde."));
    type("Värde", "5,1");
    click("Spara i lager");
    click("Välj plats");
    select("Placering", "Skåp A / Låda 2");
    click("Lås denna plats för fortsatt inventering");
    // Refusals by the form itself, and the question about the place, must all come before any
    // request is sent.
    EXPECT_EQ(workshop.count(creation), 0);

    // A 503 does not tell whether the lot was written before the server gave up, which is why the
    // message warns against blindly saving again.
    workshop.once(creation, ServerAnswer::error(503, "Underhåll pågår."));
    click("Spara i lager");
    see("Exception: Underhåll pågår. Det kan redan vara sparat – kontrollera innan du sparar igen.");
    // The same press once more, with nothing retyped, shows that the form outlived the failed
    // save.
    click("Spara i lager");
    see("Aktiv plats: Skåp A / Låda 2");
    see("Skåp A / Låda 2");
    const Json sent = workshop.last(creation).json;
    // What was typed is cleaned on the way: the spaces around the name are gone, "5,1" is sent as
    // the number 5.1 and "30" as a whole number. The chosen place travels as its id, 3.
    EXPECT_EQ(Json::array({sent["name"], sent["value_number"], sent["quantity"], sent["location_id"]}),
        R"(["Zenerdiod", 5.1, 30, 3])"_json);

    openStock("overview");
    click("Inventera");
    click("Lägg in manuellt");
    // The lock outlives the screen it was made on, while the name does not carry over to the next
    // lot.
    EXPECT_EQ(valueOf("Placering"), "Skåp A / Låda 2");
    EXPECT_EQ(valueOf("Namn *"), "");
}

TEST_F(AddStockTest, TourOfARefusalThatNamesAFieldWhichGoesOnceThatFieldChanges)
{
    openStock("settings");
    click("Inventera");
    click("Lägg in manuellt");
    type("Namn *", "Metallfilm");
    // Two ways out of the same refusal: the value may be left empty, or be replaced by a proper
    // number.
    for (const char* corrected : {"", "4700"}) {
        type("Värde", "abc");
        click("Spara i lager");
        EXPECT_EQ(count("Ogiltigt tal: Värde."), 2); // beneath the field, and by the buttons
        // Another field's change leaves it, since it still holds.
        type("Tolerans %", "5");
        EXPECT_EQ(count("Ogiltigt tal: Värde."), 2);
        type("Värde", corrected);
        seeGone("Ogiltigt tal: Värde.");
    }
    snap("stock-new-lot-refusal-gone-with-its-field");

    // A refusal stays while a field that it does not name changes.
    type("Antal *", "");
    click("Spara i lager");
    see("Namn och ett antal större än 0 måste fyllas i.");
    // The value is not what this refusal speaks of, so correcting it must not make the message
    // vanish while the name and the count are still wrong.
    type("Värde", "47");
    see("Namn och ett antal större än 0 måste fyllas i.");
    // The "Namn" that it names goes with it.
    type("Namn *", "Metallfilmsmotstånd");
    seeGone("Namn och ett antal större än 0 måste fyllas i.");

    // So does the "antal" that it names in the middle of the sentence, and the next refused press brings it back.
    type("Antal *", "0");
    click("Spara i lager");
    see("Namn och ett antal större än 0 måste fyllas i.");
    type("Antal *", "5");
    seeGone("Namn och ett antal större än 0 måste fyllas i.");
    snap("stock-new-lot-refusal-gone-with-its-count");
}

// Each refusal of a new lot goes as a field that it is about changes, and stays as the others do.
TEST_F(AddStockTest, ANewLotsRefusalGoesOnlyWithTheFieldsItIsAbout)
{
    openStock("settings");
    click("Inventera");
    click("Lägg in manuellt");
    // The digits are grouped with no-break spaces, as on screen; ordinary spaces would not match.
    // The limit is the largest signed 32-bit number, so the 3000000000 typed below lies beyond it.
    const QString beyond = u"En lagerpost rymmer högst 2\u00A0147\u00A0483\u00A0647."_s;
    const QString missing = u"Namn och ett antal större än 0 måste fyllas i."_s;
    // The fields that each is not about, then the one that it is about.
    const struct {
        QString name, quantity, refusal;
        QStringList others;
        QString field, corrected;
    } cases[] = {
        {"Metallfilm", "3000000000", beyond, {"Tillverkare", "Tolerans %", "Namn *"}, "Antal *", "30"},
        {"", "30", missing, {"Tillverkare", "Tolerans %"}, "Namn *", "Metallfilm"},
        {"Metallfilm", "0", missing, {"Tillverkare", "Tolerans %"}, "Antal *", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString() + " / " + c.field.toStdString());
        // Both fields are set anew in each case, because the round before left its corrected
        // values in them.
        type("Namn *", c.name);
        type("Antal *", c.quantity);
        click("Spara i lager");
        see(c.refusal);
        // The number of copies differs between refusals, so it is noted here and compared, rather
        // than written into the cases.
        const qsizetype shown = count(c.refusal); // the stock limit also beneath its field
        for (const QString& other : c.others)
            type(other, valueOf(other) + "5");
        // Adding a 5 to whatever a field held is sure to change it. A refusal that had lost one of
        // its copies would show here as well as one that went entirely.
        EXPECT_EQ(count(c.refusal), shown);
        type(c.field, c.corrected);
        seeGone(c.refusal);
    }
}

TEST_F(AddStockTest, TourOfARefusedCountMarkedBeneathItsFieldAndACategorySavedAsTyped)
{
    openStock("settings");
    click("Inventera");
    click("Lägg in manuellt");
    type("Antal *", "");
    // An emptied field is not marked while the user is still filling in the form; the press of
    // "Spara i lager" brings the marks.
    EXPECT_FALSE(shows("Obligatoriskt"));
    click("Spara i lager");
    see("Namn och ett antal större än 0 måste fyllas i.");
    EXPECT_EQ(count("Obligatoriskt"), 2); // the name and the count
    type("Namn *", "Zenerdiod");
    // Zero is too few, "2,5" is no whole number, "10 st" carries a unit, and "1e3" is refused
    // although it could be read as 1000.
    for (const char* typed : {"0", "2,5", "10 st", "1e3"}) {
        type("Antal *", typed);
        see("Skriv ett heltal, 1 eller mer.");
    }
    snap("stock-new-lot-count-refused");
    type("Antal *", "30");
    seeGone("Skriv ett heltal, 1 eller mer.");
    // The spaces are trimmed but the capitals stay, so " DIOD " is saved as "DIOD" and not folded
    // into the existing "Diod".
    type("Kategori", " DIOD ");
    saveUnplaced();
    settle();
    ASSERT_EQ(workshop.count(creation), 1);
    EXPECT_EQ(workshop.last(creation).json["category"], "DIOD") << "beside Diod, as a category of its own";
}

// The suggestions of "Kategori" hang over the fields below it. A click on what shows of one beneath them, where
// their shadow lies, is that field's: it takes what is typed next.
TEST_F(AddStockTest, TourOfAClickJustBeneathTheSuggestionsThatGoesToTheFieldThere)
{
    openStock("overview");
    click("Inventera");
    click("Lägg in manuellt");
    type("Kategori", "Mo");
    const auto* suggestions = widget<QListWidget>();
    ASSERT_EQ(suggestions->count(), 2);
    snap("stock-category-suggestions");
    QWidget* field = see("Effekt W");
    // Their frame ends 6 pixels below the list.
    const QPoint beneath = suggestions->mapTo(field->window(), suggestions->rect().bottomLeft()) + QPoint(0, 6 + 4);
    const QPoint point(field->width() / 2, field->mapFrom(field->window(), beneath).y());
    // Guards the aim: were the layout to move, the click could land on another field, and the
    // checks below would say nothing about the shadow.
    ASSERT_TRUE(field->rect().contains(point));
    clickAt(field, point);
    // The key goes to whichever field has the focus, so the 5 shows who received the click.
    // "Kategori" keeping "Mo" shows that no suggestion was picked by it.
    press(Qt::Key_5);
    EXPECT_EQ(valueOf("Effekt W"), "5");
    EXPECT_EQ(valueOf("Kategori"), "Mo");
    EXPECT_FALSE(shows("Motstånd"));
}

TEST_F(AddStockTest, MorePiecesThanALotHoldsAreRefusedWithTheFormKept)
{
    openStock("settings");
    click("Inventera");
    click("Lägg in manuellt");
    type("Namn *", "Zenerdiod");
    type("Antal *", "3000000000");
    click("Spara i lager");
    see(stockLimitMessage());
    EXPECT_EQ(valueOf("Namn *"), "Zenerdiod");
    type("Antal *", "30");
    saveUnplaced();
    settle();
    // One creation in all: the count beyond the limit was stopped in the form, and only the
    // corrected save went out.
    EXPECT_EQ(workshop.count(creation), 1);
    EXPECT_EQ(workshop.last(creation).json["quantity"], 30);
}

TEST_F(AddStockTest, ASaveWhoseAnswerIsLostSaysItMayBeStoredAndSendsTheSameAgain)
{
    // The preparations are handed over as functions, so that the shared check can open and fill
    // each form when it needs to. Both leave a valid form with only the saving press to come.
    const auto newLot = [this] {
        openStock("overview");
        click("Inventera");
        click("Lägg in manuellt");
        type("Namn *", "Zenerdiod");
        type("Antal *", "30");
        select("Placering", "Skåp A / Låda 2");
    };
    const auto newLocation = [this] {
        openStock("locations");
        click("Nytt förvaringsställe / toppnod");
        type("Namn", "Källaren");
    };
    // Each case names the form, how to fill it, the button that saves, the writing and the reading
    // request, and a field with the text typed into it. The places belong to workshop 7, hence the
    // number in their paths.
    checkUnclearWrites(workshop,
        {
            {"lot", newLot, "Spara i lager", creation, lotList, "Namn *", "Zenerdiod"},
            {"location", newLocation, "Skapa", "POST /api/workshops/7/locations", "GET /api/workshops/7/locations",
                "Namn", "Källaren"},
        });
}

TEST_F(AddStockTest, EscapeAsksBeforeAHalfFilledFormGoes)
{
    openStock("overview");
    click("Inventera");
    click("Lägg in manuellt");
    // Nothing has been typed yet, so this Escape closes the form without a question.
    press(Qt::Key_Escape);
    seeGone("Lägg till komponent");

    click("Inventera");
    click("Lägg in manuellt");
    type("Namn *", "Zenerdiod");
    type("Kapsling / footprint", "SOD-123");
    press(Qt::Key_Escape);
    // This "Avbryt" belongs to the question and not to the form: it calls off the discarding, and
    // the typed text must still be there.
    click("Avbryt");
    EXPECT_EQ(valueOf("Kapsling / footprint"), "SOD-123");
    press(Qt::Key_Escape);
    click("Kasta");
    seeGone("Lägg till komponent");
    EXPECT_EQ(workshop.count(creation), 0);
}

TEST_F(AddStockTest, EscapeAsksBeforeTheFormGoesWithItsPhotosAndIdentification)
{
    // Goes through the question twice, first to stay and then to leave, so that one answer does
    // not use up the protection. It expects the form to be open and ends with it gone.
    const auto escapeAsks = [&](const QString& form) {
        see(form);
        press(Qt::Key_Escape);
        see("Kasta ändringarna?");
        click("Avbryt");
        EXPECT_TRUE(closingAsks());
        press(Qt::Key_Escape);
        click("Kasta");
        seeGone(form);
    };
    identifyFromTwoPhotos(online);
    escapeAsks("Bekräfta AI-identifiering");
    EXPECT_EQ(workshop.count(creation), 0);

    openStock(local, "overview");
    click("Inventera");
    click("Foto / AI-identifiera");
    pickPhoto(1);
    // Nothing is typed into this local form; the picked photo alone has to be enough to make
    // Escape ask.
    escapeAsks("Lägg till komponent");
    EXPECT_TRUE(await(WorkshopStore::of(local)->listInventory()).isEmpty());
}

TEST_F(AddStockTest, TwoPhotosFillTheFormAndGoWithTheLot)
{
    identifyFromTwoPhotos(online);
    see("Bekräfta AI-identifiering");
    // Both photos go in a single request, as two parts, and not as two identifications.
    EXPECT_EQ(workshop.last(severalPhotos).parts.size(), 2);
    EXPECT_EQ(valueOf("Övrigt / anteckning"), "Märkningen är tydlig på ovansidan.");
    saveUnplaced();
    // The sample holds twelve lots, so the new one makes thirteen and gets the id 13 that the next
    // lines look up.
    see("13 träffar");
    EXPECT_EQ(sample::lot(workshop, 13)["part_number"], "LM358N");
    EXPECT_EQ(workshop.table("lot_images").where("lot_id", 13).size(), 2);
}

TEST_F(AddStockTest, AFailedUploadStillShowsTheNewLotAndDoesNotOfferItAgain)
{
    // The lot is created before its photos are sent. A failed upload therefore must not look like
    // a failed save, or the user would store the same component twice.
    workshop.refuse("POST /api/inventory/*/images", 500);
    identifyFromTwoPhotos(online);
    saveUnplaced();
    see(containing("Bilduppladdningen misslyckades (500)"));
    see("13 träffar");
}

TEST_F(AddStockTest, TourOfAFailedUploadThatSaysTheLotIsStoredAndNamesThePhotosLeftOut)
{
    workshop.refuse("POST /api/inventory/*/images", 413, "Bilden är för stor");
    identifyFromTwoPhotos(online);
    saveUnplaced();
    // The first photo is refused and the second is never tried. The message tells the two apart:
    // foto1.png with the server's status, foto2.png as not sent.
    see("Komponenten sparades, men inte alla bilder. foto1.png: Bilduppladdningen misslyckades (413). Skickades inte: "
        "foto2.png.");
    see("13 träffar");
    snap("stock-photos-left-out");
    // A single request confirms that the upload stopped at the first refusal.
    EXPECT_EQ(workshop.count("POST /api/inventory/13/images"), 1);
}

TEST_F(AddStockTest, APhotoOfANewLotWhoseAnswerIsLostSaysItMayBeStoredAndIsNotSentAgain)
{
    // Here the server does store the photo and only its answer is lost, unlike a refusal, which
    // leaves nothing behind.
    workshop.loseNextAnswer("POST /api/inventory/*/images");
    identifyFromTwoPhotos(online);
    saveUnplaced();
    see(containing("Anslutningen till servern bröts. Det kan redan vara sparat"));
    see("13 träffar");
    EXPECT_EQ(workshop.count("POST /api/inventory/13/images"), 1);
    // One request and one stored picture: the first photo was not repeated, which could have
    // stored it twice, and the second was not sent after it.
    EXPECT_EQ(workshop.table("lot_images").where("lot_id", 13).size(), 1);
}

TEST_F(AddStockTest, ALocalLotSaysFirstThatItHasNoAiAndKeepsItsOnePhoto)
{
    show<InventoryScreen>(local, InventoryScreenOptions{.initialView = "components", .startIdentify = true});
    see("Komponentbild");
    EXPECT_EQ(
        snackTexts(), QStringList{"AI-identifiering kräver serverläge. Lokal profil sparar en bild med komponenten."});
    // Without identification one photo is enough, so picking it leads straight to the form, with
    // no offer to add another angle.
    const QString photo = pickPhoto(1);
    see("Lägg till komponent");
    EXPECT_FALSE(shows(containing("Vill du lägga till en annan vinkel")));
    type("Namn *", "Okänd krets");
    saveUnplaced();
    see("1 träff");
    // Comparing the bytes of the two files shows that the picture was kept unaltered, neither
    // scaled nor packed anew.
    EXPECT_EQ(readFile(await(WorkshopStore::of(local)->listInventory()).first().imagePath()), readFile(photo));
}

TEST_F(AddStockTest, ThePhotosForAnIdentificationAreNotDroppedUnasked)
{
    show<InventoryScreen>(online, InventoryScreenOptions{.initialView = "components", .startIdentify = true});
    pickPhoto(1);
    see("1 bild vald");
    // A picked photo counts as something to lose even before any form is open.
    EXPECT_TRUE(closingAsks());
    // Escape still goes on to another angle, and asks nothing.
    press(Qt::Key_Escape);
    see("Komponentbild");
    EXPECT_FALSE(shows("Kasta ändringarna?"));
}

TEST_F(AddStockTest, TourOfThePhotosBeingIdentifiedThatAreNotDroppedUnasked)
{
    // Holding the answer keeps the progress on screen for as long as the test needs. It must be
    // set before "Identifiera" is pressed.
    workshop.hold(severalPhotos);
    identifyFromTwoPhotos(online);
    // Only once the request has reached the server is there an identification under way to
    // interrupt.
    workshop.waitFor(severalPhotos);
    const QString progress = "Identifierar komponent från 2 bilder…";
    see(progress);
    EXPECT_TRUE(closingAsks());
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    snap("stock-identifying-asks");
    click("Avbryt");
    see(progress);

    press(Qt::Key_Escape);
    click("Kasta");
    seeGone(progress);
    // The answer is let go after the user has left. It must be dropped, and settling gives it time
    // to arrive before the form's absence is checked.
    workshop.release();
    settle();
    EXPECT_FALSE(shows("Bekräfta AI-identifiering"));
}

TEST_F(AddStockTest, AnIdentificationThatFailsOrIsCancelledOpensNoForm)
{
    // The empty object carries no message of the server's own, so the text shown has to be the
    // general one with the status, 500.
    workshop.once(severalPhotos, ServerAnswer(Json::object(), 500));
    identifyFromTwoPhotos(online);
    see("Exception: AI-identifieringen misslyckades (500)");

    // A single photo goes to another address than several do, so this one is held separately.
    workshop.hold(onePhoto);
    click("Inventera");
    click("Foto / AI-identifiera");
    pickPhoto(3);
    see("1 bild vald");
    press(Qt::Key_Escape);
    see("Komponentbild");
    // Escape led on to choosing another angle. Declining that one starts the identification with
    // the photo already picked, whereas the next "Avbryt" stops the identification itself.
    click("Avbryt");
    see("Identifierar komponent från 1 bild…");
    workshop.waitFor(onePhoto);
    click("Avbryt");
    workshop.release();
    settle();
    // Still the sample's twelve lots, with the list in view and no form opened by the late answer.
    EXPECT_TRUE(shows("12 träffar"));
}

TEST_F(AddStockTest, Tour)
{
    // Replaces the sample's usual answer with one whose category needs a review, so that the form
    // has a suggestion to show.
    workshop.on(severalPhotos,
        R"({"name": "Optokopplare PC817", "package": "DIP-4", "pin_count": 4, "category_review_required": true,
            "category_suggestion": "Optocoupler"})"_json);
    show<InventoryScreen>(online, InventoryScreenOptions{.initialView = "components", .startIdentify = true});
    // Five photos are each followed by "Lägg till bild". The sixth is picked outside the loop,
    // because the button is gone once six are chosen.
    for (int photo = 1; photo < 6; ++photo) {
        pickPhoto(photo);
        click("Lägg till bild");
    }
    pickPhoto(6);
    see("6 bilder valda");
    EXPECT_FALSE(shows("Lägg till bild"));
    snap("stock-photos");
    workshop.hold(severalPhotos);
    click("Identifiera");
    workshop.waitFor(severalPhotos);
    see("Identifierar komponent från 6 bilder…");
    snap("stock-identifying");
    workshop.release();
    see(containing("AI föreslog kategori \"Optocoupler\"."));
    snap("stock-ai-form");
    type("Antal *", "12");
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    snap("stock-discard");
}

TEST_F(AddStockTest, TourOfASaveWhoseAnswerIsLost)
{
    openStock("overview");
    click("Inventera");
    click("Lägg in manuellt");
    type("Namn *", "Zenerdiod 5,1 V");
    type("Antal *", "30");
    select("Placering", "Skåp A / Låda 2");
    // The server handles this save, so it counts as the first creation although the screen never
    // hears of it.
    workshop.loseNextAnswer(creation);
    click("Spara i lager");
    see(containing("Det kan redan vara sparat"));
    snap("stock-save-unclear");

    // So may one whose packed answer was cut on the way, and the form is kept for the same press again.
    // So may one that the server answered with a 303, whose result could then not be read.
    const QByteArray stored = gzipped("", R"({"id": 13, "name": "Zenerdiod 5,1 V", "quantity": 30})", 1);
    // The 303 below points to this address, and dropping its answer breaks the connection only
    // after the save itself was answered.
    workshop.on("GET /api/stored-lot", ServerAnswer::drop());
    const std::pair<ServerAnswer, QString> lost[] = {
        {ServerAnswer::bytes(stored.chopped(8), "application/json").withHeader("Content-Encoding", "gzip"),
            "FormatException: Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp."},
        {ServerAnswer::error(303).withHeader("Location", "/api/stored-lot"), "Anslutningen till servern bröts."},
    };
    // Starts at 2, as the lost answer above was creation number one. Each round then adds exactly
    // one: 2 after the cut answer, 3 after the redirect.
    for (int sent = 2; const auto& [answer, message] : lost) {
        workshop.replaceNextAnswer(creation, answer);
        click("Spara i lager");
        see(message + " Det kan redan vara sparat – kontrollera innan du sparar igen.");
        EXPECT_EQ(valueOf("Namn *"), "Zenerdiod 5,1 V");
        EXPECT_EQ(valueOf("Antal *"), "30");
        EXPECT_EQ(workshop.count(creation), sent++);
    }

    openStock("locations");
    click("Nytt förvaringsställe / toppnod");
    type("Namn", "Källaren");
    // Places follow the same rule as lots: a 503 leaves it open whether the place was stored, and
    // the message has to say so.
    workshop.replaceNextAnswer("POST /api/workshops/7/locations", ServerAnswer::error(503, "Underhåll pågår."));
    click("Skapa");
    see(containing("Det kan redan vara sparat"));
    snap("stock-location-unclear");
}

} // namespace

} // namespace dizur
