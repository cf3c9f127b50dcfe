#include "core/text.h"
#include "project_media_test.h"
#include "services/local/local_store.h"
#include "services/media/annotation_sidecar.h"
#include "widgets/kit/scrolling.h"

#include <QTextDocumentFragment>
#include <QtTest/qtestmouse.h>

namespace dizur {

class ProjectImagesTest : public ProjectMediaTest {
protected:
    // Leaves the form open and unsaved, so the caller can choose a kind, look at the form, or
    // press "Spara" or "Avbryt".
    void addFile(const QString& description)
    {
        // The choice is laid ready first, because the click on "Bildfil" asks for a file at once.
        sandbox.pickers.willPick(sandbox.makeFile(u"kort.png"_s, samplePicture(3)));
        click("Bild");
        click("Bildfil");
        type("Beskrivning", description);
    }

    // The cross is found by hovering: the picture is scrolled into view, the pointer is moved to
    // its middle, and then the cross is looked for.
    void deleteByCross(const Target& picture)
    {
        QWidget* shown = see(picture);
        reveal(shown);
        drainEvents();
        // The event goes to the window, so the picture's centre is translated to the root widget's
        // coordinates. This has to follow the scrolling, which changes where the picture is.
        QTest::mouseMove(rootWidget().windowHandle(), shown->mapTo(&rootWidget(), shown->rect().center()));
        see("Ta bort bilden");
        // More than one match would mean that crosses of other pictures are shown too, and the
        // click below could delete the wrong one.
        EXPECT_EQ(count("Ta bort bilden"), 1);
        click("Ta bort bilden");
        // The cross only asks; this second button confirms the deletion.
        click("Ta bort");
        settle();
    }

    const QString upload = u"POST /api/projects/1/images"_s;
    // One arrow as stored in annotations_json. Tests look for the word "arrow" to tell whether the
    // marks are still there.
    const QString arrow = uR"([{"type":"arrow","points":[[0.7,0.6],[0.4,0.4]]}])"_s;
};

TEST_F(ProjectImagesTest, APictureChosenForTheProjectIsNotDroppedUnasked)
{
    openProject();
    click("Bilder");
    sandbox.pickers.willPick(sandbox.makeFile(u"kort.png"_s, samplePicture(3)));
    click("Bild");
    click("Bildfil");
    see("Lägg till projektbild");
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    // This "Avbryt" answers the question and returns to the form, which is why closing can be
    // tried once more below.
    click("Avbryt");
    EXPECT_TRUE(closingAsks());
    // Now it is the form's own "Avbryt", which does close it.
    click("Avbryt");
    seeGone("Lägg till projektbild");
    EXPECT_EQ(workshop.count(upload), 0);
}

TEST_F(ProjectImagesTest, TourAddsMarksAndDeletesAPicture)
{
    // The picture starts with an arrow, so its absence after "Rensa" shows that the clearing was
    // saved.
    workshop.table("project_images").update(1, Json::object({{"annotations_json", arrow}}));
    ProjectWorkspace& workspace = openProject();
    click("Bilder");
    // The blanks around the text are deliberate: the caption sent must start with "Spräckt", so
    // they are trimmed on the way.
    addFile(u" Spräckt lödning vid nätdelens stora glättningskondensator "_s);
    select("Bildtyp", u"Felbild"_s);
    snap(u"projects-add-image"_s);
    click("Spara");
    see("fault");
    EXPECT_TRUE(workshop.last(upload).query("caption").startsWith(u"Spräckt"));
    // Saving a picture to the project must not publish it as well.
    EXPECT_EQ(workshop.count(publishing), 0);
    snap(u"projects-images"_s);

    click("Kortet före reparation");
    snap(u"projects-image"_s);
    click("Redigera markeringar");
    snap(u"projects-image-marks"_s);
    click("Rensa alla markeringar");
    click("Rensa");
    click("Spara markeringar");
    see("Markera bilden");
    EXPECT_FALSE(workspace.images[0].annotationsJson().contains(u"arrow"));
    click("AI-analysera bilden");
    see("Egen fråga");
    snap(u"projects-image-analysis"_s);
    click("Avbryt");

    // The failure is queued for picture 2 and for one request. Seeing "Låst" therefore also proves
    // that the menu beside "worklog" belongs to that picture, and the next deletion goes through.
    workshop.once("DELETE /api/projects/1/images/2", ServerAnswer::error(500, "Låst"));
    select(beside(u"worklog"_s, "Bildmeny"), u"Ta bort"_s);
    click("Ta bort");
    seeMessage(u"Låst"_s);
    deleteByCross("Svälld kondensator");
    EXPECT_FALSE(workshop.table("project_images").has(2));
    // Two pictures from the start and one added make three; the refused deletion removed none and
    // the second removed one.
    EXPECT_EQ(workspace.images.size(), 2);
}

TEST_F(ProjectImagesTest, TourOfMarkingsWhoseSaveFailsWhichStayInTheEditorForAnotherPress)
{
    const QString route = u"PATCH /api/projects/1/images/1/annotations"_s;
    // One answer is a clear refusal, the other a lost connection, after which the client cannot
    // know whether the marks were saved. The message must tell the two apart.
    for (const ServerAnswer& spoiled : {ServerAnswer::error(422, u"Bilden är låst"_s), ServerAnswer::drop()}) {
        SCOPED_TRACE(spoiled.status);
        // The round before cleared the stored arrow, so it is put back for this one.
        workshop.table("project_images").update(1, Json::object({{"annotations_json", arrow}}));
        const ProjectWorkspace& workspace = openProject();
        click("Bilder");
        click("Kortet före reparation");
        click("Redigera markeringar");
        click("Rensa alla markeringar");
        click("Rensa");
        see("0 markeringar");
        workshop.replaceNextAnswer(route, spoiled);
        click("Spara markeringar");
        seeMessage(spoiled.status == 422 ? u"Bilden är låst"_s : u"Ändringen kan redan vara sparad"_s);
        // The cleared state is still in the editor. Had it gone back to the stored marks, the
        // count would be 1.
        see("0 markeringar");
        if (spoiled.status == 422)
            snap(u"projects-image-marks-refused"_s);
        EXPECT_TRUE(closingAsks());

        click("Spara markeringar");
        see("Markera bilden");
        // The count is not reset between rounds. Each round sends the failed save and its repeat,
        // so it is 2 after the first and 4 after the second.
        EXPECT_EQ(workshop.count(route), 2 * (spoiled.status == 422 ? 1 : 2));
        EXPECT_FALSE(workshop.table("project_images").row(1)["annotations_json"].text().contains(u"arrow"));
        // The page's own copy must follow the server's row, or the old arrow would be drawn until
        // the next load.
        EXPECT_FALSE(workspace.images[0].annotationsJson().contains(u"arrow"));
    }
}

// The viewer saves and copies the picture as it came, so one whose end did not come is not opened, and says why.
TEST_F(ProjectImagesTest, APictureThatDidNotComeWholeIsNotOpenedToBeSaved)
{
    const QString file = u"GET /api/projects/1/images/1/file"_s;
    // The first answer is a real picture without its last 40 bytes, the second a web page in the
    // picture's place. Each has a reason of its own to show.
    const std::pair<ServerAnswer, QString> answers[] = {
        {ServerAnswer::untilClosed(samplePicture(0).chopped(40)), "Bilden kom inte fram hel: dess slut saknas."},
        {ServerAnswer::bytes("<!doctype html><title>Logga in</title>", "text/html"), "Svaret är ingen bild."},
    };
    openProject();
    click("Bilder");
    for (const auto& [answer, reason] : answers) {
        workshop.once(file, answer);
        click("Kortet före reparation");
        seeMessage(reason);
        EXPECT_FALSE(shows("Kopiera till urklipp"));
    }
    // Both queued answers are used up, so this press gets the whole picture: a failed opening does
    // not bar the next.
    click("Kortet före reparation");
    see("Kopiera till urklipp");
}

TEST_F(ProjectImagesTest, OpeningAPictureReleasesOnlyItsOwnHold)
{
    ProjectWorkspace& workspace = openProject();
    click("Bilder");
    // A hold taken by the test, as a save in progress would. It is named so that it lives past the
    // last check below.
    const auto save = workspace.busy.hold();
    const QString file = u"GET /api/projects/1/images/1/file"_s;
    workshop.hold(file);
    click("Kortet före reparation");
    // The file is still held back by the server when this second click comes. It must neither ask
    // again nor open a second viewer, so one request is counted and one "Stäng" is enough.
    click("Kortet före reparation");
    workshop.release();
    click("Stäng");
    settle();
    EXPECT_EQ(workshop.count(file), 1);
    // Still disabled because of the test's own hold. If opening the picture had cleared the busy
    // state as a whole, the button would be enabled here.
    EXPECT_FALSE(isEnabled("Redigera projekt"));
}

// A picture that the server could not give says why. It is not asked for again while the gallery stays open, also once
// the shell finds the server back: its page shows the same failure when the user comes back to it.
TEST_F(ProjectImagesTest, AGalleryPictureThatFailedIsNotAskedForAgainWhileTheGalleryIsOpen)
{
    // Joins picture 1 to the same journal entry as "Svälld kondensator", which gives the gallery a
    // second picture to step to.
    workshop.table("project_images").update(1, Json::object({{"log_entry_id", 3}}));
    openProject();
    const QString file = u"GET /api/projects/1/images/1/file"_s;
    // Only one answer fails. A repeated request would bring the picture, so it would show both in
    // the count and in the vanished message.
    workshop.once(file, ServerAnswer::error(503, "Bildlagret startar om"));
    click("Svälld kondensator");
    click("Bild 1");
    see("Kunde inte öppna bilden");
    see(containing(u"Bildlagret startar om"_s));
    EXPECT_EQ(workshop.count(file), 1);
    shellFindsServerBack();
    settle();
    EXPECT_EQ(workshop.count(file), 1);
    see("Kunde inte öppna bilden");
}

TEST_F(ProjectImagesTest, AJournalTileOpensTheGalleryAtItsPicture)
{
    workshop.table("project_images").update(1, Json::object({{"log_entry_id", 3}, {"annotations_json", arrow}}));
    openProject();
    click("Svälld kondensator");
    // The tile that was clicked is the second of the entry's two pictures, so the gallery must not
    // start at the first.
    see("2 / 2");
    click("Bild 1");
    settle();
    EXPECT_FALSE(shows("Kunde inte öppna bilden"));
    // Stepping to the marked picture fetches its file once; drawing the arrow on it needs no
    // second request.
    EXPECT_EQ(workshop.count("GET /api/projects/1/images/1/file"), 1);
    click("Stäng");
    deleteByCross("Kortet före reparation");
    EXPECT_FALSE(workshop.table("project_images").has(1));
}

// A server's record names no file here: its path could lead to any of this computer's files, or to another's share.
TEST_F(ProjectImagesTest, TourOfAPictureWhoseRecordNamesAPathWhichOpensNoFileOnThisComputer)
{
    // The file exists and holds a real picture, so a path that was followed would have something
    // to show. With a missing file the test would pass for the wrong reason.
    const QString here = sandbox.makeFile(u"privat.png"_s, samplePicture(2));
    // The record has no id either, so no address for its file can be made from it and the path is
    // all there is.
    workshop.on("GET /api/projects/1/images",
        JsonList{Json::object({{"caption", "Utan id"}, {"log_entry_id", 3}, {"path", here}})});
    openProject();
    click("Bilder");
    see("Utan id");
    snap(u"projects-image-path-from-server"_s);
    EXPECT_EQ(count("Bild"), 1); // the button that adds one
    click("Arbetsjournal");
    click("Utan id");
    see("1 / 1");
    snap(u"projects-gallery-path-from-server"_s);
    EXPECT_EQ(count("Bild"), 0);
}

// The local store keeps no kind of picture: the form's choice of it says that it needs a server.
TEST_F(ProjectImagesTest, TourOfALocalPictureWhoseKindSaysItNeedsAServer)
{
    openProject();
    click("Bilder");
    addFile(u"Kortet"_s);
    // The server project comes first, to show that the choice is normally open and the notice
    // absent.
    EXPECT_TRUE(isEnabled("Bildtyp"));
    EXPECT_FALSE(shows("Kräver serverläge"));
    click("Avbryt");

    openLocalProject();
    click("Bilder");
    addFile(u"Kortet"_s);
    EXPECT_FALSE(isEnabled("Bildtyp"));
    EXPECT_TRUE(shows("Kräver serverläge"));
    snap(u"projects-add-image-local"_s);
    click("Spara");
    see("Kortet");
    // The picture went to the local store, so the server got no upload, neither from this form nor
    // from the cancelled one.
    EXPECT_EQ(workshop.count(upload), 0);
}

// The local store keeps neither a photo's markings nor its publication, so the camera says that both need a server,
// and its empty tray does not promise them.
TEST_F(ProjectImagesTest, TourOfALocalCameraWhoseMarkingAndPublishingSayTheyNeedAServer)
{
    const QString promise = u"Markering och Dummies finns här direkt efteråt."_s;
    for (const bool isServer : {true, false}) {
        SCOPED_TRACE(isServer);
        isServer ? openProject() : openLocalProject();
        click("Bilder");
        click("Bild");
        click("Kamera");
        // The whole text is compared, so the local tray must end after its first sentence, with no
        // trailing blank.
        see(u"Ta en bild med knappen eller fotpedalen."_s + (isServer ? u" "_s + promise : QString()));
        EXPECT_EQ(shows(containing(promise)), isServer);
        if (!isServer)
            snap(u"projects-camera-empty-local"_s);
        sandbox.clock.advance(1s);
        // The steps of takePhoto() are written out here, because the frozen picture between the
        // two buttons is what is checked.
        click("Ta bild");
        EXPECT_EQ(isEnabled("Markera bilden"), isServer);
        EXPECT_EQ(shows("Kräver serverläge"), !isServer);
        if (!isServer)
            snap(u"projects-camera-frozen-local"_s);
        click("Spara / godkänn");
        for (const char* control : {"Markera senaste", "Publicera till dummies"}) {
            SCOPED_TRACE(control);
            // The server round expects these enabled, the local round disabled. Without the first,
            // a control that is never enabled would pass.
            EXPECT_EQ(isEnabled(control), isServer);
        }
        EXPECT_EQ(shows("Markera"), isServer);
        if (!isServer)
            snap(u"projects-camera-tray-local"_s);
        click("Använd bilden");
        click("Spara");
        settle();
    }
    // Reads the local store itself: one picture, from the local round. The one saved in the server
    // round must not turn up here.
    EXPECT_EQ(await(LocalStore().listProjectImages(1)).size(), 1);
}

TEST_F(ProjectImagesTest, LocalPicturesAndTheReadCopyAreOnlyViewed)
{
    openLocalProject();
    click("Bilder");
    see("Inga projektbilder ännu.");
    // A blank description is allowed; the picture is then listed as "Projektbild", the name
    // clicked below.
    addFile(u" "_s);
    click("Spara");
    click("Projektbild");
    see("Kopiera till urklipp");
    EXPECT_FALSE(shows("Markera bilden") || shows("Publicera till dummies") || shows("AI-analysera bilden"));
    click("Stäng");
    EXPECT_FALSE(shows("Bildmeny") || shows("Ta bort bilden"));
    // Counts requests on every route and must come before the read copy is opened, so that it
    // speaks of the local project alone.
    EXPECT_EQ(workshop.count(), 0);

    openReadCopy();
    click("Bilder");
    click("Kortet före reparation");
    seeMessage(u"Bilden finns inte offline."_s);
    // "Bild" adds a picture, which the read copy does not allow, so the button is there but
    // disabled.
    EXPECT_FALSE(shows("Bildmeny") || shows("Ta bort bilden") || isEnabled("Bild"));
}

TEST_F(ProjectImagesTest, APictureOfTheReadCopyThatHasNoCopySaysItsOwnLineWhole)
{
    openReadCopy();
    click("Bilder");
    const QWidget* picture = see("Bilden är inte tillgänglig offline");
    // The tooltip may hold markup. It is turned into plain text, so that the words are compared
    // and not the tags around them.
    EXPECT_EQ(
        QTextDocumentFragment::fromHtml(picture->toolTip()).toPlainText(), u"Bilden är inte tillgänglig offline"_s);
}

TEST_F(ProjectImagesTest, TourOfStoredPicturesPublishedAsOneGroup)
{
    workshop.table("project_images").update(2, R"({"caption": " "})"_json);
    openProject();
    click("Bilder");
    select(nth(0, "Bildmeny"), u"Publicera till dummies"_s);
    // The form opens with the picture whose menu was used already chosen; this tap adds the
    // second.
    click("Projektbild 2");
    snap(u"projects-publish"_s);
    click("Publicera");
    seeMessage(u"2 bilder publicerade till Användarupplevelser."_s);
    select(nth(1, "Bildmeny"), u"Publicera till dummies"_s);
    click("Publicera");
    seeMessage(u"1 bild publicerade till Användarupplevelser."_s);

    const QList<ServerRequest> sent = workshop.requests(publishing);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].json["title"], "Kortet före reparation");
    // One press sends one request per picture with the same body, group_id included. That shared
    // id is what makes them one group; only the path differs.
    EXPECT_EQ(sent[1].json, sent[0].json);
    EXPECT_EQ(sent[1].path(), u"/api/projects/1/images/2/publish-dummies"_s);
    EXPECT_EQ(sent[2].json["title"], "Verkligt exempel från projekt");
    // A form opened anew starts a new group, even for a picture that was published before.
    EXPECT_NE(sent[2].json["group_id"], sent[0].json["group_id"]);
}

TEST_F(ProjectImagesTest, TourOfAPublicationThatFailsWhichKeepsItsFormAndSaysWhichWerePublished)
{
    openProject();
    click("Bilder");
    select(nth(0, "Bildmeny"), u"Publicera till dummies"_s);
    click("Svälld kondensator");
    type("Rubrik / vad visar objektet?", "Svälld elektrolyt");
    type("Anteckning om bilden / vad ska man titta efter?", "Toppen buktar");
    // Picture 1 is sent first and accepted, then picture 2 is refused, which gives "1 av 2". The
    // form must stay with its texts and both choices.
    workshop.once("POST /api/projects/1/images/2/publish-dummies", ServerAnswer::error(422, "Bilden är för liten"));
    click("Publicera");
    see("1 av 2 bilder publicerades. Svälld kondensator: Bilden är för liten.");
    snap(u"projects-publish-refused"_s);
    EXPECT_EQ(valueOf("Rubrik / vad visar objektet?"), "Svälld elektrolyt");
    EXPECT_EQ(valueOf("Anteckning om bilden / vad ska man titta efter?"), "Toppen buktar");
    see("2 valda");
    EXPECT_TRUE(closingAsks());

    // This time the first picture is refused, so the second is not sent at all and the message
    // names it as such.
    workshop.once(publishing, ServerAnswer::error(422, "Publiceringen är stängd"));
    click("Publicera");
    see("Kortet före reparation: Publiceringen är stängd. Skickades inte: Svälld kondensator.");
    click("Publicera");
    seeMessage(u"2 bilder publicerade till Användarupplevelser."_s);
    seeGone("Publicera");

    // The same form, pressed again, goes under the same group.
    const QList<ServerRequest> sent = workshop.requests(publishing);
    // The first press sent two requests, the second one and the third two. Index 4 is thus the
    // last picture of the press that succeeded.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[4].json["title"], "Svälld elektrolyt");
    EXPECT_EQ(sent[4].json["group_id"], sent[0].json["group_id"]);
}

// A blank title is refused until the title is typed or a picture is tapped: the category and the note leave it. What
// the server said is about none of them and stays until the next press, or a tap on a picture.
TEST_F(ProjectImagesTest, ABlankTitleIsRefusedUntilTheTitleIsTypedOrAPictureTapped)
{
    openProject();
    click("Bilder");
    select(nth(0, "Bildmeny"), u"Publicera till dummies"_s);
    type("Rubrik / vad visar objektet?", " ");
    click("Publicera");
    see("Skriv en rubrik.");
    select("Kategori", "Mätning");
    type("Anteckning om bilden / vad ska man titta efter?", "Toppen buktar");
    EXPECT_TRUE(shows("Skriv en rubrik."));
    // The tap adds picture 2 to the choice and takes the refusal away, but the title is still
    // blank, so the next press is refused again.
    click("Svälld kondensator");
    seeGone("Skriv en rubrik.");
    click("Publicera");
    see("Skriv en rubrik.");
    type("Rubrik / vad visar objektet?", "Svälld elektrolyt");
    seeGone("Skriv en rubrik.");

    workshop.once(publishing, ServerAnswer::error(422, "Publiceringen är stängd"));
    click("Publicera");
    const QString failure = u"Kortet före reparation: Publiceringen är stängd. Skickades inte: Svälld kondensator."_s;
    see(failure);
    type("Rubrik / vad visar objektet?", "Svälld elko");
    select("Kategori", "Grunder");
    type("Anteckning om bilden / vad ska man titta efter?", "Toppen buktar ut");
    EXPECT_TRUE(shows(failure));
    // Picture 2 is taken out of the choice again, which is why the last press publishes one
    // picture and not two.
    click("Svälld kondensator");
    seeGone(failure);
    click("Publicera");
    seeMessage(u"1 bild publicerade till Användarupplevelser."_s);
}

TEST_F(ProjectImagesTest, ARemovalOrPublicationWhoseAnswerIsLostSaysItMayBeDone)
{
    SampleTable& images = workshop.table("project_images");
    // A copy, taken before anything is deleted, from which the missing rows are put back later.
    const JsonList stored = images.rows;
    // Gives back a function that can be run several times: it restores deleted pictures, opens the
    // project and picks the entry in the second picture's menu. The entry and the rows are
    // captured by value because that function outlives this call.
    const auto fromMenu = [this, &images, stored](QString entry) {
        return [this, &images, stored, entry] {
            for (const Json& image : stored) {
                if (!images.has(image["id"].asInt()))
                    images.addFile(image, samplePicture(1));
            }
            openProject();
            click("Bilder");
            select(nth(1, "Bildmeny"), entry);
        };
    };
    checkUnclearWrites(workshop,
        {
            {"removal", fromMenu("Ta bort"), "Ta bort", "DELETE /api/projects/1/images/2", "GET /api/projects/1/images",
                {}, {}},
            {"publication", fromMenu("Publicera till dummies"), "Publicera", publishing, "GET /api/projects/1/images",
                {}, {}},
        });

    // The same choice, sent again, goes under the same group; another choice under a group of its own.
    fromMenu("Publicera till dummies")();
    // The check above has already sent two publications, so the one lost here is index 2, its
    // repeat index 3 and the new choice index 4.
    workshop.loseNextAnswer(publishing);
    click("Publicera");
    see(containing(u"Det kan redan vara sparat"_s));
    click("Publicera");
    seeMessage(u"1 bild publicerade till Användarupplevelser."_s);
    select(nth(1, "Bildmeny"), u"Publicera till dummies"_s);
    click("Publicera");
    // Waits for the request and not for the message, since the same words from the publication
    // before may still be on screen.
    waitUntil([&] { return workshop.count(publishing) == 5; });
    const QList<ServerRequest> sent = workshop.requests(publishing);
    EXPECT_EQ(sent[3].json, sent[2].json);
    EXPECT_NE(sent[4].json["group_id"], sent[3].json["group_id"]);
}

TEST_F(ProjectImagesTest, ACameraPhotoIsPublishedOncePerChoiceAfterItsUpload)
{
    openProject();
    click("Bilder");
    click("Bild");
    click("Kamera");
    takePhoto();
    // The marks are kept beside the photo's file, under its path, and must travel with the upload
    // when the form is saved.
    storeAnnotationsForPath(cameras.pictures.at(0), arrow);
    publishLastPhoto(u"Första"_s);
    publishLastPhoto(u"Andra"_s);
    click("Använd bilden");
    // The photo has no number on the server yet, so the two publications chosen in the camera have
    // to wait for the upload.
    EXPECT_EQ(workshop.count(publishing), 0);
    click("Spara");
    settle();
    EXPECT_TRUE(workshop.last(upload).part("annotations_json").content.contains("arrow"));
    // Pictures 1 and 2 exist from the start, so the uploaded photo becomes 3. Both choices are
    // sent for it, in the order they were made.
    ASSERT_EQ(workshop.count("POST /api/projects/1/images/3/publish-dummies"), 2);
    EXPECT_EQ(workshop.last(publishing).json["title"], "Andra");
}

TEST_F(ProjectImagesTest, TheJournalsCameraRecordsAndItsPublicationSurvivesAFailedSave)
{
    openProject();
    click("Öppna kamera");
    recordWithOneMarker();
    takePhoto();
    publishLastPhoto(u"Svälld"_s);
    click("Använd 1");
    // The recording is stored already when the camera closes, before the segment is saved.
    EXPECT_EQ(workshop.table("project_videos").rows.size(), 1);

    workshop.once(publishing, ServerAnswer::error(500, "Stängt"));
    click("Spara arbetssegment");
    seeMessage(u"Stängt"_s);
    click("Spara arbetssegment");
    settle();
    // The failed publication and its repeat. The second press must neither forget the choice made
    // in the camera nor send it twice.
    EXPECT_EQ(workshop.count(publishing), 2);
    // A first upload gets number 3, as in the test above, while the last publication is for 4: the
    // choice follows the photo, not a number it once had.
    EXPECT_EQ(workshop.last(publishing).path(), u"/api/projects/1/images/4/publish-dummies"_s);
}

} // namespace dizur
