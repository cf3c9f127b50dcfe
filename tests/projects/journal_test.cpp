/*
 * Drives the journal section of a project as a user would and compares three things: what the
 * screen shows, what was sent and what the fake server stored. Entries are written in a composer
 * whose draft holds text and pictures, and saved entries can be searched, edited, dragged,
 * filtered and deleted. Answers, holds and picker files are set up before the press that uses
 * them, and a held request must be released before its outcome can be awaited. Project 2 starts
 * with an empty journal, project 1 with four entries.
 */
#include "core/lists.h"
#include "project_test.h"
#include "support/fake_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace dizur {

class JournalTest : public ProjectTest {
protected:
    // Queues the file for the picker before the click, then settles so that the picture is in the
    // draft when the next step uses it. Calls with different names count as different pictures
    // even though the default variant gives them the same content.
    void attach(const QString& name, int variant = 3)
    {
        sandbox.pickers.willPick(sandbox.makeFile(name, samplePicture(variant)));
        click("Bildfil / galleri");
        settle();
    }

    // The click is needed because typing in the field does not search by itself.
    void search(const QString& query)
    {
        type("Sök i arbetsjournalen...", query);
        click("Sök");
        settle();
    }

    // Text of entry 1 in project 1, by which the dragging tests find its row; ripple is the text
    // of entry 2.
    static inline const QString hum = u"Brummet hörs även med volymen nedvriden."_s;
    static inline const QString ripple = u"Rippel på plusmatningen: 1,8 V topp till topp."_s;
};

TEST_F(JournalTest, ASegmentIsSavedFoundEditedAndDeleted)
{
    openProject(2);
    see("Inga journalposter matchar filtren.");
    click("Spara arbetssegment");
    see("Skriv text eller lägg till minst en bild.");

    select("Typ", u"Mätning"_s);
    type("Textstycke", u"Före bilden R12 efter r12"_s);
    // "R12 efter r12" has 13 characters, so the caret ends up just before R12 and the picture
    // splits the text there.
    for (int i = 0; i < 13; ++i)
        press(Qt::Key_Left);
    attach(u"i-texten.png"_s);
    select("Bildåtgärder", u"Placera vid markör"_s);
    // This one is not placed, so it stays an attachment beside the flow.
    attach(u"bilaga.png"_s);
    click("Spara arbetssegment");
    see(u"Före bilden\n\nR12 efter r12"_s);
    settle();
    // The composer is emptied once the save has gone through.
    EXPECT_EQ(valueOf("Textstycke"), "");
    // Both pictures belong to the entry, while its content below names just the placed one, image
    // 3.
    EXPECT_EQ(workshop.table("project_images").where("log_entry_id", 6).size(), 2);
    EXPECT_EQ(workshop.table("journal").row(6)["entry_type"], "measurement");
    EXPECT_EQ(workshop.table("journal").row(6)["content_json"],
        R"([{"type":"text","text":"Före bilden"},{"type":"image","image_id":3},{"type":"text","text":"R12 efter r12"}])");

    // The spaces are trimmed and case is ignored, so R12 and r12 both match.
    search(u" r12 "_s);
    see("1 av 2 träffar");
    // Stepping back from the first hit wraps round to the last.
    click("Föregående träff");
    see("Träff 2 av 2");
    see("2 bilder i posten");
    click("Visa hela posten");
    see("R12 efter r12");
    click("Rensa sökning");

    click("Redigera arbetssegment");
    select("Typ", "Mätning");
    // The picture is block 2, so the texts on either side of it are numbered 1 and 3.
    type("Textstycke 1", u" "_s);
    type("Textstycke 3", u""_s);
    // Counted before the press, because saving the new entry has already sent a PATCH. An equal
    // count afterwards shows that the refused edit never reached the server.
    const qsizetype patches = workshop.count("PATCH /api/projects/2/log/*");
    click("Spara ändringar");
    see("Arbetssegmentet måste innehålla text.");
    EXPECT_EQ(valueOf("Typ"), "Mätning");
    EXPECT_EQ(workshop.count("PATCH /api/projects/2/log/*"), patches);
    type("Textstycke 1", u"Före bilden"_s);
    type("Textstycke 3", u" Bytt "_s);
    // A single failure: the editor must keep the text as typed, spaces included, so that pressing
    // again is enough. The text is trimmed when it is stored.
    workshop.once("PATCH /api/projects/2/log/*", ServerAnswer::error(500, "Låst"));
    click("Spara ändringar");
    see(containing(u"Låst"_s));
    EXPECT_EQ(valueOf("Textstycke 3"), " Bytt ");
    click("Spara ändringar");
    see(u"Före bilden\n\nBytt"_s);
    EXPECT_EQ(workshop.table("journal").row(6)["content_json"],
        R"([{"type":"text","text":"Före bilden"},{"type":"image","image_id":3},{"type":"text","text":"Bytt"}])");

    click("Radera hela arbetssegmentet");
    see(containing(u"Anteckningen och 2 kopplade bilder tas bort"_s));
    click("Radera segment");
    see("Inga journalposter matchar filtren.");
}

// A segment left without text is refused until one of its text blocks is typed; its type leaves the refusal.
TEST_F(JournalTest, AnEditedSegmentWithoutTextIsRefusedUntilOneOfItsBlocksIsTyped)
{
    workshop.table("journal").add(R"({"project_id": 2, "entry_type": "note", "text": "Första\n\nAndra",
        "content_json": "[{\"type\":\"text\",\"text\":\"Första\"},{\"type\":\"text\",\"text\":\"Andra\"}]"})"_json);
    openProject(2);
    click("Redigera arbetssegment");
    const QString refusal = u"Arbetssegmentet måste innehålla text."_s;
    // The type has to change in both rounds to test anything, so it goes from note to measurement
    // and back again.
    const std::pair<const char*, const char*> blocks[] = {{"Textstycke 1", "Mätning"}, {"Textstycke 2", "Anteckning"}};
    for (const auto& [block, kind] : blocks) {
        SCOPED_TRACE(block);
        // Both blocks are blanked in each round, since the round before left text in one of them
        // and the save would go through.
        type("Textstycke 1", u" "_s);
        type("Textstycke 2", u""_s);
        click("Spara ändringar");
        see(refusal);
        select("Typ", kind);
        EXPECT_TRUE(shows(refusal));
        type(block, u"Bytte säkringen"_s);
        seeGone(refusal);
    }
    click("Spara ändringar");
    // The blank first block adds neither text nor separator to what is sent.
    EXPECT_EQ(workshop.waitFor("PATCH /api/projects/2/log/*").json["text"], "Bytte säkringen");
}

TEST_F(JournalTest, AFailedUploadTakesTheEntryBackAndKeepsTheDraft)
{
    openProject(2);
    attach(u"a.png"_s);
    // The entry is posted before its pictures are uploaded, so a failed upload leaves an entry
    // behind that has to be taken back.
    workshop.once("POST /api/projects/2/images", ServerAnswer::error(500));
    click("Spara arbetssegment");
    see("Exception: Bilduppladdningen misslyckades (500)");
    EXPECT_TRUE(workshop.table("journal").where("project_id", 2).isEmpty());

    // Nothing is attached again: the picture is still in the draft.
    click("Spara arbetssegment");
    see("Bilddokumentation");
    // An attachment is not part of the text flow, so the content is an empty list, sent as a
    // string.
    EXPECT_EQ(workshop.last("PATCH /api/projects/2/log/*").json, R"({"content_json": "[]"})"_json);
}

TEST_F(JournalTest, TheDraftOutlivesReloadsAndSectionsUntilItIsSaved)
{
    openProject(2);
    type("Textstycke", u"Halvfärdigt"_s);
    click("Uppdatera");
    click("Översikt");
    click("Arbetsjournal");
    EXPECT_EQ(valueOf("Textstycke"), "Halvfärdigt");

    // Holding the answer keeps the save under way while the section is left. The button stays
    // disabled meanwhile, so that the entry cannot be posted twice.
    workshop.hold("POST /api/projects/2/log");
    click("Spara arbetssegment");
    EXPECT_FALSE(isEnabled("Spara arbetssegment"));
    click("Översikt");
    workshop.release();
    see("1 arbetssegment");
    click("Arbetsjournal");
    // The finished save clears the draft although the composer was not on screen when the answer
    // came.
    EXPECT_EQ(valueOf("Textstycke"), "");
}

TEST_F(JournalTest, LeavingTheProjectAsksBeforeADraftIsLost)
{
    const Project project(workshop.table("projects").row(2));
    auto opened = host().open<ProjectDetailScreen>(settings, project);
    see("Textstycke");
    click("Tillbaka");
    // Without a draft the screen closes at once; a question here would keep this wait from ending.
    await(std::move(opened));

    opened = host().open<ProjectDetailScreen>(settings, project);
    type("Textstycke", u"Halvfärdigt"_s);
    click("Tillbaka");
    click("Avbryt");
    EXPECT_EQ(valueOf("Textstycke"), "Halvfärdigt");
    // Cancelling keeps both the screen and the draft, and the screen's task is still pending.
    EXPECT_FALSE(opened.isDone());
    click("Tillbaka");
    click("Kasta");
    await(std::move(opened));
}

TEST_F(JournalTest, AReloadGivesTheFocusBackToWhatWasBeingTyped)
{
    ProjectWorkspace& workspace = openProject(2);
    type("Textstycke", u"Bytt"_s);
    workshop.hold("GET /api/projects/2");
    Task<> reload = workspace.load();
    stateChanged();
    // Opening the project made the first request; the second is the reload, now held, so the
    // journal is not on screen.
    workshop.waitFor("GET /api/projects/2", 2);
    EXPECT_FALSE(shows("Textstycke"));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    workshop.release();
    await(std::move(reload));
    see("Textstycke");
    // Sent without clicking in the field first. It takes a letter off the end only if focus and
    // caret have both come back.
    press(Qt::Key_Backspace);
    EXPECT_EQ(valueOf("Textstycke"), "Byt");
}

TEST_F(JournalTest, ClosingTheProjectLetsASaveFinish)
{
    openProject(2);
    attach(u"a.png"_s);
    workshop.hold("POST /api/projects/2/log");
    click("Spara arbetssegment");
    // The post must have reached the server before the view goes away, or there would be no save
    // under way to finish.
    workshop.waitFor("POST /api/projects/2/log");
    showView({});
    // The request made on opening is forgotten, so the count at the end covers what happens after
    // the project was closed.
    workshop.forgetRequests();
    workshop.release();
    // The PATCH with the content comes after the post, so it shows that the rest of the save ran
    // without a view.
    workshop.waitFor("PATCH /api/projects/2/log/*");
    settle();
    EXPECT_EQ(workshop.count("GET /api/projects/2"), 0);
}

TEST_F(JournalTest, AttachmentsArePastedTickedAndRemoved)
{
    FakeClipboard clipboard;
    openProject(2);
    click("Klistra in bild");
    see("Det finns ingen bild i Windows urklipp.");
    clipboard.image = QImage::fromData(samplePng());
    click("Klistra in bild");
    see("Bildbilagor (1)");
    attach(u"b.png"_s);
    click(nth(1, "Markera bildbilaga"));
    // The menu is opened on the first row but acts on the ticked one, the second, as nth counts
    // from 0.
    select(nth(0, "Bildåtgärder"), u"För markerade (1): Ta bort…"_s);
    click("Ta bort markerade");
    see("Bildbilagor (1)");
    click("Minimera");
    // The minimized composer still tells that a draft is waiting.
    see("Utkast finns");
}

TEST_F(JournalTest, APastedPictureIsRefusedAsAPickedOne)
{
    openProject(2);
    // Another program offers a photo cut short, which Qt would decode with grey where it was cut.
    const QByteArray photo = sampleJpeg({800, 600});
    // The clipboard takes ownership in setMimeData, so this is not deleted here.
    auto* offered = new QMimeData;
    offered->setData(u"image/jpeg"_s, photo.first(photo.size() * 60 / 100));
    // A whole picture is offered beside the damaged file. The paste must be refused and not fall
    // back on this one.
    offered->setImageData(QImage(8, 8, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(offered);
    click("Klistra in bild");
    see(containing("Kunde inte läsa en bild från Windows urklipp."));
    EXPECT_FALSE(shows(containing("Bildbilagor")));
}

TEST_F(JournalTest, TourOfAPastedPictureThatTheDiskCannotHold)
{
    FakeClipboard clipboard;
    clipboard.image = QImage::fromData(samplePng());
    openProject(2);
    {
        // As the files of the program word a full disk.
        const DiskObserver full([](DiskStep step, const QString& path) {
            // Fails just the writes of the pasted picture's file; other disk steps go on as usual.
            if (step == DiskStep::Write && path.contains(u"dizur_paste_"_s))
                throw Error::fileSystem(
                    u"Disken är full. Filen sparades inte. Frigör utrymme och försök igen."_s, path);
        });
        click("Klistra in bild");
        see(containing("Disken är full. Filen sparades inte."));
    }
    snap(u"projects-journal-paste-disk-full"_s);
    EXPECT_FALSE(shows(containing("Bildbilagor")));
    // A full disk must not be reported as an empty clipboard.
    EXPECT_FALSE(shows("Det finns ingen bild i Windows urklipp."));
}

TEST_F(JournalTest, BlocksAreDraggedAndAnUnreadablePictureSaysSo)
{
    openProject(2);
    type("Textstycke", u"Sist"_s);
    // An empty file, a file that is no picture and a PNG cut off after 40 bytes get the same
    // answer, and nothing is added to the draft.
    for (const QByteArray& unreadable : {QByteArray(), QByteArray("ingen bild"), samplePng().left(40)}) {
        sandbox.pickers.willPick(sandbox.makeFile(u"trasig.png"_s, unreadable));
        click("Bildfil / galleri");
        see("Filen trasig.png kan inte läsas som bild och lades inte till.");
        EXPECT_FALSE(shows("Bildåtgärder"));
        // Moves the clock on, so that the message of this round is not taken for that of the next.
        sandbox.clock.advance(5s);
    }
    // A picture that was readable when it was chosen, and is damaged or gone afterwards, says its one line whole.
    const QString picture = sandbox.makeFile(u"skadad.png"_s, samplePng());
    sandbox.pickers.willPick(picture);
    click("Bildfil / galleri");
    settle();
    for (const bool gone : {false, true}) {
        if (gone)
            QFile::remove(picture);
        else
            writeFile(picture, "ingen bild");
        select("Bildåtgärder", u"Visa bild"_s);
        see("Bilden kan inte öppnas.");
        click("Stäng bild");
    }
    // The last round removed the file. Saving uploads it, so it must exist again, though it need
    // not be readable as a picture.
    writeFile(picture, "ingen bild");

    select("Bildåtgärder", u"Placera vid markör"_s);
    see("Bild i textflödet");
    // The picture was placed after the text, so dragging the second handle to the first puts it in
    // front.
    drag(nth(1, "Dra blocket"), nth(0, "Dra blocket"));
    click("Spara arbetssegment");
    EXPECT_EQ(workshop.waitFor("PATCH /api/projects/2/log/*").json["content_json"],
        R"([{"type":"image","image_id":3},{"type":"text","text":"Sist"}])");
}

TEST_F(JournalTest, DraggingStoresTheOrderOrPutsItBack)
{
    const ProjectWorkspace& workspace = openProject();
    const auto order = [&] { return mapped(workspace.log, [](const JournalEntry& entry) { return *entry.id(); }); };
    click("Minimera");
    // Dropping entry 1 on entry 2 turns 1, 2, 3, 4 into 2, 1, 3, 4.
    drag(beside(hum, "Dra arbetssegmentet"), ripple);
    EXPECT_EQ(workshop.waitFor("PUT /api/projects/1/log/order").json["ordered_ids"], "[2, 1, 3, 4]"_json);
    settle();
    EXPECT_EQ(order(), QList<Id>({2, 1, 3, 4}));
    EXPECT_FALSE(shows("Ursprung okänt"));

    workshop.refuse("PUT /api/projects/1/log/order", 500, "Låst");
    drag(beside(hum, "Dra arbetssegmentet"), ripple);
    see(containing(u"Låst"_s));
    // The refused move would have given 1, 2, 3, 4; the list is back at the order last stored.
    EXPECT_EQ(order(), QList<Id>({2, 1, 3, 4}));

    // What a search found is never offered for dragging, even when the field has been emptied by hand.
    search(u"C12"_s);
    // The field is emptied but no new search is made, so the rows are still the hits and not the
    // whole journal that an order has to cover.
    type("Sök i arbetsjournalen...", {});
    see("1 av 2 träffar");
    EXPECT_FALSE(shows("Dra arbetssegmentet"));
}

TEST_F(JournalTest, AMoveMadeWhileAnotherIsSentStartsFromWhatThatOneLeft)
{
    const ProjectWorkspace& workspace = openProject();
    const auto order = [&] { return mapped(workspace.log, [](const JournalEntry& entry) { return *entry.id(); }); };
    // The order as the server has it, to compare with the order on screen.
    const auto stored = [&] {
        return mapped(
            workshop.table("journal").where("project_id", 1), [](const Json& row) { return row["id"].asInt(); });
    };
    const QString route = "PUT /api/projects/1/log/order";
    const QString leak = u"C12 har svällt och läckt."_s;
    click("Minimera");
    workshop.once(route, ServerAnswer::error(422, "Ordningen är låst"));
    workshop.hold(route);
    drag(beside(hum, "Dra arbetssegmentet"), ripple);
    workshop.waitFor(route);
    // A move shows at once, before the server has answered.
    EXPECT_EQ(order(), QList<Id>({2, 1, 3, 4}));
    drag(beside(leak, "Dra arbetssegmentet"), ripple);
    workshop.release(route);
    see(containing(u"Ordningen är låst"_s));
    settle();

    // The refused move is not stored by the one after it.
    EXPECT_EQ(workshop.count(route), 2);
    // The second move is worked out after the first was undone: entry 3 dropped on entry 2 turns
    // 1, 2, 3, 4 into 1, 3, 2, 4. Starting from the refused 2, 1, 3, 4 it would have carried that
    // move along.
    EXPECT_EQ(workshop.last(route).json["ordered_ids"], "[1, 3, 2, 4]"_json);
    EXPECT_EQ(order(), QList<Id>({1, 3, 2, 4}));
    EXPECT_EQ(stored(), QList<qint64>({1, 3, 2, 4}));
}

TEST_F(JournalTest, AMoveWhoseAnswerIsLostShowsTheOrderAsStored)
{
    const ProjectWorkspace& workspace = openProject();
    const auto order = [&] { return mapped(workspace.log, [](const JournalEntry& entry) { return *entry.id(); }); };
    const QString route = "PUT /api/projects/1/log/order";
    click("Minimera");
    // The server carries out the move in both cases and only its answer is spoiled. The cases
    // build on each other: the second drags entry 1 back down from the order that the first one
    // left.
    const std::pair<ServerAnswer, QList<Id>> cases[] = {
        {ServerAnswer::drop(), {2, 1, 3, 4}},
        {ServerAnswer::error(500, u"Internt fel."_s), {1, 2, 3, 4}},
    };
    for (const auto& [spoiled, stored] : cases) {
        SCOPED_TRACE(spoiled.status);
        sandbox.clock.advance(10s);
        workshop.replaceNextAnswer(route, spoiled);
        drag(beside(hum, "Dra arbetssegmentet"), beside(ripple, "Dra arbetssegmentet"));
        see(containing(u"Flytten kan redan vara gjord"_s));
        // The order on screen has to settle on what the server stored, and that may take a moment
        // after the message.
        waitUntil([&] { return order() == stored; });
        EXPECT_EQ(workshop.last(route).json["ordered_ids"], Json::arrayOf(stored));
    }
}

TEST_F(JournalTest, FiltersAndTheDisplayAreRemembered)
{
    // An unknown type and a duplicate are ignored when read, so three stored values count as one
    // type.
    sandbox.preferences.set("dizur_journal_types_1", Json::array({"okänd", "finding", "finding"}));
    // 1500 characters are over the folding limit, so this entry shows its first 700 and an
    // ellipsis until it is unfolded.
    workshop.table("journal").update(2, Json::object({{"text", QString(1500, u'x')}}));
    openProject();
    click("Båda · 1 typer · 1/4");
    // A filtered list shows part of the journal, so it offers no dragging.
    EXPECT_FALSE(shows("Dra arbetssegmentet"));
    click(beside(u"Alla typer"_s, "Mätning"));
    click(beside(u"Båda"_s, "Egen"));
    click("Visa detaljerad journal med stora bilder");

    // Opened anew, the project must take its filters and its display from the preferences.
    openProject();
    see("Egen · 2 typer · 2/4");
    see(QString(700, u'x') + u'…');
    click("Visa hela arbetssegmentet");
    see(QString(1500, u'x'));
    click("Minimera arbetssegmentet");
    see("Visa hela arbetssegmentet");
    // The unknown type and the duplicate are gone from what was written back.
    EXPECT_EQ(sandbox.preferences.getStringList("dizur_journal_types_1"), QStringList({"finding", "measurement"}));
}

} // namespace dizur
