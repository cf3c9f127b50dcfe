/*
 * Drives the 3D project list, the model library and the ZIP import dialog through their visible
 * Swedish labels, against a `workshop` that answers the requests and counts them. Tests queue file
 * picks in `sandbox.pickers` before the click that needs them, and queue refusals or replaced
 * answers before the request goes out. The tests on late answers hold requests, wait until a given
 * number has been asked for, and then release the newest before the older ones. Checks that
 * something is absent, or that nothing was sent, mostly come after `settle()`, since they would
 * pass too early otherwise.
 */
#include "printing_test.h"

namespace dizur {

class ThreeDList : public PrintingTest {
protected:
    /// Opens the import from the list and has the server preview a package.
    void previewPackage()
    {
        show<ThreeDProjectsScreen>(settings);
        click("Importera ZIP");
        pickPackage();
    }

    // Needs the import dialog to be open already, so a test can call it again for another package
    // or after opening the dialog in its own way.
    void pickPackage()
    {
        // The pick is queued before the click that asks for it. Two bytes are enough content here,
        // because "PK" is how a ZIP file begins and the preview itself comes from the server.
        sandbox.pickers.willPick(sandbox.makeFile("paket.zip", "PK"));
        click("Välj ZIP-fil");
    }

    /// Shows the list, and holds the answers from the second read of it on, which `press` asks for.
    void holdTheListReadAfter(const Target& press)
    {
        show<ThreeDProjectsScreen>(settings);
        // Seeing a project proves that the first read has been answered, so the hold below catches
        // only later ones.
        see("Batterilucka till radio");
        workshop.hold(projectList);
        click(press);
        // The count includes the answered first read, so 2 means that the read caused by `press`
        // is now waiting.
        workshop.waitFor(projectList, 2);
    }

    const QString projectList = "GET /api/print3d/projects";
};

TEST_F(ThreeDList, FiltersWithoutTheServerAndKeepsItsProjectsWhenALoadFails)
{
    show<ThreeDProjectsScreen>(settings);
    EXPECT_TRUE(standsBefore("Batterilucka till radio", "Klädhängare"));
    EXPECT_FALSE(shows("Spolhållare"));
    // The spaces and capitals are deliberate: the filter has to trim and ignore case for " HÄNG "
    // to match "Klädhängare".
    type("Sök 3D-projekt", " HÄNG ");
    seeGone("Batterilucka till radio");
    click("Arkiverade projekt");
    see("Inga arkiverade 3D-projekt ännu.");
    // Still the one read from opening the screen, so neither the search nor the switch to archived
    // projects asked the server again.
    EXPECT_EQ(workshop.count("GET /api/print3d/projects"), 1);

    workshop.refuse("GET /api/print3d/projects", 500, "Databasen är låst.");
    click("Uppdatera");
    see("Kunde inte läsa projekten: Databasen är låst.");
    // The failed read happened in the archived view. Going back shows that the active projects
    // from the first read were kept.
    click("Aktiva projekt");
    see("Klädhängare");
}

// A list asked for before the user opened a project answers after the one read on the way back, and must not show
// the project as it was before.
TEST_F(ThreeDList, AListAskedForEarlierDoesNotUndoWhatTheNewerOneShows)
{
    const QString& list = projectList;
    holdTheListReadAfter("Uppdatera");
    click("Batterilucka till radio");
    select("Projektinställningar", "Arkivera projekt");
    click("Arkivera");
    see("Arkiverat 3D-projekt");
    click("Tillbaka");
    // Read 1 filled the list, read 2 is the held "Uppdatera" from before the archiving, and read 3
    // comes from going back.
    workshop.waitFor(list, 3);
    workshop.releaseLatest(list);
    seeGone("Batterilucka till radio");
    // Read 3 has been shown by now, so this lets the outdated read 2 arrive last.
    workshop.release();
    settle();
    EXPECT_FALSE(shows("Batterilucka till radio"));
}

TEST_F(ThreeDList, LocalModeAsksNothingOfAServer)
{
    // The server address is filled in on purpose: a request sent in spite of local mode would
    // reach `workshop` and be counted.
    const AppSettings local = {.mode = StorageMode::Local, .serverUrl = workshop.url()};
    show<ThreeDProjectsScreen>(local);
    see("3D-projekt kräver serveranslutning.");
    show<ThreeDModelLibraryScreen>(local);
    see("Modellbiblioteket kräver serveranslutning.");
    settle();
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(ThreeDList, AnUploadedModelComesBackFromTheLibraryUnlessItsDigestDiffers)
{
    // The length is given because the text holds a zero byte that would otherwise end it: 6 bytes
    // for "solid ", 2 for the escapes and 5 for " krok" make 13. The byte 0xff is not valid UTF-8,
    // so handling the model as text would damage it.
    const QByteArray model("solid \0\xff krok", 13);
    show<ThreeDProjectsScreen>(settings);
    click("Nytt 3D-projekt");
    EXPECT_FALSE(isEnabled("Skapa 3D-projekt"));
    type("Namn, t.ex. Klädhängare", " Väggkrok ");
    click("Skapa 3D-projekt");
    click("Delar & CAD");
    // The title was typed with spaces around it and must be sent without them. Fields left blank
    // are sent as empty strings.
    EXPECT_EQ(
        workshop.last("POST /api/print3d/projects").json, R"({"title": "Väggkrok", "goal": "", "notes": ""})"_json);
    click("Ny del");
    type("Delens namn", "Krok");
    finishWith("Spara del");
    click("Krok");
    click("Ny revision");
    type("Version, t.ex. v0.1", "v0.1");
    finishWith("Spara revision");
    see("Revision v0.1");
    sandbox.pickers.willPick(sandbox.makeFile("krok.stl", model));
    click("Bifoga STL / 3MF / CAD-fil");
    see("Originalfilen är sparad med SHA-256.");

    show<ThreeDModelLibraryScreen>(settings);
    click("Väggkrok");
    click("Krok");
    sandbox.pickers.willPick(sandbox.path("sparad.stl"));
    click("Hämta STL");
    see("Utskriftsfilen sparad (SHA-256 kontrollerad).");
    EXPECT_EQ(readFile(sandbox.path("sparad.stl")), model);
    EXPECT_EQ(sandbox.pickers.requests.last().suggestedName, "krok.stl");

    // Other bytes than those uploaded now come back for the same file, so their digest no longer
    // matches the stored one.
    workshop.on("GET /api/print3d/files/*", ServerAnswer::bytes("solid annan"));
    click("Hämta STL");
    see("Nedladdningen misslyckades: Filens SHA-256 avviker. Ingenting sparades.");
    // One request was for attaching the model and one for saving the first download. The mismatch
    // is found before the user is asked where to save.
    EXPECT_EQ(sandbox.pickers.requests.size(), 2);
}

TEST_F(ThreeDList, TheLibraryChoosesPrimaryFilesAndPicturesAndLeadsToTheRevision)
{
    show<ThreeDModelLibraryScreen>(settings);
    click("Batterilucka till radio");
    type("Sök projekt och modeller", "täcker");
    seeGone("Snäppklips");
    click("Lucka");
    see("STL: välj fil · 3MF: lucka-v2.3mf");
    click("Välj STL");
    click(beside("lucka-v2-spegel.stl", "Välj som primär"));
    see("STL: lucka-v2-spegel.stl · 3MF: lucka-v2.3mf");

    click("Välj delbild");
    click("Automatiskt bildval");
    see("Delbild sparad. Originalbilderna är oförändrade.");
    // Automatic choice is sent as an explicit null `file_id`, not by leaving the field out.
    EXPECT_EQ(workshop.last("PUT /api/print3d/parts/1/thumbnail").json, R"({"file_id": null})"_json);

    click("Visa denna revisions process och tester");
    QWidget* notes = see("0,3 mm mer spel i gångjärnet.");
    // Finding the label does not mean that it is in view. Its visible region stays empty while it
    // is scrolled out of sight, so this waits until the notes can really be seen.
    waitUntil([&] { return !notes->visibleRegion().isEmpty(); });
    EXPECT_EQ(valueOf("Aktiv modellrevision"), "Lucka · v2");
}

// "Uppdatera" is pressed while a primary file is being chosen, and its list, read before the choice was stored,
// answers last: the list read after the choice stays.
TEST_F(ThreeDList, ALibraryReadBeforeAPrimaryFileWasStoredDoesNotUndoIt)
{
    const QString library = "GET /api/print3d/library";
    const QString primary = "PUT /api/print3d/revisions/*/primary-files/*";
    // Fetched before anything is chosen, to serve later as the outdated answer.
    const JsonList before = await(ApiService(settings).printing().threeDPrintLibrary());
    show<ThreeDModelLibraryScreen>(settings);
    click("Batterilucka till radio");
    click("Lucka");
    see("STL: välj fil · 3MF: lucka-v2.3mf");
    click("Välj STL");
    workshop.hold(primary);
    click(beside("lucka-v2-spegel.stl", "Välj som primär"));
    workshop.waitFor(primary);
    const qsizetype asked = workshop.count(library);
    // Must be set before "Uppdatera" is clicked, so that this read carries the list without the
    // primary file, whenever it is released.
    workshop.replaceNextAnswer(library, before);
    workshop.hold(library);
    click("Uppdatera");
    workshop.waitFor(library, asked + 1);
    workshop.release(primary);
    const auto stored = containing("Primär STL vald för revision");
    // Either sign will do: the message that the choice is stored, or a second library read after
    // the held one. Releasing earlier could let the outdated list through before the choice had
    // taken effect.
    waitUntil([&] { return shows(stored) || workshop.count(library) == asked + 2; });
    workshop.releaseLatest(library);
    workshop.release();
    see(stored);
    settle();
    EXPECT_TRUE(shows("STL: lucka-v2-spegel.stl · 3MF: lucka-v2.3mf"));
    EXPECT_FALSE(shows("STL: välj fil · 3MF: lucka-v2.3mf"));
}

TEST_F(ThreeDList, TourOfAFileThatCannotBeUsedRefusedBeforeAnythingIsSent)
{
    openProject("Delar & CAD");
    click("Lucka");
    click("Revision v2");
    // Taken after the project is open, so only requests from the file choices and the import
    // dialog count against it.
    const qsizetype sent = workshop.count();
    sandbox.pickers.willPick(sandbox.makeFile("lucka.stl", {}));
    click(nth(0, "Bifoga STL / 3MF / CAD-fil"));
    see("Filen lucka.stl är tom och användes inte.");

    click("Importera ZIP");
    // Each pair holds the file's content and the reason expected in the message. "%PDF-1.7" gives
    // "Filen paket.zip är ingen ZIP-fil och användes inte.", so the content decides and not the
    // .zip ending.
    for (const auto& [content, refusal] : {std::pair("", "är tom"), std::pair("%PDF-1.7", "är ingen ZIP-fil")}) {
        sandbox.pickers.willPick(sandbox.makeFile("paket.zip", content));
        click("Välj ZIP-fil");
        see(u"Filen paket.zip "_s + refusal + u" och användes inte."_s);
    }
    snap(u"3d-import-not-a-zip"_s);
    settle();
    EXPECT_EQ(workshop.count(), sent + 1) << "only the import dialog's project list";
    EXPECT_EQ(workshop.count("POST /api/print3d/imports/preview"), 0);
}

TEST_F(ThreeDList, AnImportLeavesOutAnUntickedPartAndOpensTheProject)
{
    previewPackage();
    // Both parts start out ticked, so these two clicks leave none and the import cannot be
    // confirmed. The next click on "Kam" ticks it again.
    click("Kam");
    click("Väggfäste");
    EXPECT_FALSE(isEnabled("Bekräfta import"));
    click("Kam");
    click("Mått till projektjournalen");

    // Applies to one commit only. The second click on "Bekräfta import" shows that the dialog
    // stays open with its choices after a refusal.
    workshop.once("POST /api/print3d/imports/commit", ServerAnswer::error(422, "Delen finns inte i paketet."));
    click("Bekräfta import");
    see("Importen misslyckades; inga halvfärdiga projekt ska sparas: Delen finns inte i paketet.");
    click("Bekräfta import");
    see("1 delgrupper");
    see("Kabelhållare");
    // The raw body is compared, so the order of the keys matters too. Only `kam` is selected, and
    // `include_measurements` is false because its box was unticked above.
    EXPECT_EQ(workshop.last("POST /api/print3d/imports/commit").body,
        R"({"token":"paket-1","selected_parts":["kam"],"include_files":true,"include_prints":true,)"
        R"("include_tests":true,"include_lessons":true,"include_measurements":false})");
}

TEST_F(ThreeDList, TourOfAnotherPackageThatAsksBeforeItTakesThePlaceOfThePartsChosen)
{
    previewPackage();
    click("Kam");
    EXPECT_FALSE(isSelected("Kam"));

    pickPackage();
    see("Kasta ändringarna?");
    snap(u"3d-import-another-package"_s);
    click("Avbryt");
    EXPECT_FALSE(isSelected("Kam"));
    // Cancelling keeps both the unticked part and the old preview, and the new package is not
    // sent.
    EXPECT_EQ(workshop.count("POST /api/print3d/imports/preview"), 1);

    click("Välj ZIP-fil");
    click("Kasta");
    // "Kam" is already on screen from the first package, so the request count is what shows that a
    // second preview was asked for.
    waitUntil([&] { return workshop.count("POST /api/print3d/imports/preview") == 2; });
    see("Kam");
    EXPECT_TRUE(isSelected("Kam"));
    // What was discarded no longer counts, so Escape closes at once.
    press(Qt::Key_Escape);
    seeGone("Välj ZIP-fil");
    EXPECT_FALSE(shows("Kasta ändringarna?"));
}

// The server knows an archive by the preview's token, and answers a second import of it with the first project.
TEST_F(ThreeDList, TourOfAnImportWhoseAnswerIsLostThatMayBeStoredAndIsSentOnceWithTheSameToken)
{
    const QString commit = "POST /api/print3d/imports/commit";
    // Brings a fresh screen as far as a finished preview. It is handed to the shared check and
    // then called again for the steps below.
    const auto choose = [this] {
        show<ThreeDProjectsScreen>(settings);
        click("Importera ZIP");
        sandbox.pickers.willPick(sandbox.makeFile("paket.zip", "PK"));
        click("Välj ZIP-fil");
        see("Förhandsgranskning: Kabelhållare");
    };
    checkUnclearWrites(workshop,
        {{"import", choose, "Bekräfta import", commit, "GET /api/print3d/projects", "Importera till projekt",
            "Skapa ett nytt 3D-projekt"}});

    choose();
    workshop.replaceNextAnswer(commit, ServerAnswer::error(503));
    click("Bekräfta import");
    see("3D-åtgärden misslyckades (503). Det kan redan vara sparat – kontrollera innan du sparar igen.");
    snap("printing-import-unclear");

    // Earlier attempts have already sent commits, so the last check counts from here instead of
    // expecting a fixed total.
    const qsizetype sent = workshop.count(commit);
    // Holding the answer keeps the import under way long enough to check that its button is
    // disabled meanwhile.
    workshop.hold(commit);
    click("Bekräfta import");
    workshop.waitFor(commit, sent + 1);
    EXPECT_FALSE(isEnabled("Bekräfta import"));
    workshop.release();
    see("2 delgrupper");
    EXPECT_EQ(workshop.count(commit), sent + 1);
}

// The dialog's first list of projects answers after the one read again for an import whose answer was lost, which
// holds the project that the import may have made, and must not take it out of the choice again.
TEST_F(ThreeDList, TheImportsFirstProjectListDoesNotUndoTheOneReadAfterAnUnclearImport)
{
    const QString& list = projectList;
    const QString commit = "POST /api/print3d/imports/commit";
    holdTheListReadAfter("Importera ZIP");
    pickPackage();
    see("Förhandsgranskning: Kabelhållare");

    workshop.replaceNextAnswer(commit, ServerAnswer::error(503));
    click("Bekräfta import");
    // Read 1 filled the screen behind, read 2 is the dialog's own and is held, and read 3 follows
    // the unclear import.
    workshop.waitFor(list, 3);
    workshop.releaseLatest(list);
    // The opener reads its list once the dialog has taken its own.
    workshop.waitFor(list, 4);
    // Lets the dialog's first list arrive after the newer one.
    workshop.release();
    see("3D-åtgärden misslyckades (503). Det kan redan vara sparat – kontrollera innan du sparar igen.");
    settle();
    click("Importera till projekt");
    EXPECT_TRUE(menuOptions().contains("Kabelhållare")) << menuOptions().join(", ").toStdString();
    press(Qt::Key_Escape);
}

TEST_F(ThreeDList, AnImportFromAProjectKeepsItAsTargetWhenTheListCannotBeRead)
{
    openProject("Översikt & journal", 2);
    // Set before the dialog opens, because opening it is what reads the list.
    workshop.refuse("GET /api/print3d/projects", 500, "Fel.");
    click("Importera ZIP");
    see("Projektlistan kunde inte läsas: Fel.");
    sandbox.pickers.willPick(sandbox.makeFile("paket.zip", "PK"));
    click("Välj ZIP-fil");
    // The project's title would come from the list that failed to load, so a general name stands
    // in while the target itself is kept.
    EXPECT_EQ(valueOf("Importera till projekt"), "Aktuellt 3D-projekt");
    click("Bekräfta import");
    see("3D-arkivet importerades eller är redan registrerat.");
    see("2 delgrupper");
}

} // namespace dizur
