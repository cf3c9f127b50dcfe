/*
 * Drives the BOM screen through its visible texts and checks both what it shows and what reaches
 * the sample server. A list is typed or imported, checked against the stock and saved as a BOM,
 * which can then reserve lots; the tests take parts of that path, and several break it at one
 * point with a failed, lost or odd answer. A reservation requires a saved BOM, and a BOM's own
 * reservations do not reduce what is free for it. A server failure is set up before the request it
 * is to hit.
 */
#include "driver/ui_test.h"
#include "sample/sample_stock.h"
#include "screens/bom/bom_screen.h"
#include "services/local/workshop_store.h"
#include "support/fake_clipboard.h"
#include "widgets/kit/scrolling.h"

#include <QClipboard>
#include <QGuiApplication>

namespace dizur {
namespace {

// Holds the steps the tests share. check, saveAs and openSaved wait until the screen has settled;
// importFile does not, so the caller has to wait for what the file leads to.
class Bom : public UiTest {
protected:
    void check(const QString& list)
    {
        type(containing("Exempel:"), list);
        click("Kontrollera mot lagret");
        settle();
    }

    void saveAs(const QString& name)
    {
        click("Spara BOM");
        type("Namn", name);
        click("Spara");
        see("BOM · " + name);
        settle();
    }

    /// Over a list that is not saved, it asks first; `discarding` answers.
    void openSaved(const QString& name, bool discarding = false)
    {
        settle();
        click("Öppna sparad BOM");
        click(name);
        if (discarding)
            click("Kasta");
        see("BOM · " + name);
        settle();
    }

    void importFile(const QString& name, const QByteArray& content)
    {
        // The answer of the file picker has to be ready before the press that asks for it.
        sandbox.pickers.willPick(sandbox.makeFile(name, content));
        click("Importera TXT / CSV / TSV");
    }

    /// The stock must hold 9 NE555P and 64 1N4007.
    void importAndCheckCsv()
    {
        importFile("blinkare v1.2.csv",
            "Qty,Value,,Designator\n12,Timer,NE555P,U1\n4.0,Diod,1N4007,\"D1,D2\"\n1,Drossel 10 mH,,L1\n");
        EXPECT_EQ(valueOf("Antal"), "Qty");
        // The third heading is empty, so the form offers that column by its number.
        select("MPN / artikelnummer", "Kolumn 3");
        click("Importera");
        see("BOM · blinkare v1.2");
        // U1 needs 12 and 9 are free, which leaves 3 short; the 4 diodes are covered by 64, and L1
        // matches no lot. That gives the counts checked next and the two lines of the copied list.
        see("Behövs 12 · säkert fritt 9 · saknas 3");
        for (const char* shown : {"3 BOM-rader", "1 kompletta", "1 kandidater/delvis", "1 saknas helt", "DELVIS"})
            EXPECT_TRUE(shows(shown)) << shown;
        click("Kopiera bristlista");
        see("Bristlistan är kopierad till urklipp.");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "3 x U1 Timer MPN: NE555P\n1 x L1 Drossel 10 mH");
    }

    SampleWorkshop workshop;
    // Comes after workshop, whose signIn gives it its value; members are initialized in the order
    // they are declared.
    AppSettings online = workshop.signIn();
};

TEST_F(Bom, TourOfAShortageListThatIsNotToldAsCopiedWhileAnotherProgramHoldsTheClipboard)
{
    show<BomScreen>(online);
    importAndCheckCsv();
    // A success message left on the screen would spoil both the check that it is absent and the
    // later wait for it.
    click("Dölj meddelandet");
    // importAndCheckCsv reads the application's clipboard, so the fake one, which the copies below
    // are checked against, comes after it.
    FakeClipboard clipboard;
    clipboard.held = true;
    click("Kopiera bristlista");
    see("Windows urklipp är upptaget eller tog inte emot texten. Ingenting kopierades – försök igen.");
    EXPECT_FALSE(shows("Bristlistan är kopierad till urklipp."));
    snap(u"bom_shortage_not_copied"_s);
    click("Dölj meddelandet");
    clipboard.held = false;
    click("Kopiera bristlista");
    see("Bristlistan är kopierad till urklipp.");
    EXPECT_EQ(clipboard.text, "3 x U1 Timer MPN: NE555P\n1 x L1 Drossel 10 mH");
}

TEST_F(Bom, ACsvFileIsMappedAndChecked)
{
    show<BomScreen>(online);
    importAndCheckCsv();
    see("Känd BOM-kostnad 48,20 kr");
}

TEST_F(Bom, LocalModeChecksButNeitherSavesNorReserves)
{
    const AppSettings local{.mode = StorageMode::Local};
    for (const auto& [partNumber, quantity] : {std::pair("NE555P", 9), std::pair("1N4007", 64)})
        await(WorkshopStore::of(local)->addInventory({.name = partNumber, .partNumber = partNumber}, quantity));
    show<BomScreen>(local);
    importAndCheckCsv();
    // The 9 allocated NE555P and the 4 diodes; pieces that are missing have no part in it.
    see("13 st utan känd kostnad");
    for (const char* absent : {"Öppna sparad BOM", "Spara BOM", "Reservera säkra träffar"})
        EXPECT_FALSE(shows(absent)) << absent;
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(Bom, AFileIsTakenRawOrLeftOutWithoutAMessage)
{
    for (const AppSettings& settings : {AppSettings{.mode = StorageMode::Local}, online}) {
        SCOPED_TRACE(settings.isServer() ? "server" : "local");
        show<BomScreen>(settings);
        importFile("rå.tsv", "Antal\tVärde\n2\tNE555P");
        // The mapping is passed by and the file's text becomes the list as it stands.
        click("Använd rå text");
        see("BOM · rå");
        const QStringList told = snackTexts();
        // The byte E5 is å in Latin-1 but not valid UTF-8 here, so the file is left out: the list,
        // the title and the messages must stay as they were.
        importFile("latin.txt", "2 x motst\xE5nd");
        settle();
        EXPECT_EQ(snackTexts(), told);
        see("BOM · rå");
        EXPECT_EQ(valueOf(containing("Exempel:")), "Antal\tVärde\n2\tNE555P");
    }

    check("# bara en kommentar");
    see("Jag hittade inga BOM-rader att kontrollera.");
    EXPECT_FALSE(shows("Kopiera bristlista"));
}

TEST_F(Bom, WhatOneBomReservesIsNotFreeForAnother)
{
    workshop.table("lots").update(4, R"({"quantity": 10})"_json);
    // The second argument is the project that the saved BOM will be tied to.
    show<BomScreen>(online, 1);
    check("4 x Kondensator 0805");
    see("KANDIDAT");
    // Until this press the lot is a mere candidate, which does not count as safe stock.
    click("Använd denna");
    see("FINNS");
    see(containing("bekräftad manuellt"));
    click("Reservera säkra träffar");
    see("Spara BOM:en först, sedan kan komponenter reserveras.");

    saveAs("Första");
    EXPECT_EQ(workshop.last("POST /api/boms").json["project_id"], 1);
    click("Reservera säkra träffar");
    see("BOM-komponenterna är reserverade.");
    see("1 reservationer");
    // The BOM's own 4 reserved pieces do not count against it, so 10 are still free.
    see(containing("fritt 10 / saldo 10"));

    click("Ny BOM");
    check("8 x MPN: KC0805-104");
    // For another BOM the same 4 are taken: 10 - 4 = 6.
    see(containing("fritt 6 / saldo 10"));
    EXPECT_FALSE(shows("Släpp reservationer"));

    // The list of 8 is not saved, so the screen asks before it is thrown away.
    openSaved("Första", true);
    see("FINNS");
    click("Släpp reservationer");
    seeGone("1 reservationer");
    EXPECT_TRUE(workshop.table("bom_reservations").rows.isEmpty());
}

TEST_F(Bom, TourOfAReservationThatTakesOnlyWhatIsFreeWhenItIsSent)
{
    // One run in which the BOM needs 10 of a lot of 10: `takenElsewhere` is what another BOM takes
    // in between and `reserved` what is left for this one, so 6 gives 4.
    struct Case {
        qint64 takenElsewhere;
        qint64 reserved;
        const char* message;
    };
    workshop.table("lots").update(4, R"({"quantity": 10})"_json);
    for (const Case& c : {Case{10, 0, "Inga säkra lagerträffar kunde reserveras."},
             Case{6, 4, "Säkra träffar reserverade. 1 BOM-rader är fortfarande ofullständiga."},
             Case{0, 10, "BOM-komponenterna är reserverade."}}) {
        SCOPED_TRACE(c.takenElsewhere);
        // Rows from the run before would lower the free count that is waited for below.
        workshop.table("bom_reservations").rows.clear();
        show<BomScreen>(online);
        check("10 x MPN: KC0805-104");
        see(containing("fritt 10 / saldo 10"));
        saveAs("Kort");
        // Another computer's BOM reserves the lot after this screen has read it.
        if (c.takenElsewhere > 0)
            workshop.table("bom_reservations")
                .add(Json::object(
                    {{"bom_id", 99}, {"lot_id", 4}, {"requirement_key", "annan"}, {"quantity", c.takenElsewhere}}));
        click("Reservera säkra träffar");
        see(c.message);
        settle();
        if (c.reserved == 4)
            snap("bom-reserved-what-was-free");
        // The BOM saved last is this run's. The runs use the same name, so the sum goes by id and
        // leaves out the other BOM's row.
        const Json bom = workshop.table("boms").rows.last()["id"];
        qint64 ours = 0;
        for (const Json& row : workshop.table("bom_reservations").rows)
            ours += row["bom_id"] == bom ? row["quantity"].asInt() : 0;
        EXPECT_EQ(ours, c.reserved);
        // After the reservation the screen shows what the server let it have, no longer the 10 it
        // read at first.
        if (c.reserved < 10)
            see(containing("säkert fritt " + QString::number(c.reserved)));
        sandbox.clock.advance(std::chrono::seconds(5));
    }
}

TEST_F(Bom, ASavedBomKeepsItsConfirmationsAndCanLoseItsProject)
{
    show<BomScreen>(online);
    openSaved("Nätdel till labbet");
    click("Reservera säkra träffar");
    see("Säkra träffar reserverade. 3 BOM-rader är fortfarande ofullständiga.");

    // Clears the list but keeps the BOM open, so the confirmation below is still stored in it.
    click("Rensa");
    see("BOM · Nätdel till labbet");
    check("2 x Kondensator 0805");
    click("Använd denna");
    // Confirming sends the change at once and sends the confirmations alone, so the list typed
    // here does not replace the saved one.
    EXPECT_EQ(workshop.waitFor("PATCH /api/boms/1").json.keys(), QStringList{"match_overrides_json"});
    openSaved("Nätdel till labbet", true);
    see("2 kompletta");

    click("Spara ändringar");
    EXPECT_EQ(valueOf("Koppla till projekt (valfritt)"), "Labbaggregat 0–30 V");
    select("Koppla till projekt (valfritt)", "Ingen projektkoppling");
    click("Spara");
    settle();
    EXPECT_TRUE(workshop.table("boms").row(1)["project_id"].isNull());
    // A save that changes the project keeps the confirmation of lot 4.
    EXPECT_TRUE(workshop.table("boms").row(1)["match_overrides_json"].text().endsWith(":4}"));
}

TEST_F(Bom, FailuresAreShownAndNothingIsLost)
{
    // `once` fails the next such request and lets later ones through, so the update below can
    // succeed.
    workshop.once("GET /api/boms", ServerAnswer::error(500, "Databasen svarar inte"));
    show<BomScreen>(online);
    see("Exception: Databasen svarar inte");
    click("Uppdatera lager");
    // With no list, the press does nothing.
    const QStringList said = snackTexts();
    click("Spara BOM");
    settle();
    EXPECT_FALSE(shows("Namn"));
    EXPECT_EQ(snackTexts(), said);
    check("4 x MPN: NE555P");

    workshop.once("POST /api/boms", ServerAnswer::error(500, "Gick inte att spara"));
    click("Spara BOM");
    click("Spara");
    see("Gick inte att spara. Det kan redan vara sparat – kontrollera innan du sparar igen.");
    // The form is still open after the failure, so the name can be changed and the save repeated.
    type("Namn", "Timer");
    click("Spara");
    see("BOM · Timer");
    settle();

    workshop.once("PUT /api/boms/*/reservations", ServerAnswer::error(409, "Redan reserverat"));
    click("Reservera säkra träffar");
    see("Redan reserverat");
    click("Reservera säkra träffar");
    see("1 reservationer");

    workshop.once("GET /api/boms/1/reservations", ServerAnswer::error(500, "Reservationerna är oläsbara"));
    openSaved("Nätdel till labbet");
    see(containing("Reservationerna är oläsbara."));
    // The count belonged to Timer and must not be carried over to the BOM opened now.
    EXPECT_FALSE(shows("1 reservationer"));
    // Below the notice that says why.
    reveal(see(containing("räknas aldrig in i säkert lager")));
    // The 4 pieces reserved for Timer are taken: 9 - 4 = 5 free, and 12 - 5 = 7 missing.
    see("Behövs 12 · säkert fritt 5 · saknas 7");
}

// Unread, what the open BOM has reserved itself would count as taken by another: the screen says so, and reads them
// again once the shell has found the server back.
TEST_F(Bom, TourOfReservationsThatCouldNotBeReadWhichSayWhyAndAreReadAgainWhenTheServerReturns)
{
    const QString own = "GET /api/boms/1/reservations";
    show<BomScreen>(online);
    openSaved("Nätdel till labbet");
    click("Reservera säkra träffar");
    see("Säkra träffar reserverade. 3 BOM-rader är fortfarande ofullständiga.");
    see("Behövs 12 · säkert fritt 9 · saknas 3");

    workshop.once(own, ServerAnswer::error(503, "Reservationerna startar om"));
    openSaved("Nätdel till labbet");
    see("BOM:ens reservationer kunde inte läsas, så det den har reserverat räknas som upptaget. Reservationerna "
        "startar om.");
    snap("bom-reservations-unread");

    // Counted before the signal, so that reads + 1 means a request made after it.
    const qsizetype reads = workshop.count(own);
    shellFindsServerBack();
    workshop.waitFor(own, reads + 1);
    see("Behövs 12 · säkert fritt 9 · saknas 3");
    EXPECT_FALSE(shows(containing("BOM:ens reservationer kunde inte läsas")));
}

// The notice above the list says what an unread list of the BOM's own reservations means; no snack bar adds the
// failure's own words, neither on opening nor when it is read again.
TEST_F(Bom, ReservationsThatCouldNotBeReadAreToldOnlyByTheNotice)
{
    const QString own = "GET /api/boms/1/reservations";
    const QString notice = "BOM:ens reservationer kunde inte läsas, så det den har reserverat räknas som upptaget.";
    struct Case {
        const char* name;
        bool readAgain;
    };
    for (const Case& c : {Case{"opening", false}, Case{"read again", true}}) {
        SCOPED_TRACE(c.name);
        show<BomScreen>(online);
        settle();
        const QStringList said = snackTexts();
        workshop.once(own, ServerAnswer::error(503, "Reservationerna startar om"));
        openSaved("Nätdel till labbet");
        if (c.readAgain) {
            // Another text than the first failure has, so the notice shows which read it speaks
            // of.
            workshop.once(own, ServerAnswer::error(503, "Reservationerna svarar inte"));
            const qsizetype reads = workshop.count(own);
            shellFindsServerBack();
            workshop.waitFor(own, reads + 1);
            see(notice + " Reservationerna svarar inte.");
        } else {
            see(notice + " Reservationerna startar om.");
        }
        settle();
        EXPECT_EQ(snackTexts(), said);
        see("BOM · Nätdel till labbet");
        EXPECT_EQ(valueOf(containing("Exempel:")), workshop.table("boms").row(1)["source_text"].text());
    }
}

TEST_F(Bom, ANewBomWhoseAnswerIsLostSaysItMayBeStored)
{
    const auto newBom = [this] {
        show<BomScreen>(online);
        check("4 x MPN: NE555P");
        click("Spara BOM");
        type("Namn", "Timer");
    };
    checkUnclearWrites(workshop, {{"bom", newBom, "Spara", "POST /api/boms", "GET /api/boms", "Namn", "Timer"}});
}

TEST_F(Bom, AChangeOrReservationWhoseAnswerIsLostSaysItMayBeDone)
{
    const Json saved = workshop.table("boms").row(1);
    // The returned function runs after `opened` has ended, so it captures the steps by value. It
    // puts the saved BOM and the reservations back first, because an earlier run may have changed
    // them.
    const auto opened = [this, saved](QList<std::function<void()>> steps) {
        return [this, saved, steps] {
            workshop.table("boms").update(1, saved);
            workshop.table("bom_reservations").rows.clear();
            show<BomScreen>(online);
            openSaved("Nätdel till labbet");
            for (const auto& step : steps)
                step();
        };
    };
    const auto rename = opened({[this] { click("Spara ändringar"); }, [this] { type("Namn", "Nätdel v2"); }});
    checkUnclearWrites(workshop,
        {
            {"change", rename, "Spara", "PATCH /api/boms/1", "GET /api/boms", "Namn", "Nätdel v2"},
            {"reservation", opened({}), "Reservera säkra träffar", "PUT /api/boms/1/reservations",
                "GET /api/boms/1/reservations", {}, {}},
        });
}

TEST_F(Bom, ASaveAnsweredWithAnotherBomGoesOnWritingToItsOwn)
{
    show<BomScreen>(online);
    openSaved("Nätdel till labbet");
    click("Spara ändringar");
    type("Namn", "Nätdel v2");
    workshop.replaceNextAnswer("PATCH /api/boms/1", R"({"id": 9, "title": "Annan BOM", "project_id": null})"_json);
    click("Spara");
    see("Servern svarade med ID 9 när ID 1 efterfrågades, så svaret används inte. Ändringen kan redan vara sparad – "
        "kontrollera innan du försöker igen.");
    // The mismatched answer left the form open, and this second save gets the ordinary answer.
    click("Spara");
    see("BOM · Nätdel v2");
    settle();
    click("Reservera säkra träffar");
    see(containing("Säkra träffar reserverade."));
    // The pattern would match another BOM too, so the line shows that id 1 was used and not the 9
    // from the answer.
    EXPECT_EQ(workshop.last("PUT /api/boms/*/reservations").line(), "PUT /api/boms/1/reservations");
    EXPECT_EQ(workshop.last("PATCH /api/boms/*").line(), "PATCH /api/boms/1");
}

// A save answered with no id is the open BOM's: it is saved, and what follows goes to that BOM.
TEST_F(Bom, ASaveAnsweredWithoutAnIdStaysTheOpenBoms)
{
    show<BomScreen>(online);
    openSaved("Nätdel till labbet");
    click("Spara ändringar");
    type("Namn", "Nätdel v2");
    workshop.replaceNextAnswer("PATCH /api/boms/1", R"({"title": "Nätdel v2", "project_id": null})"_json);
    click("Spara");
    see("BOM · Nätdel v2");
    EXPECT_FALSE(shows(containing("efterfrågades")));
    settle();
    click("Reservera säkra träffar");
    see(containing("Säkra träffar reserverade."));
    EXPECT_EQ(workshop.last("PUT /api/boms/*/reservations").line(), "PUT /api/boms/1/reservations");
}

TEST_F(Bom, AListIsUnsavedInputUntilTheBomHoldsIt)
{
    show<BomScreen>(online);
    settle();
    EXPECT_FALSE(closingAsks());
    check("4 x MPN: NE555P");
    EXPECT_TRUE(closingAsks());
    saveAs("Timer");
    EXPECT_FALSE(closingAsks());
    check("5 x MPN: NE555P");
    EXPECT_TRUE(closingAsks());
    // An empty list is nothing to lose, though the BOM still holds its saved one.
    click("Rensa");
    EXPECT_FALSE(closingAsks());
    openSaved("Nätdel till labbet");
    EXPECT_FALSE(closingAsks());
}

TEST_F(Bom, AConfirmationThatTheSavedBomDidNotStoreIsUnsavedInputUntilASaveSendsIt)
{
    show<BomScreen>(online);
    openSaved("Nätdel till labbet");
    const QString change = "PATCH /api/boms/1";
    workshop.once(change, ServerAnswer::error(500, "Databasen är låst."));
    reveal(see(containing("räknas aldrig in i säkert lager")));
    // The write of this confirmation fails, so it exists in the screen alone and closing has to
    // ask.
    click(nth(0, "Använd denna"));
    workshop.waitFor(change);
    settle();
    EXPECT_TRUE(closingAsks());

    click("Spara ändringar");
    click("Spara");
    // The failed PATCH counts too, so the save is the second.
    workshop.waitFor(change, 2);
    settle();
    EXPECT_FALSE(closingAsks());
    EXPECT_NE(workshop.table("boms").row(1)["match_overrides_json"].text(), "{}");
}

TEST_F(Bom, Tour)
{
    show<BomScreen>(online);
    settle();
    snap("bom-empty");
    click("Öppna sparad BOM");
    see("Projekt: Labbaggregat 0–30 V");
    snap("bom-saved");
    click("Nätdel till labbet");
    see("FINNS");
    snap("bom-checked");
    reveal(see(containing("räknas aldrig in i säkert lager")));
    see("Använd denna");
    settle();
    snap("bom-cards");
    // A file with columns stops at the form for mapping them, and the last picture is taken there.
    importFile("lista.csv", "Qty;Value;Footprint\n2;10k;0805");
    see("Koppla BOM-kolumner");
    snap("bom-columns");
}

} // namespace
} // namespace dizur
