#include "core/lists.h"
#include "services/api/api_service.h"
#include "services/media/video_files.h"
#include "services/media/video_library_service.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {

using Library = VideoLibraryService;

class VideoLibrary : public testing::Test {
protected:
    // The default name ends in upper case, while the stored file ends in ".mov". Calls made
    // without moving the clock compete for the same file name, since the name is made from the
    // time.
    LocalWorkshopVideo save(const QByteArray& content, Id projectId = 7, const QString& name = u"klipp.MOV"_s)
    {
        return await(Library::saveCapture(
            projectId, {m_sandbox.makeFile(name, content), 2500, {WorkshopVideoMarker::numbered(1, 800)}}));
    }

    // Reading through localPath proves that a listed video is really on the disk. The newest comes
    // first, as the expected lists show.
    static QByteArrayList contents(Id projectId = 7)
    {
        return mapped(
            await(Library::listProjectVideos(projectId)), [](const auto& video) { return readFile(video.localPath); });
    }

    static qsizetype fileCount(const QString& folder)
    {
        return std::ranges::count(listFolderTree(folder), PathType::File, &FolderEntry::type);
    }

    Sandbox m_sandbox;
};

TEST_F(VideoLibrary, StoresARecordingWithItsSidecarAndNeverOverAnother)
{
    // The time becomes the file name, so it is fixed to make the path below predictable.
    m_sandbox.clock.set(*Timestamp::parse(u"2025-01-05T09:03:04"_s));
    const LocalWorkshopVideo first = save("first");
    EXPECT_EQ(first.localPath,
        joinPath(m_sandbox.folders.documents(), u"Dizur"_s, u"Video"_s, u"Projekt_7"_s, u"2025-01-05_09-03-04.mov"_s));
    // The size of 5 is the length of "first". The server's id stays null until the video has been
    // uploaded.
    const Json expected = Json::object({
        {"project_id", 7},
        {"local_path", first.localPath},
        {"server_id", nullptr},
        {"duration_ms", 2500},
        {"file_size_bytes", 5},
        {"markers", R"([{"time_ms": 800, "label": "Markör 1", "note": ""}])"_json},
        {"created_at", first.createdAt.iso()},
        {"uploaded", false},
    });
    EXPECT_EQ(readFile(first.localPath + u".dizur-video.json"_s), expected.toUtf8(2));

    // The clock has not moved, so this recording would get the name of the first; both contents
    // must survive.
    save("second");
    EXPECT_EQ(contents(), QByteArrayList({"second", "first"}));

    const LocalWorkshopVideo uploaded = Library::markUploaded(first, 42);
    EXPECT_TRUE(await(Library::findByServerId(7, 42)).value().uploaded);
    // Takes the record that markUploaded returned, because `first` itself still has no server id
    // to remove.
    Library::markServerRemoved(uploaded);
    EXPECT_FALSE(await(Library::findByServerId(7, 42)));

    EXPECT_TRUE(
        errorOf(Library::saveCapture(7, {m_sandbox.path(u"borta.mp4"_s)})).message().contains(u"Videofilen saknas"));
}

TEST_F(VideoLibrary, LeavesDamagedAndForeignSidecarsOutOfTheList)
{
    const LocalWorkshopVideo good = save("good");
    // In order: broken JSON, JSON of the wrong kind, another project, a duration that is text, a
    // film that is missing, an empty path, an exact copy of the good record, and a file that is no
    // video. The exact copy would list the same film twice.
    const QByteArrayList unlisted = {
        "{",
        "[]",
        good.toJson().with("project_id", 8).toUtf8(),
        good.toJson().with("duration_ms", "lång").toUtf8(),
        good.toJson().with("local_path", m_sandbox.path(u"borta.mp4"_s)).toUtf8(),
        good.toJson().with("local_path", "").toUtf8(),
        good.toJson().toUtf8(),
        good.toJson().with("local_path", m_sandbox.makeFile(u"privat.docx"_s, "mine")).toUtf8(),
    };
    // Each round writes over the same extra sidecar. The last one, which names privat.docx, is
    // therefore the one in place when the library is moved below.
    for (const QByteArray& sidecar : unlisted) {
        writeFile(videoSidecarPath(good.localPath + u"2"_s), sidecar);
        EXPECT_EQ(contents().size(), 1) << sidecar.toStdString();
    }

    // A move takes the videos along, and leaves the file that the copied sidecar names where it is.
    EXPECT_EQ(await(Library::setLocalRoot(m_sandbox.path(u"disk"_s), true)).moved, 1);
    EXPECT_EQ(readFile(m_sandbox.path(u"privat.docx"_s)), "mine");
}

TEST_F(VideoLibrary, DownloadsAServerVideoOnceAndNeverAsAProgram)
{
    StandInServer server;
    const ApiService api(server.url());
    // The extension .exe must not reach the disk, 900.7 is cut to 900, and the markers are JSON
    // inside a string, where the element 3 is no marker and is dropped.
    const Json record = R"({"id": 42, "original_filename": "x.exe", "duration_ms": 900.7,
        "markers_json": "[{\"time_ms\": 5}, 3]", "created_at": "2025-02-01T10:00:00Z"})"_json;
    server.refuse(u"GET /api/projects/7/videos/42/file"_s, 500);
    EXPECT_EQ(errorOf(Library::ensureServerVideoLocal(api, 7, record)).message(), u"Kunde inte hämta videon (500)"_s);
    EXPECT_TRUE(contents().isEmpty());

    server.on(u"GET /api/projects/7/videos/*/file"_s, ServerAnswer::bytes("film"));
    // Clears the failed request above from the count, so that only the two simultaneous calls are
    // counted.
    server.forgetRequests();
    // Not awaited yet, so the next call begins while this download is under way. The two must
    // share one request and give the same record.
    auto together = Library::ensureServerVideoLocal(api, 7, record);
    const LocalWorkshopVideo video = await(Library::ensureServerVideoLocal(api, 7, record));
    EXPECT_EQ(await(std::move(together)).toJson(), video.toJson());
    EXPECT_EQ(server.count(), 1);
    EXPECT_EQ(baseName(video.localPath), u"server_42.mp4"_s);
    // The path depends on the sandbox and is blanked before the comparison; file_size_bytes is 4,
    // the length of "film".
    EXPECT_EQ(video.toJson().with("local_path", nullptr), R"({"project_id": 7, "local_path": null, "server_id": 42,
        "duration_ms": 900, "file_size_bytes": 4, "markers": [{"time_ms": 5}], "created_at": "2025-02-01T10:00:00.000Z",
        "uploaded": true})"_json);

    // The server gives the id of a deleted video to a new one.
    Library::markServerRemoved(video);
    server.on(u"GET /api/projects/7/videos/42/file"_s, ServerAnswer::bytes("another"));
    // The new film must not be taken from the old copy nor written over it: the old path still
    // holds "film" afterwards.
    EXPECT_EQ(readFile(await(Library::ensureServerVideoLocal(api, 7, record)).localPath), "another");
    EXPECT_EQ(readFile(video.localPath), "film");

    // The spaces around the name are ignored and the extension is put in lower case, so " a.MKV "
    // gives ".mkv".
    const Json matroska = R"({"id": 43, "original_filename": " a.MKV "})"_json;
    EXPECT_EQ(baseName(await(Library::ensureServerVideoLocal(api, 7, matroska)).localPath), u"server_43.mkv"_s);
    EXPECT_EQ(errorOf(Library::ensureServerVideoLocal(api, 7, Json::object())).message(), u"Servervideon saknar id."_s);
}

TEST_F(VideoLibrary, ADownloadedVideoIsWholeOnTheDiskBeforeItIsListed)
{
    StandInServer server;
    const ApiService api(server.url());
    const Json record = R"({"id": 42})"_json;
    // Promises four bytes, sends two and closes the connection.
    server.once(
        u"GET /**"_s, ServerAnswer::bytes("fi").withHeader("Content-Length", "4").withHeader("Connection", "close"));
    EXPECT_EQ(errorOf(Library::ensureServerVideoLocal(api, 7, record)).kind(), Error::Kind::Transport);
    // Not even the partly written file may remain after a broken download.
    EXPECT_EQ(fileCount(Library::localRoot()), 0);

    server.on(u"GET /**"_s, ServerAnswer::bytes("film"));
    QList<std::pair<DiskStep, QString>> steps;
    {
        // The observer lives only in this block, so it records the steps of one download and
        // nothing else.
        const DiskObserver observer([&](DiskStep step, const QString& path) { steps.append({step, baseName(path)}); });
        await(Library::ensureServerVideoLocal(api, 7, record));
    }
    const QString sidecar = u"server_42.mp4.dizur-video.json"_s;
    // The film is synced under a temporary name and then renamed, and only after that is the
    // sidecar written the same way. Being stopped between the two leaves a film that is not
    // listed, rather than a listed video whose film is missing or incomplete.
    EXPECT_EQ(steps,
        (QList<std::pair<DiskStep, QString>>{{DiskStep::Write, u"server_42.mp4.dizur-part"_s},
            {DiskStep::Sync, u"server_42.mp4.dizur-part"_s}, {DiskStep::Rename, u"server_42.mp4"_s},
            {DiskStep::Write, sidecar + u".tmp"_s}, {DiskStep::Sync, sidecar + u".tmp"_s},
            {DiskStep::Rename, sidecar}}));
}

TEST_F(VideoLibrary, AVideoCutShortOfItsListedSizeIsNotStoredAndIsFetchedAgain)
{
    StandInServer server;
    const ApiService api(server.url());
    // The answer below ends when the connection closes, so the listed size of 1000 is what reveals
    // that 400 bytes are too few.
    const Json record = R"({"id": 42, "file_size_bytes": 1000})"_json;
    const QByteArray film(1000, 'f');
    // Qt may send a GET again when the close overtakes the answer; each try gets the same.
    server.on(u"GET /api/projects/7/videos/42/file"_s, ServerAnswer::untilClosed(film.left(400)));
    EXPECT_EQ(errorOf(Library::ensureServerVideoLocal(api, 7, record)).kind(), Error::Kind::Transport);
    EXPECT_EQ(fileCount(Library::localRoot()), 0);
    EXPECT_TRUE(contents().isEmpty());

    server.on(u"GET /api/projects/7/videos/42/file"_s, ServerAnswer::untilClosed(film));
    server.forgetRequests();
    EXPECT_EQ(await(Library::ensureServerVideoLocal(api, 7, record)).fileSizeBytes, 1000);
    EXPECT_EQ(contents(), QByteArrayList{film});
    // At least one rather than exactly one, as Qt may repeat the request by itself.
    EXPECT_GE(server.count(), 1);
}

TEST_F(VideoLibrary, ACopyThatIsNoLongerWholeIsFetchedAgainOrRefusedWhereItHasNoSource)
{
    StandInServer server;
    const ApiService api(server.url());
    const Json record = R"({"id": 42, "file_size_bytes": 1000})"_json;
    const QByteArray film(1000, 'f');
    server.on(u"GET /api/projects/7/videos/42/file"_s, ServerAnswer::bytes(film));
    const QString path = await(Library::ensureServerVideoLocal(api, 7, record)).localPath;

    // One copy that is too short, one that is empty and one that is a single byte too long: 400, 0
    // and 1001 bytes against the listed 1000.
    for (const QByteArray& damaged : {film.left(400), QByteArray(), film + "x"}) {
        writeFile(path, damaged);
        EXPECT_TRUE(contents().isEmpty()) << damaged.size();
        // A server that fails keeps the damaged copy until a whole one can take its place.
        server.refuse(u"GET /api/projects/7/videos/42/file"_s, 503);
        EXPECT_EQ(
            errorOf(Library::ensureServerVideoLocal(api, 7, record)).message(), u"Kunde inte hämta videon (503)"_s);
        EXPECT_EQ(readFile(path), damaged);
        server.on(u"GET /api/projects/7/videos/42/file"_s, ServerAnswer::bytes(film));
        // The whole film takes the place of the damaged one at the same path, so records that
        // already name that path stay valid.
        EXPECT_EQ(await(Library::ensureServerVideoLocal(api, 7, record)).localPath, path);
        EXPECT_EQ(contents(), QByteArrayList{film});
        // The film and its sidecar; neither the damaged copy nor a partial download is left beside
        // them.
        EXPECT_EQ(fileCount(Library::localRoot()), 2);
    }

    // A recording of this computer has no other source: it stays listed, and is not sent as if it were whole.
    const LocalWorkshopVideo recording = save("whole recording");
    EXPECT_NO_THROW(await(Library::requireWhole(recording)));
    // Five bytes in place of the fifteen that the sidecar recorded.
    writeFile(recording.localPath, "whole");
    // The downloaded film and the damaged recording. Unlike a damaged download, the recording is
    // not hidden from the list.
    EXPECT_EQ(contents().size(), 2);
    EXPECT_EQ(errorOf(Library::requireWhole(recording)).message(),
        u"Videofilen "_s + baseName(recording.localPath)
            + u" är skadad: den har 5 byte men sparades med 15. Den skickades inte; lägg tillbaka filen från en säkerhetskopia."_s);
    removeFile(recording.localPath);
    EXPECT_EQ(errorOf(Library::requireWhole(recording)).message(),
        u"Videofilen "_s + baseName(recording.localPath) + u" finns inte längre och skickades inte."_s);
}

TEST_F(VideoLibrary, MovesIntoAFolderOfTheOldRootAndBackWithoutLoss)
{
    const QString outer = Library::localRoot();
    const QString inner = joinPath(outer, u"ny"_s);
    // With false the root is only switched and no video is moved.
    await(Library::setLocalRoot(inner, false));
    save("already there");
    EXPECT_EQ(await(Library::setLocalRoot(outer, false)).moved, 0);
    // The inner root lies inside the outer one, yet its video must not show up as part of the
    // outer library.
    EXPECT_TRUE(contents().isEmpty());
    save("same name");
    save("other project", 8);
    // The same folder written in another way; nothing may be moved onto itself.
    EXPECT_EQ(await(Library::setLocalRoot(joinPath(outer, u"."_s), true)).moved, 0);

    // The move inwards takes the two videos of the outer root. The move back takes three, because
    // the one that was already in the inner folder comes along.
    for (const auto& [root, moved] : {std::pair(inner, 2), std::pair(outer, 3)}) {
        // The space before the path must be trimmed.
        EXPECT_EQ(await(Library::setLocalRoot(u" "_s + root, true)).moved, moved);
        EXPECT_EQ(contents(), QByteArrayList({"same name", "already there"}));
        EXPECT_EQ(contents(8), QByteArrayList({"other project"}));
        // Three videos with a sidecar each. The count is the same in both rounds because the inner
        // root is counted as part of the outer one.
        EXPECT_EQ(fileCount(outer), 6);
    }
}

TEST_F(VideoLibrary, AMoveThatFailsAtAnyStepLeavesTheOldLibraryWhole)
{
    save("a");
    save("b");
    const QString oldRoot = Library::localRoot();
    const QString newRoot = m_sandbox.path(u"disk"_s);
    // Each round lets the move fail one disk step later than the last. The loop ends with the
    // first round in which the root changes, when the failing step lies beyond those needed for
    // the switch.
    for (int failing = 1; Library::localRoot() == oldRoot; ++failing) {
        // Checks what the failure of the round before left: two videos with their sidecars in the
        // old root and not a single file in the new one.
        ASSERT_EQ(fileCount(oldRoot), 4) << failing;
        ASSERT_EQ(fileCount(newRoot), 0) << failing;
        int steps = 0;
        const DiskObserver disk([&](DiskStep step, const QString& path) {
            // Removals are not counted, since a file that cannot be removed does not stop a move.
            if (step != DiskStep::Remove && ++steps == failing)
                throw Error::fileSystem(u"Diskfel"_s, path);
        });
        await(failureOf(Library::setLocalRoot(newRoot, true)));
        // Holds in the final round too, where the list is read from the new root.
        ASSERT_EQ(contents(), QByteArrayList({"b", "a"})) << failing;
    }
    EXPECT_EQ(fileCount(oldRoot), 0);
}

TEST_F(VideoLibrary, AShortCopyOrADamagedSidecarStopsTheMove)
{
    const LocalWorkshopVideo video = save("a");
    const QString newRoot = m_sandbox.path(u"disk"_s);
    {
        const DiskObserver disk([&](DiskStep step, const QString& path) {
            // Makes the source one byte longer just as its copy is synced, so the sizes no longer
            // agree when they are compared.
            if (step == DiskStep::Sync && path.endsWith(u".mov"))
                QFile::resize(video.localPath, QFileInfo(video.localPath).size() + 1);
        });
        EXPECT_TRUE(errorOf(Library::setLocalRoot(newRoot, true)).message().contains(u"Storlekskontroll misslyckades"));
    }
    // A sidecar that cannot be read is left out of a list, but a move must stop at it rather than
    // leave its video behind unnoticed.
    writeFile(joinPath(Library::localRoot(), u"z.mp4.dizur-video.json"_s), "{");
    EXPECT_EQ(errorOf(Library::setLocalRoot(newRoot, true)).kind(), Error::Kind::Format);
    EXPECT_EQ(fileCount(newRoot), 0);
    // The recording has been one byte too long since the first attempt and is still listed, as it
    // has no server to be fetched from.
    EXPECT_EQ(contents().size(), 1);
}

} // namespace dizur
