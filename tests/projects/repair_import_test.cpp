/*
 * Follows a repair bundle from the chosen file through preview, ticked entries and confirmation to
 * the request, and on to the journal and its dialogue view. The file is checked before anything is
 * sent, so a refused bundle must leave the count of import requests at zero. The later tests work
 * on imports already stored, completing their images or correcting their order. In those the app
 * first asks the server for a review and then sends the digest from that review along with the
 * change.
 */
#include "project_test.h"
#include "sample/sample_bundle.h"

namespace dizur {

class RepairImport : public ProjectTest {
protected:
    // Needs an open project, whose menu it uses. The file is handed to the picker first, because
    // the menu choice opens the picker at once.
    void preview(const QByteArray& zip)
    {
        sandbox.pickers.willPick(sandbox.makeFile("paket.zip", zip));
        select(menu, "Importera ZIP från ChatGPT");
    }

    void confirmImport()
    {
        // The button's text holds the number of ticked entries, so only its constant part is
        // matched.
        click(containing("valda journalposter"));
        click("Bekräfta och importera");
    }

    const QString menu = "Importera reparationsunderlag";
    const QString imports = "POST /api/projects/1/repair-imports";
    // Kept as one value so that the same bytes can be previewed twice and compared with what was
    // sent.
    const QByteArray zip = SampleBundle().zip();
};

TEST_F(RepairImport, SendsTheUnchangedFileWithTheTickedEntries)
{
    ProjectWorkspace& workspace = openProject();
    preview(zip);
    see("Mottagarkonto: maja (ID 7)");
    EXPECT_FALSE(shows(containing("Varning:")));
    EXPECT_FALSE(shows(containing("tidigare förhandsgranskats")));
    // All three entries start out ticked, so this click takes one away and the button goes from 3
    // to 2.
    click("Importera 2. Rippelmätning");
    click("Importera 2 valda journalposter");
    see("Utanför journalimport: 1");
    click("Avbryt");
    EXPECT_EQ(workshop.count(imports), 0);

    // A failed answer does not prove that nothing was stored, so the message must say that it may
    // have been. The preview stays open with its ticks, and the import is confirmed again without
    // choosing the file anew.
    workshop.once(imports, ServerAnswer::error(500, "Disken är full"));
    confirmImport();
    see("Exception: Disken är full. Det kan redan vara sparat – kontrollera innan du sparar igen.");
    click("Stäng");

    // Holding the answer keeps the import in progress long enough to try Escape and to see the
    // button disabled.
    workshop.hold(imports);
    confirmImport();
    // The number 2 counts the failed attempt too.
    const ServerRequest request = workshop.waitFor(imports, 2);
    // The ticked entries are the user's choice, so Escape asks before anything else.
    press(Qt::Key_Escape);
    click("Avbryt");
    EXPECT_FALSE(isEnabled("Importerar..."));
    workshop.release();
    EXPECT_EQ(request.part("package").content, zip);
    // The entry that was unticked, `rippel`, is absent and the other two keep their order.
    EXPECT_EQ(request.part("selected_ids_json").content, R"(["symptom","byte"])");
    see("Journalen importerad");
    click("Stäng");
    // The journal is read again after the import, so its new size is awaited rather than checked
    // at once.
    waitUntil([&] { return workspace.log.size() == 6; });

    preview(zip);
    see(containing("tidigare förhandsgranskats"));
    confirmImport();
    see("Paketet var redan importerat");
}

TEST_F(RepairImport, RefusesATamperedOrEmptyFile)
{
    openProject();
    auto files = SampleBundle().allFiles();
    // The replacement is as long as the original `<svg/>`, 6 bytes, so only the digest can reveal
    // it. `pack` is given the finished files, so the manifest still lists the old digest.
    files["media/schema.svg"] = "<bad/>";
    preview(SampleBundle::pack(files));
    see("FormatException: Storlek eller SHA-256 avviker för media/schema.svg");
    click("Stäng");
    preview({});
    see(containing("Filen paket.zip är tom och användes inte."));
    click("Stäng");
    settle();
    // After two refusals the menu must be usable again, not left locked by an import that never
    // began.
    EXPECT_TRUE(isEnabled(menu));
    EXPECT_EQ(workshop.count(imports), 0);
}

// Shown as it is, "foto\u202Egnp.stl" would read "fotolts.png": the preview writes out the direction control, as a
// message does.
TEST_F(RepairImport, TourOfAnAttachmentWhoseNameWouldReadAsAnotherKindOfFile)
{
    openProject();
    SampleBundle bundle;
    bundle.files[u"media/foto\u202Egnp.stl"_s] = "solid del\nendsolid del\n";
    preview(bundle.zip());
    see("Bilagor (3)");
    // The click succeeds only if the written-out name is really on screen, not merely somewhere in
    // a long list.
    click("media/foto\\u202Egnp.stl"); // and in sight
    EXPECT_FALSE(shows(containing(u"\u202E"_s)));
    snap(u"projects-bundle-attachment-names"_s);
}

TEST_F(RepairImport, TourOfTheLargestJournal)
{
    const QString question = "**Användarens originaltext:**\nVad mäter jag nu?\n";
    const QString answer = "**Assistentens ordagranna utdrag (historik):**\n";
    const QString step = "Mät över **C12** igen.\n";
    SampleBundle bundle;
    // The question, the answer with 5000 lines, and then 500 further pairs give 2 + 1000 = 1002
    // parts, the number expected in the journal.
    bundle.setInEntry("body_md", question + answer + step.repeated(5000) + (question + answer + step).repeated(500));
    JsonList entries = bundle.journal["entries"].items();
    // Copies the last entry until there are 2000. Each copy gets its own id and a higher order,
    // the first being "3" with 13, since repeated values could make the bundle be refused.
    while (entries.size() < 2000)
        entries.append(entries.last().with("id", intText(entries.size())).with("order", entries.size() + 10));
    bundle.journal.set("entries", entries);

    openProject(2);
    preview(bundle.zip());
    see("Importera 2000 valda journalposter");
    click("Avmarkera alla");
    click("Importera 2. Rippelmätning");
    snap(u"projects-bundle-large"_s);
    confirmImport();
    see("Journalen importerad");
    click("Stäng");
    see("Importerad dialog · 1002 delar");
    click("Minimera");
    click("Läs dialog");
    see(containing("Mät över C12 igen."));
    // The dialogue has 501 questions. Fewer than 10 on screen shows that only the parts near the
    // visible area are built.
    EXPECT_LT(count("Du · originaltext"), 10);
    snap(u"projects-imported-dialogue-long"_s);
}

TEST_F(RepairImport, NeedsTheServer)
{
    // A local project does not offer the import at all, while a read copy shows the menu but
    // disabled.
    openLocalProject();
    EXPECT_FALSE(shows(menu));
    openReadCopy();
    EXPECT_FALSE(isEnabled(menu));
    EXPECT_FALSE(isEnabled("Exportera projekt till PDF"));
}

TEST_F(RepairImport, TourOfCompletingTheImagesOfTheChosenImport)
{
    const QString action = "Komplettera äldre import med bilder";
    const QString review = "GET /api/projects/1/repair-imports/9/image-completion-preview";
    const QString complete = "POST /api/projects/1/repair-imports/9/complete-images";
    openProject();
    select(menu, action);
    see("Inga tidigare ChatGPT-importer finns i projektet.");

    // Import 9 has neither date nor count, so its choice reads "Okänt datum · ? journalposter".
    // That text picks it out from import 8, and the requests above are addressed to 9 accordingly.
    workshop.on("GET /api/projects/1/repair-imports", R"([{"id": 8, "selected_count": 2}, {"id": 9}])"_json);
    const auto reviewSecond = [&] {
        select(menu, action);
        click("Okänt datum · ? journalposter");
    };
    reviewSecond();
    EXPECT_FALSE(isEnabled("Komplettera bilder"));
    click("Avbryt");

    // A number sent as text must stop the completion instead of being read as zero or passed on.
    workshop.once(review, R"({"images_to_create": "två"})"_json);
    reviewSecond();
    see("Bildkompletteringen stoppades");
    click("Stäng");

    workshop.on(
        review, R"({"images_to_create": 2, "image_count": 3, "native_images_existing": 1, "zip_sha256": "ab"})"_json);
    workshop.on(complete, R"({"created_images": 2})"_json);
    select(menu, action);
    snap(u"projects-import-choice"_s);
    click("Okänt datum · ? journalposter");
    snap(u"projects-import-images"_s);
    click("Komplettera bilder");
    see("2 bilder tillagda i projektet.");
    EXPECT_EQ(workshop.last(complete).json["expected_zip_sha256"], "ab");
    // One read came from opening the project and one from the finished completion; the cancelled
    // and the stopped attempts caused none.
    EXPECT_EQ(workshop.count("GET /api/projects/1/images"), 2);
}

TEST_F(RepairImport, TourOfCorrectingTheOrderOnlyWhenTheServerIsReady)
{
    const QString action = "Rätta ordning i äldre ChatGPT-import";
    // Begins with a blank so that the method can be put directly in front of it.
    const QString order = " /api/projects/1/repair-imports/8/journal-order";
    workshop.on("GET /api/projects/1/repair-imports", R"([{"id": 8}])"_json);
    openProject();
    // Any status but "ready" would do for a refusal here; the server's reason is shown and the
    // button that makes the change is withheld.
    workshop.once("GET" + order, R"({"status": "changed", "reason": "Post 4 är flyttad."})"_json);
    select(menu, action);
    see(containing("Inga poster ändras. Post 4 är flyttad."));
    EXPECT_FALSE(shows("Rätta ordningen"));
    click("Stäng");

    workshop.on("GET" + order, R"({"status": "ready", "journal_count": 3, "expected_state_sha256": "cd"})"_json);
    workshop.on("POST" + order, R"({"updated": 3})"_json);
    select(menu, action);
    snap(u"projects-import-order"_s);
    click("Rätta ordningen");
    see("3 historiska journalposter omordnade.");
    EXPECT_EQ(workshop.last("POST" + order).json["expected_state_sha256"], "cd");

    // A 409 is a definite no, so the message may say that the order was not changed. The next test
    // has the answers after which that cannot be said.
    workshop.refuse("POST" + order, 409, "Journalen har ändrats");
    select(menu, action);
    click("Rätta ordningen");
    see("Journalordningen ändrades inte: Exception: Journalen har ändrats");
}

TEST_F(RepairImport, TourOfAnOrderCorrectionWhoseAnswerIsLostNotToldAsUndone)
{
    const QString order = " /api/projects/1/repair-imports/8/journal-order";
    workshop.on("GET /api/projects/1/repair-imports", R"([{"id": 8}])"_json);
    workshop.on("GET" + order, R"({"status": "ready", "journal_count": 3, "expected_state_sha256": "cd"})"_json);
    workshop.on("POST" + order, R"({"updated": 3})"_json);
    openProject();
    // A dropped connection and a 500 both leave it open whether the change was stored, and must
    // lead to the same wording.
    for (const ServerAnswer& spoiled : {ServerAnswer::drop(), ServerAnswer::error(500, u"Internt fel"_s)}) {
        SCOPED_TRACE(spoiled.status);
        const qsizetype reads = workshop.count("GET /api/projects/1/log");
        workshop.replaceNextAnswer("POST" + order, spoiled);
        select(menu, "Rätta ordning i äldre ChatGPT-import");
        click("Rätta ordningen");
        see(containing("Ändringen kan redan vara sparad – kontrollera innan du försöker igen."));
        EXPECT_FALSE(shows(containing("ändrades inte")));
        if (spoiled.status == 500)
            snap(u"projects-import-order-unclear"_s);
        // The journal is read again after an unclear answer, so that the screen shows what the
        // server really holds.
        EXPECT_GT(workshop.count("GET /api/projects/1/log"), reads);
        sandbox.clock.advance(10s);
    }
}

TEST_F(RepairImport, TourFromPreviewToDialogue)
{
    ProjectWorkspace& workspace = openProject(2);
    preview(zip);
    // The warning appears because project 2 has another title than the bundle; the same bundle
    // gives none in project 1.
    see(containing("Varning: Paketets projekttitel"));
    snap(u"projects-bundle-preview"_s);
    click("Avmarkera alla");
    click("Importera 1. Symptom");
    // Opening an entry to read it must not tick it: the button below still says 1.
    click("2. Rippelmätning");
    click("Rippel 1,8 V.");
    snap(u"projects-bundle-entries"_s);
    click("Importera 1 valda journalposter");
    snap(u"projects-bundle-confirm"_s);
    click("Bekräfta och importera");
    see("Journalen importerad");
    click("Stäng");

    see("Importerad dialog · 3 delar");
    click("Läs dialog");
    click("Du · originaltext");
    snap(u"projects-imported-dialogue"_s);
    // The header line of the source is left out of the divided dialogue and appears only in the
    // source text.
    EXPECT_FALSE(shows(containing("[ChatGPT · Symptom]")));
    click("Visa källtext");
    click("Fäll ihop");
    // The journal is loaded anew while the dialogue is folded. That the source text shows when it
    // is opened again means that the chosen view survives both.
    await(workspace.load());
    click("Läs dialog");
    see(containing("[ChatGPT · Symptom]"));
}

} // namespace dizur
