/*
 * Follows videos and photos from the camera to the local folder and the server, and checks what
 * the user is told when a step fails. The fixture seeds server videos or leaves one recording
 * whose upload failed, and the tests then spoil, hold or reorder single answers of the sample
 * workshop. Request counts show what was sent, while the table rows and the workspace's lists show
 * what was stored. Counts add up through a test, so an expected number includes the requests made
 * by the helpers.
 */
#include "models/projects/project_video.h"
#include "project_media_test.h"
#include "services/media/video_library_service.h"

namespace dizur {

class ProjectVideosTest : public ProjectMediaTest {
protected:
    // With no local video, value(0) gives a default-constructed one instead of failing.
    static LocalWorkshopVideo localVideo() { return await(VideoLibraryService::listProjectVideos(1)).value(0); }

    /// Gives the clip's size.
    qint64 addServerVideo(const Json& fields, bool listsSize = false)
    {
        // Calls share this one path, so a second clip overwrites the first. That does no harm,
        // because the table is given the bytes that were read and not the path.
        const QString clip = sandbox.path(u"klipp.mp4"_s);
        writeSampleVideo(clip);
        const QByteArray content = readFile(clip);
        // A row without file_size_bytes gets a label without a size, and a row with it lets a
        // damaged local copy be noticed.
        serverVideos.addFile(listsSize ? fields.with("project_id", 1).with("file_size_bytes", content.size())
                                       : fields.with("project_id", 1),
            content);
        return content.size();
    }

    void recordWhileUploadsFail()
    {
        openProject();
        click("Video");
        // Spoils one answer only, so the next upload goes through. Tests that start here have one
        // upload counted already, and their sync is the second.
        workshop.once(upload, ServerAnswer::error(507, "Full disk"));
        click("Öppna kamera");
        recordWithOneMarker();
        seeMessage(u"Råvideon är säker lokalt men serverkopian misslyckades: "_s);
        click("Stäng");
        see("00:03 · 1 markörer");
    }

    void renameMarker(const QString& name)
    {
        // Does not wait for the server, so that a marker can also be renamed while an upload is
        // held. Callers settle when they need the result.
        click("Döp eller kommentera markör");
        type("Namn", name);
        click("Spara");
    }

    const QString upload = u"POST /api/projects/1/videos"_s;
    // The star stands for the video's id, which the server gives out with the upload.
    const QString update = u"PATCH /api/projects/1/videos/*"_s;
    // The workshop belongs to a base class and is therefore built before this reference is bound
    // to its table.
    SampleTable& serverVideos = workshop.table("project_videos");
};

TEST(ProjectVideoTexts, GiveLengthAndSize)
{
    EXPECT_EQ(videoDuration({}), u"okänd längd"_s);
    EXPECT_EQ(videoDuration(0), u"okänd längd"_s);
    // Part seconds are dropped: 59 999 ms is 59 whole seconds, not a minute. The hour field
    // appears from 3 600 000 ms on.
    EXPECT_EQ(videoDuration(59'999), u"00:59"_s);
    EXPECT_EQ(videoDuration(3'600'000), u"1:00:00"_s);
    EXPECT_EQ(videoSize(-1), QString());
    // One byte short of 1024 * 1024 * 1024 is still given in MB, and rounds up to 1024. The next
    // value is 1.5 times that limit and is given in GB with one decimal.
    EXPECT_EQ(videoSize(1'073'741'823), u"1024 MB"_s);
    EXPECT_EQ(videoSize(1'610'612'736), u"1.5 GB"_s);
}

TEST_F(ProjectVideosTest, ARecordingStaysLocalWhileUploadsFailAndSyncsExactlyOnce)
{
    recordWhileUploadsFail();
    EXPECT_TRUE(serverVideos.rows.isEmpty());

    // The upload itself succeeds here and the PATCH with length and markers fails. The video
    // therefore counts as synced, and the button that would upload it a second time is gone.
    workshop.once(update, ServerAnswer::error(500, "Upptagen"));
    click("Synka till server");
    seeMessage(u"Videon finns på servern, men det är inte bekräftat att dess längd och markörer sparades: Upptagen. "
               "De skickas igen när de lokala kopiorna synkas."_s);
    see("Videomeny");
    EXPECT_FALSE(shows("Synka till server"));

    // After a restart the state has to come from what was stored. The length and the marker are
    // there although their first PATCH was refused, and the single row shows that the video was
    // not uploaded twice.
    restart();
    openProject();
    click("Video");
    see("00:03 · 0 MB · 1 markörer · server + lokal kopia");
    EXPECT_FALSE(shows("Endast lokalt"));
    ASSERT_EQ(serverVideos.rows.size(), 1);
    EXPECT_EQ(serverVideos.file(1).body, readFile(cameras.recordings.at(0)));
}

// The server took the upload and answered without the video's id: it may hold the video, and its list is read again.
TEST_F(ProjectVideosTest, AnUploadAnsweredWithoutAnIdMayBeStored)
{
    recordWhileUploadsFail();
    // Taken before the sync, so that the comparison below proves a new read of the list.
    const qsizetype reads = workshop.count("GET /api/projects/1/videos");
    workshop.replaceNextAnswer(upload, Json::object());
    click("Synka till server");
    seeMessage(u"Kunde inte synka videon: Exception: Servervideon saknar id. Det kan redan vara sparat – kontrollera "
               "innan du sparar igen."_s);
    EXPECT_GT(workshop.count("GET /api/projects/1/videos"), reads);
    // One upload failed while recording and one was answered without an id. A third would mean
    // that the unclear upload was sent again by itself.
    EXPECT_EQ(workshop.count(upload), 2);
}

// The video is stored before its details are sent: a failure of those is no failure of the upload.
TEST_F(ProjectVideosTest, TourOfARecordingWhoseDetailsAreLostToldAsStoredThatGetsThemWithTheNextSync)
{
    // With automatic copies off, the lost details wait for the sync button further down.
    VideoLibraryService::setAutoLocalCopyEnabled(false);
    openProject();
    click("Video");
    workshop.once(update, ServerAnswer::error(503));
    click("Öppna kamera");
    recordWithOneMarker();
    seeMessage(u"Videon finns på servern, men det är inte bekräftat att dess längd och markörer sparades: "_s);
    EXPECT_FALSE(shows(containing("serverkopian misslyckades")));
    click("Stäng");
    snap(u"projects-video-details-unconfirmed"_s);
    // The label follows the server's row, which got neither length nor marker, although the local
    // recording has both.
    see("okänd längd · 0 MB · 0 markörer · server + lokal kopia");
    EXPECT_EQ(workshop.count(upload), 1);

    click("Synka lokala kopior");
    seeMessage(u"Alla servervideor finns redan lokalt."_s);
    see("00:03 · 0 MB · 1 markörer · server + lokal kopia");
    // The refused PATCH and its repeat. The upload count stays at 1, since only the details were
    // missing.
    EXPECT_EQ(workshop.count(update), 2);
    EXPECT_EQ(workshop.count(upload), 1);
}

TEST_F(ProjectVideosTest, TourOfADamagedRecordingThatIsNotSentAndADamagedServerCopyFetchedAgain)
{
    const qint64 size = addServerVideo(R"({"caption": "Byte av C12"})"_json, true);
    VideoLibraryService::setAutoLocalCopyEnabled(false);
    recordWhileUploadsFail();
    // Read before the file is cut, and before the server video is fetched, so the recording is the
    // one video in the list. Its noted size stays the full one, and the mismatch with the 10 bytes
    // left is what stops the upload.
    const LocalWorkshopVideo recording = localVideo();
    writeFile(recording.localPath, readFile(recording.localPath).left(10));
    // Drops the failed upload of the recording from the count, so that 0 below means that the
    // damaged file was not sent.
    workshop.forgetRequests();
    click("Synka till server");
    seeMessage(u"Kunde inte synka videon: Videofilen "_s + baseName(recording.localPath)
        + u" är skadad: den har 10 byte men sparades med "_s + intText(*recording.fileSizeBytes)
        + u". Den skickades inte; lägg tillbaka filen från en säkerhetskopia."_s);
    EXPECT_EQ(workshop.count(upload), 0);
    see("Endast lokalt");
    snap(u"projects-video-damaged"_s);

    click("Synka lokala kopior");
    seeMessage(u"Hämtade 1 videor till den lokala videomappen."_s);
    const auto copy = await(VideoLibraryService::findByServerId(1, 1));
    ASSERT_TRUE(copy);
    // Six bytes instead of the listed size make the copy count as damaged, so the next sync
    // fetches it again.
    writeFile(copy->localPath, "trasig");
    // The same message is expected twice. The first one has to time out, or seeMessage() would be
    // content with it before the second sync had run.
    sandbox.clock.advance(5s);
    EXPECT_FALSE(shows("Hämtade 1 videor till den lokala videomappen."));
    click("Synka lokala kopior");
    seeMessage(u"Hämtade 1 videor till den lokala videomappen."_s);
    EXPECT_EQ(fileSize(copy->localPath), size);
    // The damaged recording and the server copy: fetching again replaced the copy's file and added
    // no second entry.
    EXPECT_EQ(await(VideoLibraryService::listProjectVideos(1)).size(), 2);
}

TEST_F(ProjectVideosTest, MarkersEditedAroundAnUploadKeepTheServerId)
{
    recordWhileUploadsFail();
    // Keeps the upload open while the marker is renamed. Waiting for the second request makes sure
    // that it has reached the server, the first being the one that failed during recording.
    workshop.hold(upload);
    click("Synka till server");
    click("Arbetsvideo · lokal råfil");
    renameMarker(u"Under"_s);
    workshop.waitFor(upload, 2);
    workshop.release();
    settle();
    // The new name reaches the server although it was given while the upload was under way.
    EXPECT_EQ(ProjectVideo(serverVideos.row(1)).markers().at(0).label(), u"Under"_s);

    renameMarker(u"Efter"_s);
    settle();
    // Saving the marker again must not write back a video from before the upload, which had no
    // server id.
    EXPECT_EQ(localVideo().serverId, 1);
    EXPECT_EQ(ProjectVideo(serverVideos.row(1)).markers().at(0).label(), u"Efter"_s);
}

// Whatever kept it from being confirmed, a removal ends without a message; the lists are read again, and tell whether
// the video went.
TEST_F(ProjectVideosTest, ARemovalThatFailsOrWhoseAnswerIsLostSaysNothingAndReadsTheListsAgain)
{
    VideoLibraryService::setAutoLocalCopyEnabled(false);
    addServerVideo(R"({"caption": "Byte av C12"})"_json);
    const QString list = u"GET /api/projects/1/videos"_s;
    const QString removal = u"DELETE /api/projects/1/videos/1"_s;
    const std::initializer_list<std::pair<const char*, ServerAnswer>> failures{
        {"refused", ServerAnswer::error(500, u"Låst"_s)},
        {"lost", ServerAnswer::drop()},
    };
    openProject();
    click("Video");
    for (const auto& [how, failure] : failures) {
        SCOPED_TRACE(how);
        workshop.once(removal, failure);
        // Both counts are taken anew in each round, because the requests of the round before are
        // still in them.
        const qsizetype listed = workshop.count(list);
        const qsizetype removed = workshop.count(removal);
        select(nth(0, "Videomeny"), u"Ta bort serverkopia"_s);
        click("Ta bort serverkopia");
        workshop.waitFor(removal, removed + 1);
        settle();
        // Neither the refusal nor the lost connection may leave a message. The caption is still
        // listed, as the video was not removed in either case.
        EXPECT_EQ(snackTexts(), QStringList());
        EXPECT_GT(workshop.count(list), listed);
        see("Byte av C12");
    }
}

// The list read after the first removal answers after the one read after the second: the second video stays gone.
TEST_F(ProjectVideosTest, AListReadBeforeALaterRemovalDoesNotBringTheVideoBack)
{
    addServerVideo(R"({"caption": "Byte av C12"})"_json);
    addServerVideo(R"({"caption": "Provlyssning"})"_json);
    VideoLibraryService::setAutoLocalCopyEnabled(false);
    openProject();
    click("Video");
    see("Provlyssning");
    const QString list = u"GET /api/projects/1/videos"_s;
    const qsizetype asked = workshop.count(list);
    // The first list has been shown by now, so just the reads that follow the removals are held.
    workshop.hold(list);
    for (const qsizetype removed : {1, 2}) {
        // The first video's row still stands while its list is held, so the second video's menu is
        // found at index 1 and not 0.
        select(nth(removed - 1, "Videomeny"), u"Ta bort serverkopia"_s);
        click("Ta bort serverkopia");
        workshop.waitFor(list, asked + removed);
    }
    answerNewestFirst(workshop, list);
    EXPECT_FALSE(shows("Byte av C12"));
    EXPECT_FALSE(shows("Provlyssning"));
}

TEST_F(ProjectVideosTest, TourFetchesPlaysAndDeletesServerCopies)
{
    // 3 725 000 ms is 3725 s, or 1 h, 2 min and 5 s, shown as 1:02:05. The second video has
    // markers that cannot be parsed and no length, and must still be listed, with 0 markers. The
    // third gives its markers as an array instead of a string.
    const qint64 size = addServerVideo(R"({"caption": "Byte av C12", "duration_ms": 3725000})"_json, true);
    addServerVideo(R"({"markers_json": "{trasig", "original_filename": "a.MOV"})"_json);
    addServerVideo(R"({"caption": "Provlyssning", "duration_ms": 61000, "markers_json": [{"time_ms": 5}]})"_json);
    VideoLibraryService::setAutoLocalCopyEnabled(false);
    ProjectWorkspace& workspace = openProject();
    click("Video");
    see("okänd längd · 0 markörer · server");
    click("Byte av C12");
    see("Öppna råvideon i extern spelare");
    snap(u"projects-video-player"_s);
    click("Tillbaka");
    // Playing the video fetched it, so the label now names a local copy too.
    see("1:02:05 · " + videoSize(size) + " · 0 markörer · server + lokal kopia");

    workshop.once("DELETE /api/projects/1/videos/1", ServerAnswer::error(500, "Låst"));
    // The first round is refused and the video stays on the server. The second goes through and
    // leaves the local copy alone, which is when the "Endast lokalt" label appears.
    for (const bool refused : {true, false}) {
        select(nth(0, "Videomeny"), u"Ta bort serverkopia"_s);
        click("Ta bort serverkopia");
        settle();
        EXPECT_NE(shows("Endast lokalt"), refused);
    }
    EXPECT_EQ(snackTexts(), QStringList());
    see("Arbetsvideo 1");
    sandbox.clock.advance(5s);
    snap(u"projects-videos"_s);

    // Video 2 is fetched before video 3 fails, hence one video before the error. The next sync has
    // just video 3 left to fetch, and the one after that has nothing.
    workshop.once("GET /api/projects/1/videos/3/file", ServerAnswer::error(500));
    click("Synka lokala kopior");
    seeMessage(u"Videosynkningen avbröts: Provlyssning kunde inte hämtas: "_s);
    seeMessage(u" 1 video hämtades före felet."_s);
    snap(u"projects-video-sync-stopped"_s);
    see("okänd längd · 0 markörer · server + lokal kopia");
    click("Synka lokala kopior");
    seeMessage(u"Hämtade 1 videor till den lokala videomappen."_s);
    click("Synka lokala kopior");
    seeMessage(u"Alla servervideor finns redan lokalt."_s);

    addServerVideo(Json::object());
    await(workspace.load());
    VideoLibraryService::setAutoLocalCopyEnabled(true);
    click("Video");
    settle();
    // The local copy of video 1 outlived its removal from the server, 2 and 3 were synced by hand,
    // and the new video was fetched by opening the tab with automatic copies on.
    EXPECT_EQ(workspace.localVideos.all().size(), 4);
}

TEST_F(ProjectVideosTest, AFailedPhotoUploadIsShownAndWhatWasStoredIsListed)
{
    ProjectWorkspace& workspace = openProject();
    const QString photo = u"POST /api/projects/1/images"_s;
    workshop.hold(photo);
    click("Video");
    click("Öppna kamera");
    takePhoto();
    takePhoto();
    click("Använd 2");
    workshop.waitFor(photo);
    // Set once the first photo has arrived, so it hits the second. The two pictures of the project
    // and the stored photo make 3.
    workshop.refuse(photo, 507);
    workshop.release();
    seeMessage(u"Bilduppladdningen misslyckades"_s);
    EXPECT_EQ(workspace.images.size(), 3);
    EXPECT_FALSE(workspace.busy);
}

// The photos are stored one by one: a lost answer may have stored its photo, and the rest were never sent.
TEST_F(ProjectVideosTest, TourOfPhotosWhoseUploadIsLostThatMayBeStoredAndNameThoseNotSent)
{
    ProjectWorkspace& workspace = openProject();
    const QString photo = u"POST /api/projects/1/images"_s;
    click("Video");
    for (const ServerAnswer& spoiled : {ServerAnswer::drop(), ServerAnswer::error(504)}) {
        SCOPED_TRACE(spoiled.status);
        // The spoiled answer belongs to a photo that was stored, so the list grows by one in each
        // round. The other two photos are not sent, which leaves one request per round and 2 after
        // the loop.
        const qsizetype before = workspace.images.size();
        click("Öppna kamera");
        for (int shot = 0; shot < 3; ++shot)
            takePhoto();
        workshop.replaceNextAnswer(photo, spoiled);
        click("Använd 3");
        seeMessage(u"Det kan redan vara sparat – kontrollera innan du sparar igen. Skickades inte: "_s);
        if (spoiled.status == 504)
            snap(u"projects-photos-unclear"_s);
        EXPECT_EQ(workspace.images.size(), before + 1);
        EXPECT_FALSE(workspace.busy);
        // Lets the message go, so that the next round cannot find the old one.
        sandbox.clock.advance(10s);
    }
    EXPECT_EQ(workshop.count(photo), 2);

    click("Öppna kamera");
    takePhoto();
    takePhoto();
    workshop.hold(photo);
    click("Använd 2");
    workshop.waitFor(photo, 3);
    // A plain refusal of the second photo leaves no doubt about what was stored, so the warning
    // that it may be there must be absent.
    workshop.once(photo, ServerAnswer::error(413, "För stor"));
    workshop.release();
    seeMessage(u"1 av 2 bilder sparades. "_s);
    EXPECT_FALSE(shows(containing("kan redan vara")));
}

TEST_F(ProjectVideosTest, TourOfAPhotoThatFailsAndStopsTheRestWithWhatWasStoredAndWhatWasNot)
{
    ProjectWorkspace& workspace = openProject();
    const QString photo = u"POST /api/projects/1/images"_s;
    const auto takeThree = [&] {
        click("Video");
        click("Öppna kamera");
        takePhoto();
        takePhoto();
        takePhoto();
        click("Använd 3");
    };
    // Pictures are numbered through the whole test: the first three shots are 0 to 2 and the next
    // three 3 to 5.
    const auto name = [&](qsizetype index) { return baseName(cameras.pictures.at(index)); };

    // The second is refused: the first is stored and listed, and the third is not sent.
    workshop.hold(photo);
    takeThree();
    workshop.waitFor(photo);
    workshop.once(photo, ServerAnswer::error(413));
    workshop.release();
    seeMessage("Exception: 1 av 3 bilder sparades. " + name(1)
        + ": Bilduppladdningen misslyckades (413). Skickades inte: " + name(2) + ".");
    snap(u"projects-photos-partly-stored"_s);
    EXPECT_EQ(workshop.count(photo), 2);
    EXPECT_EQ(workspace.images.size(), 3);
    EXPECT_FALSE(workspace.busy);

    // The answer to the first is lost after it was stored: the list shows it, and the message says it may be there.
    workshop.loseNextAnswer(photo);
    takeThree();
    seeMessage(name(3)
        + ": Anslutningen till servern bröts. Det kan redan vara sparat – kontrollera innan du sparar "
          "igen. Skickades inte: "
        + name(4) + ", " + name(5) + ".");
    EXPECT_EQ(workspace.images.size(), 4);

    // A publication that fails after its picture was stored is told, and the next picture still goes.
    click("Video");
    click("Öppna kamera");
    takePhoto();
    publishLastPhoto(u"Trasig"_s);
    takePhoto();
    workshop.once(publishing, ServerAnswer::error(500, "Publiceringen är avstängd"));
    click("Använd 2");
    seeMessage(u"Publiceringen är avstängd"_s);
    settle();
    // Two requests from the first round, one from the second and two here. Both of the last were
    // stored, which takes the list from 4 to 6 in spite of the failed publication.
    EXPECT_EQ(workshop.count(photo), 5);
    EXPECT_EQ(workspace.images.size(), 6);
}

TEST_F(ProjectVideosTest, ALocalPhotoThatCannotBeStoredStopsTheRestAndSaysSo)
{
    ProjectWorkspace& workspace = openLocalProject();
    click("Video");
    click("Öppna kamera");
    takePhoto();
    takePhoto();
    {
        // The disk is full for as long as this object lives, so the braces decide which steps meet
        // the failure.
        const FullDisk full(u"project_images"_s);
        click("Använd 2");
        seeMessage(baseName(cameras.pictures.at(0)) + u": Disken är full"_s);
    }
    EXPECT_TRUE(shows(containing(u"Skickades inte: "_s + baseName(cameras.pictures.at(1)) + u'.')));
    EXPECT_TRUE(workspace.images.isEmpty());
}

TEST_F(ProjectVideosTest, TourOfALocalProjectKeepsTheVideoAndThePhotos)
{
    ProjectWorkspace& workspace = openLocalProject();
    click("Video");
    snap(u"projects-videos-empty"_s);
    click("Öppna kamera");
    snap(u"projects-video-camera"_s);
    {
        const FullDisk full(u"Video"_s);
        recordWithOneMarker();
        seeMessage(u"Kunde inte spara lokal råvideo: "_s);
    }
    // The same recording works once there is room, and the single waiting video below shows that
    // the failed attempt left no entry.
    recordWithOneMarker();
    takePhoto();
    snap(u"projects-video-recorded"_s);
    EXPECT_FALSE(isEnabled("Publicera till dummies")); // the local store keeps no publication
    click("Använd 1");
    settle();
    EXPECT_EQ(count("Väntar på serverkopiering"), 1);
    EXPECT_FALSE(shows("Synka till server") || shows("Synka lokala kopior"));
    EXPECT_EQ(readFile(workspace.images.at(0).path()), readFile(cameras.pictures.at(0)));
    // Counts requests to any route: a local project sends nothing to the server.
    EXPECT_EQ(workshop.count(), 0);
}

} // namespace dizur
