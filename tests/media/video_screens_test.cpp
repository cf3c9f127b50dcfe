#include "core/disk_steps.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/media/video_storage_screen.h"
#include "services/media/video_library_service.h"
#include "support/fake_camera.h"
#include "support/stand_in_server.h"
#include "widgets/media/project_video_player_screen.h"
#include "widgets/media/workshop_camera_dialog.h"

namespace dizur {
namespace {

// Takes the place of the program's playback for as long as an object of it lives, and fails each
// time a video is opened, as when the player library is not installed.
class NoPlayback : public VideoPlayback {
    std::unique_ptr<VideoPlayer> open(const QString&, VideoPlayer::Listener) override
    {
        throw Error(u"libmpv saknas"_s);
    }
    Replacement m_inForce{*this};
};

} // namespace

class VideoScreens : public UiTest {
protected:
    // Each marker row has a control with this text, so a row is chosen with nth(), counted from
    // zero.
    static constexpr auto editMarker = "Döp eller kommentera markör";

    static QList<LocalWorkshopVideo> videos() { return await(VideoLibraryService::listProjectVideos(7)); }

    // The screen calls the function later, when a marker is edited, so it holds its own copy of
    // the video.
    void play(const LocalWorkshopVideo& video)
    {
        show<ProjectVideoPlayerScreen>(video, u"Arbetsvideo"_s,
            [video](const WorkshopVideoMarkers& markers) { VideoLibraryService::updateMarkers(video, markers); });
    }

    /// Every sample video ends in white, and stays there.
    void seePlayedToTheEnd()
    {
        QWidget* picture = see("Video");
        // Both are needed: a white centre alone could be a frame of a video still running, and
        // "Spela" alone a video that is paused anywhere.
        waitUntil(
            [&] { return qGray(picture->grab().toImage().pixel(picture->rect().center())) > 240 && shows("Spela"); });
    }

    void rename(qsizetype row, const QString& name)
    {
        click(nth(row, editMarker));
        type("Namn", name);
        click("Spara");
    }

    /// Recordings of project 7, without markers.
    void record(int count)
    {
        // The same clip is saved again and again, so saving a capture must leave its source file
        // in place.
        const QString clip = sandbox.path(u"klipp.mp4"_s);
        writeSampleVideo(clip);
        for (int copy = 0; copy < count; ++copy)
            await(VideoLibraryService::saveCapture(7, {clip, 4000, {}}));
    }

    /// The storage page in server mode, where the automatic copy of server videos can be chosen.
    void showOnServer()
    {
        // The answer has to be ready before the page is shown, since the page reads the settings
        // as it opens.
        server.on(u"GET /api/projects/video-storage/settings"_s, R"({"root_path": "E:\\Video"})"_json);
        show<VideoStorageScreen>(onServer);
        see("Serverns videobibliotek");
    }

    /// Moves the local videos to a new folder, which it gives.
    QString moveTheVideos(bool alsoTurningOffTheAutomaticCopy = false)
    {
        if (alsoTurningOffTheAutomaticCopy)
            showOnServer();
        else
            show<VideoStorageScreen>(AppSettings{.mode = StorageMode::Local});
        const QString disk = sandbox.path(u"videodisk"_s);
        // The answer of the folder picker is prepared before the click that opens it.
        sandbox.pickers.willPick(disk);
        click("Välj mapp");
        // The automatic copy is on to begin with, so one click turns it off.
        if (alsoTurningOffTheAutomaticCopy)
            click("Automatisk lokal kopia");
        // The choice to move changes nothing by itself: saving asks for confirmation first, and
        // "Flytta säkert" starts the move.
        click("Flytta befintliga lokala videor");
        click("Spara lokal lagring");
        click("Flytta säkert");
        return disk;
    }

    // Must be declared before onServer, whose address is read from it.
    StandInServer server;
    const AppSettings onServer{.mode = StorageMode::Server, .serverUrl = server.url()};
};

TEST_F(VideoScreens, TourRecordsPlaysAndKeepsARenamedMarker)
{
    const FakeCameras cameras;
    const auto store = [](const WorkshopVideoCapture& capture) { return VideoLibraryService::saveCapture(7, capture); };
    // The task is kept and not awaited, because the dialog ends only when the test has closed it.
    auto recording =
        WorkshopCameraDialog::captureMany(host(), u"Video"_s, 20, {.enableVideo = true, .onVideoCaptured = store});
    click("Spela in video");
    see("REC 00:00");
    // The waits add up, so the markers lie at 1200 and 3500 ms. The second is close to the white
    // end of the sample video.
    for (const auto wait : {1200ms, 2300ms}) {
        sandbox.clock.advance(wait);
        press(Qt::Key_F9);
    }
    click("Stäng");
    await(std::move(recording));
    sandbox.clock.advance(4s);

    play(videos().value(0));
    click("Markör 2");
    seePlayedToTheEnd();
    // The spaces around the name are trimmed; after the restart the marker is found without them.
    rename(1, u" Lödning klar "_s);
    settle();

    // Starting again proves that the new name was stored and not merely kept by the open screen.
    restart();
    play(videos().value(0));
    click("Lödning klar");
    seePlayedToTheEnd();
    snap(u"video_player"_s);
    click(nth(1, editMarker));
    snap(u"video_marker"_s);
    click("Avbryt");
    click("Öppna råvideon i extern spelare");
    // The external player must be given the stored file itself.
    EXPECT_EQ(sandbox.opener.files, QStringList{videos()[0].localPath});
}

TEST_F(VideoScreens, TourWithoutAPlayerEditsMarkersAndLosesOrFalselySavesNoEdit)
{
    const NoPlayback none;
    // A save that stays unfinished until the test lets it fail, so that a second edit can be made
    // while the first is still being saved.
    const Completer<> slowSave;
    JsonList reported;
    // 3725000 ms is 3725 seconds, shown as 1:02:05. The other marker has no time and a blank
    // label, so it counts as 00:00, comes first and is called "Markör 1". The key "mood" is
    // unknown to the program and has to survive the edits.
    const LocalWorkshopVideo video{
        .markers = parseMarkers(R"([{"time_ms": 3725000, "label": "Sist", "mood": 1}, {"label": " "}])"_json)};
    show<ProjectVideoPlayerScreen>(video, u"Arbetsvideo"_s, [&](const WorkshopVideoMarkers& markers) {
        reported.append(Json::arrayOf(markers));
        return slowSave.wait();
    });
    see("libmpv saknas");
    see("1:02:05");
    snap(u"video_player_missing"_s);
    click("Markör 1");
    // A blank name falls back to the marker's number, here "Markör 2" for the second row.
    rename(1, u" "_s);
    click(nth(0, editMarker));
    click("Ta bort markör");
    seeGone("00:00");
    // The removal is already visible but not yet reported, because the save of the renaming is
    // still under way.
    EXPECT_EQ(reported.size(), 1);

    slowSave.fail(Error(u"Full disk"_s));
    see("Kunde inte spara markörerna: Exception: Full disk");
    settle();
    // After the failure the whole current list is reported, holding both the new name and the
    // removal. The label keeps its 2 although only one marker is left.
    EXPECT_EQ(reported.value(1), R"([{"time_ms": 3725000, "label": "Markör 2", "mood": 1, "note": ""}])"_json);

    // The video was made without a local path, so there is no file to open.
    click("Öppna råvideon i extern spelare");
    see(containing(u"Kunde inte öppna videon: "_s));
}

// Local mode has no server videos to copy: the automatic copy says that it needs a server, and the server's card is
// not offered.
TEST_F(VideoScreens, TourOfLocalStorageWhoseAutomaticCopySaysItNeedsAServer)
{
    // Server mode is shown first to prove that the control can be enabled and that its explanation
    // is absent there.
    showOnServer();
    EXPECT_TRUE(isEnabled("Automatisk lokal kopia"));
    EXPECT_FALSE(shows("Kräver serverläge"));

    show<VideoStorageScreen>(AppSettings{.mode = StorageMode::Local});
    see("Lokal videomapp");
    EXPECT_FALSE(isEnabled("Automatisk lokal kopia"));
    EXPECT_TRUE(shows("Kräver serverläge"));
    EXPECT_FALSE(shows("Serverns videobibliotek"));
    for (const char* control : {"Välj mapp", "Flytta befintliga lokala videor", "Spara lokal lagring"})
        EXPECT_TRUE(isEnabled(control)) << control;
    snap(u"video_storage_local"_s);
}

TEST_F(VideoScreens, AfterMovingTheRootBothVideosAreListedAndPlay)
{
    const QString clip = sandbox.path(u"klipp.mp4"_s);
    writeSampleVideo(clip);
    // The marker at 3600 ms lies close to the end, so the playback below is short.
    for (int copy = 0; copy < 2; ++copy)
        await(VideoLibraryService::saveCapture(7, {clip, 4000, {WorkshopVideoMarker::numbered(1, 3600)}}));

    showOnServer();
    const QString root = VideoLibraryService::localRoot();
    // Only changes the form. The choice must not be stored by the refused saves that follow, and
    // it is stored together with the folder once that is accepted.
    click("Automatisk lokal kopia");
    // A relative folder would lie wherever the program was started.
    const std::pair<QString, QString> refusals[] = {
        {u" "_s, u"Videomappen får inte vara tom."_s},
        {u"Dizur/Video"_s, u"Välj en fullständig sökväg."_s},
    };
    for (const auto& [typed, refusal] : refusals) {
        type("Lokal videomapp", typed);
        click("Spara lokal lagring");
        see("Kunde inte spara lokal videomapp: Invalid argument: " + refusal);
        // What was typed stays in the field for correction, while neither the stored root nor the
        // automatic copy has changed.
        EXPECT_EQ(valueOf("Lokal videomapp"), typed);
        EXPECT_TRUE(VideoLibraryService::autoLocalCopyEnabled());
        EXPECT_EQ(VideoLibraryService::localRoot(), root);
    }

    const QString disk = sandbox.path(u"videodisk"_s);
    sandbox.pickers.willPick(disk);
    click("Välj mapp");
    click("Flytta befintliga lokala videor");
    click("Spara lokal lagring");
    click("Flytta säkert");
    see("Lokal videomapp sparad. Flyttade 2 videor.");
    // The choice made before the two refusals was kept in the form and is stored by this save.
    EXPECT_FALSE(VideoLibraryService::autoLocalCopyEnabled());

    ASSERT_EQ(videos().size(), 2);
    for (const LocalWorkshopVideo& video : videos()) {
        // The sidecars must name the new place, not merely lie in it.
        EXPECT_TRUE(isInside(disk, video.localPath));
        play(video);
        click("Markör 1");
        seePlayedToTheEnd();
    }
}

TEST_F(VideoScreens, TourOfAMoveThatCouldNotRemoveAnOldCopy)
{
    record(2);
    // Read before the move, since the list gives the new paths afterwards.
    const QString stuck = videos().first().localPath;
    const DiskObserver locked([&](DiskStep step, const QString& path) {
        // Only the removal of this one film fails. Its copy is complete by then, so the move still
        // counts as done with both videos, and the message adds what was left behind.
        if (step == DiskStep::Remove && isSamePath(path, stuck))
            throw Error::fileSystem(u"Filen kunde inte tas bort: Åtkomst nekad"_s, path);
    });

    const QString disk = moveTheVideos();
    see(u"Lokal videomapp sparad. Flyttade 2 videor. Den gamla mappen har kvar det som inte kunde tas bort: Filen "
        "kunde inte tas bort: Åtkomst nekad ("_s
        + QDir::toNativeSeparators(stuck) + u")."_s);
    snap(u"video_storage_old_copy_left"_s);

    EXPECT_TRUE(fileExists(stuck));
    // The film left in the old folder must not be listed a second time.
    ASSERT_EQ(videos().size(), 2);
    for (const LocalWorkshopVideo& video : videos())
        EXPECT_TRUE(isInside(disk, video.localPath));
}

TEST_F(VideoScreens, TourOfAMovedFolderWhoseAutomaticCopyChoiceCannotBeStored)
{
    record(1);
    const QString preferences = sandbox.preferences.path();
    int stored = 0;
    const DiskObserver refusing([&](DiskStep step, const QString& path) {
        // Preferences are stored by renaming a new file into place. The first rename saves the
        // folder and passes; the second saves the automatic copy and fails. The count rises only
        // for this path, because the conditions before it are checked first.
        if (step == DiskStep::Rename && isSamePath(path, preferences) && ++stored == 2)
            throw Error::fileSystem(u"Disken svarar inte"_s, path);
    });

    const QString disk = moveTheVideos(true);
    see(u"Lokal videomapp sparad. Flyttade 1 videor. Valet för automatisk lokal kopia kunde inte sparas: Disken svarar "
        "inte ("_s
        + QDir::toNativeSeparators(preferences) + u")."_s);
    snap(u"video_storage_choice_not_stored"_s);
    EXPECT_TRUE(isInside(disk, videos().value(0).localPath));
    // The switch was turned off on the page, but the stored choice is still on since its save
    // failed. The move is not undone for it.
    EXPECT_TRUE(VideoLibraryService::autoLocalCopyEnabled());
}

TEST_F(VideoScreens, TourOfStorageSetsTheServersFolder)
{
    const QString read = u"GET /api/projects/video-storage/settings"_s;
    const QString write = u"PUT /api/projects/video-storage/settings"_s;
    server.refuse(read, 500);
    show<VideoStorageScreen>(onServer);
    see("Kunde inte läsa videolagringen: Exception: Kunde inte läsa videolagringen (500)");
    // With no answer from the server there is no figure for free space, and none may be made up.
    EXPECT_FALSE(shows(containing(u"Ledigt"_s)));
    sandbox.clock.advance(4s);

    // The figures come from the reading made after the save, as the first one failed. 1572864
    // bytes are one and a half megabytes and are shown as 2 MB; 1073741824 bytes are shown as 1.0
    // GB.
    server.on(
        read, R"({"root_path": "E:\\Video", "video_count": 3, "video_bytes": 1572864, "free_bytes": 1073741824})"_json);
    server.on(write, R"({"moved": 3})"_json);
    type("Videorot på servern", u" E:\\Video "_s);
    // Choosing to move also changes the text on the save button, which the next click relies on.
    click("Flytta befintliga videor");
    click("Spara och flytta videor");
    // Cancelling must send nothing, so the count below is one although the save was pressed twice.
    click("Avbryt");
    click("Spara och flytta videor");
    click("Flytta säkert");
    for (const char* text : {"Servermapp sparad. Flyttade 3 videor.", "3 videor", "Video: 2 MB", "Ledigt: 1.0 GB"})
        see(text);
    EXPECT_EQ(server.count(write), 1);
    // The typed folder had a space at each end; the request carries it trimmed.
    EXPECT_EQ(server.last(write).json, R"({"root_path": "E:\\Video", "migrate_existing": true})"_json);
    sandbox.clock.advance(4s);
    snap(u"video_storage"_s);
}

// What the server could not give says why in its card, where the snack bar has gone, and is read again once the shell
// has found the server back; a folder typed meanwhile stays as typed.
TEST_F(VideoScreens, TourOfServerSettingsThatFailedWhichSayWhyAndAreReadAgainWhenTheServerReturns)
{
    const QString read = u"GET /api/projects/video-storage/settings"_s;
    server.on(read, R"({"root_path": "E:\\Video", "video_count": 3, "video_bytes": 0, "free_bytes": 0})"_json);
    // Answers the first reading only. The one after it gets the settings registered above.
    server.once(read, ServerAnswer::error(503, u"Videodisken är inte monterad"_s));
    show<VideoStorageScreen>(onServer);
    see("Serverns videolagring kunde inte läsas. Videodisken är inte monterad.");
    EXPECT_FALSE(shows("3 videor"));
    sandbox.clock.advance(4s);
    snap(u"video_storage_unread"_s);

    shellFindsServerBack();
    // The first reading failed and this is the second, which the page makes by itself without a
    // click.
    server.waitFor(read, 2);
    see("3 videor");
    EXPECT_EQ(valueOf("Videorot på servern"), "E:\\Video");
    EXPECT_FALSE(shows(containing(u"Serverns videolagring kunde inte läsas"_s)));
}

// The server may have stored the folder or not: it is read again, and what was typed stays for another press.
TEST_F(VideoScreens, TourOfAFolderWhoseSaveHasAnUnknownOutcomeStayingAsTyped)
{
    const QString read = u"GET /api/projects/video-storage/settings"_s;
    const QString write = u"PUT /api/projects/video-storage/settings"_s;
    // In the first case the connection breaks before the answer comes, in the second the answer is
    // an error from a gateway. Neither tells whether the folder was stored, so both must give the
    // same warning.
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* told;
    } failures[] = {
        {"answer lost", [&] { server.loseNextAnswer(write); }, "Anslutningen till servern bröts."},
        {"gateway", [&] { server.once(write, ServerAnswer::error(504)); }, "Kunde inte spara videolagringen (504)."},
    };
    server.on(read, R"({"root_path": "E:\\Video", "video_count": 0, "video_bytes": 0, "free_bytes": 0})"_json);
    server.on(write, R"({"moved": 0})"_json);
    show<VideoStorageScreen>(onServer);
    see("0 videor");
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Counted in each round, so that exactly one further reading can be required after the
        // unclear save.
        const qsizetype reads = server.count(read);
        type("Videorot på servern", u"F:\\Video"_s);
        // Armed just before the click, as each failure applies to the next save only.
        failure.fail();
        click("Spara servermapp");
        see(containing(QString::fromUtf8(failure.told)
            + u" Ändringen kan redan vara sparad – kontrollera innan du försöker igen."_s));
        EXPECT_EQ(server.count(read), reads + 1);
        // The new reading brings back the old folder from the server, which must not replace the
        // one that was typed.
        EXPECT_EQ(valueOf("Videorot på servern"), "F:\\Video");
        EXPECT_TRUE(closingAsks());
        snap(u"video_storage_unclear"_s);
        sandbox.clock.advance(5s);
    }

    // Pressed without typing again: the text kept from the last failure is what gets saved.
    click("Spara servermapp");
    see("Servermapp för nya videor sparad.");
    EXPECT_EQ(server.last(write).json["root_path"], "F:\\Video");
}

TEST_F(VideoScreens, TheSampleWorkshopKeepsTheServersFolder)
{
    SampleWorkshop workshop;
    show<VideoStorageScreen>(workshop.signIn());
    type("Videorot på servern", " /mnt/video ");
    click("Spara servermapp");
    see("Servermapp för nya videor sparad.");
    // A new page after another sign-in must read the folder back from the workshop, trimmed of the
    // spaces that were typed.
    show<VideoStorageScreen>(workshop.signIn());
    EXPECT_EQ(valueOf("Videorot på servern"), "/mnt/video");
}

TEST_F(VideoScreens, AFolderThatWasTypedAndNotSavedIsNotLeftWithoutAQuestion)
{
    SampleWorkshop workshop;
    const struct {
        const char* field;
        const char* save;
        const char* saved;
    } folders[] = {
        {"Lokal videomapp", "Spara lokal lagring", "Lokal videolagring sparad."},
        {"Videorot på servern", "Spara servermapp", "Servermapp för nya videor sparad."},
    };
    show<VideoStorageScreen>(workshop.signIn());
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.field);
        // The page must have finished reading its settings before it can be said to have no
        // unsaved change.
        settle();
        EXPECT_FALSE(closingAsks());
        type(folder.field, sandbox.path(u"videor"_s));
        // Typing alone is enough to make closing ask, and a completed save has to clear that again
        // for each of the two folders.
        EXPECT_TRUE(closingAsks());
        click(folder.save);
        see(folder.saved);
        settle();
        EXPECT_FALSE(closingAsks());
        // Lets time pass so that the message of this save does not linger into the next round.
        sandbox.clock.advance(4s);
    }

    // Saving the server's folder keeps a local one that is being typed.
    type("Lokal videomapp", sandbox.path(u"annan"_s));
    click("Spara servermapp");
    see("Servermapp för nya videor sparad.");
    settle();
    EXPECT_EQ(valueOf("Lokal videomapp"), sandbox.path(u"annan"_s));
    // The local folder is still unsaved, so closing must go on asking even though the other save
    // succeeded.
    EXPECT_TRUE(closingAsks());
}

} // namespace dizur
