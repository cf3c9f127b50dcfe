/*
 * Exercises the offline side of projects: notes queued for the server, the saved copy of a
 * project, and its image files on disk. The fixture builds a queue, a project cache and an image
 * cache for one account, and a second account on the same server address shows that neither can
 * see the other's data. The tests save or download something, disturb the server, the files or the
 * database underneath, and read back through the same objects. What those objects return after a
 * restart or with the server stopped must therefore come from storage. Failures are told apart by
 * their message or kind.
 */
#include "core/database.h"
#include "core/lists.h"
#include "services/offline/offline_journal_queue.h"
#include "services/offline/offline_library_storage.h"
#include "services/offline/offline_project_cache.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {
namespace {

class OfflineProjects : public testing::Test {
protected:
    OfflineProjects()
    {
        sandbox.secureStore.values.insert("auth_access_token", "a1");
        // Answers each sub-list of the project with one row that names the last part of the path
        // asked for, so /api/projects/7/ai/messages gives "messages". A test can then see which
        // request filled which list.
        server.on("GET /api/projects/7/**", [](const ServerRequest& request) {
            return Json::array({Json::object({{"id", 5}, {"from", request.path().section('/', -1)}})});
        });
        server.on("GET /api/projects/7", R"({"id": 7, "title": "Radio", "unknown": 5.0})"_json);
        server.on("GET /api/projects/7/images/*/file", ServerAnswer::bytes(picture));
    }

    static QStringList texts(const QList<OfflineJournalEntry>& notes)
    {
        return mapped(notes, &OfflineJournalEntry::text);
    }
    QString imageFolder() const
    {
        return joinPath(OfflineLibraryStorage::mediaDirectoryFor(settings, "projects"), "projekt_7", "bilder");
    }

    // Members are built in this order: the sandbox comes before anything that may touch disk or
    // preferences, and the server before the members whose initialisers call server.url().
    Sandbox sandbox;
    const QByteArray picture = samplePng({320, 240});
    StandInServer server;
    ApiService api{server.url()};
    AppSettings settings{.mode = StorageMode::Server, .serverUrl = server.url(), .userId = 1};
    AppSettings otherAccount{.mode = StorageMode::Server, .serverUrl = server.url(), .userId = 2};
    OfflineJournalQueue queue{settings};
    OfflineProjectCache cache{settings};
    OfflineProjectMediaCache media{settings};
};

TEST_F(OfflineProjects, NotesWaitInTheOrderWrittenAndOnlyForTheirAccount)
{
    sandbox.clock.set(*Timestamp::parse("2025-03-09T12:00:00Z")); // written with three decimals, the next with six
    const OfflineJournalEntry first = queue.add(7, "note", " första ");
    sandbox.clock.set(nowUtc() - 1h); // set back: the order of writing still holds
    // With the clock an hour back, this note and the next carry earlier times than the first.
    // Sorting by time would give "andra", "tredje", "första".
    queue.add(8, "note", "andra");
    queue.add(7, "measurement", "tredje");
    sandbox.restart();
    EXPECT_EQ(texts(queue.allPending()), (QStringList{"första", "andra", "tredje"}));
    // A project's own list runs newest first, the reverse of allPending(), and leaves out the note
    // for project 8.
    EXPECT_EQ(texts(queue.forProject(7)), (QStringList{"tredje", "första"}));

    const OfflineJournalQueue other(otherAccount);
    EXPECT_TRUE(other.allPending().isEmpty());
    // The entry is real but belongs to the first account. With || inside EXPECT_FALSE, each of the
    // three calls has to refuse.
    EXPECT_FALSE(other.claim(first) || other.edit(first, "note", "x") || other.remove(first));
    other.acknowledged(first.clientId);
    // acknowledged() reports nothing back, so the unchanged count of the first account shows that
    // the call above removed nothing.
    EXPECT_EQ(queue.allPending().size(), 3);
}

TEST_F(OfflineProjects, ANoteCannotChangeOnceSendingHasBegun)
{
    const OfflineJournalEntry withdrawn = queue.add(7, "note", "ångrad");
    EXPECT_TRUE(queue.remove(withdrawn));
    EXPECT_FALSE(queue.claim(withdrawn));

    const OfflineJournalEntry note = queue.add(7, "note", "utkast");
    EXPECT_TRUE(note.editable() && queue.edit(note, "measurement", " 5 V "));
    // Claiming again is allowed, since a sending may have to be retried, and each claim adds one
    // to the attempts: hence 2 below.
    EXPECT_TRUE(queue.claim(note) && queue.claim(note));
    EXPECT_FALSE(queue.edit(note, "note", "för sent") || queue.remove(note));
    // The local `note` still holds "utkast", so the entry is read again. A claimed note stays
    // among the pending ones, with the edited text trimmed from " 5 V " to "5 V".
    const OfflineJournalEntry sending = queue.allPending().value(0);
    EXPECT_EQ(sending.text, "5 V");
    EXPECT_EQ(sending.entryType, "measurement");
    EXPECT_EQ(sending.attempts, 2);
    EXPECT_FALSE(sending.editable());

    queue.markProblem(note.clientId, "Konflikt");
    // A note marked as a problem leaves the sending order and cannot be claimed, but stays visible
    // under its project until it is acknowledged.
    EXPECT_FALSE(queue.claim(note));
    EXPECT_TRUE(queue.allPending().isEmpty());
    EXPECT_EQ(queue.forProject(7).value(0).state, OfflineJournalEntry::State::Problem);
    queue.acknowledged(note.clientId);
    EXPECT_TRUE(queue.forProject(7).isEmpty());
}

TEST_F(OfflineProjects, ADownloadedProjectCanBeReadWithoutTheServer)
{
    cache.saveIndex({Project(R"({"id": 7})"_json)});
    // The cache object is a temporary that is gone before the task is awaited, so the task must
    // not depend on it.
    auto download = OfflineProjectCache(settings).downloadProject(api, 7);
    EXPECT_TRUE(await(std::move(download)).complete());
    server.stop();
    sandbox.restart();

    const CachedProjectSnapshot copy = cache.readSnapshot(7).value();
    // The project is kept as the server wrote it: an unknown field survives, and 5.0 does not
    // become 5.
    EXPECT_EQ(copy.project.json().encode(), R"({"id":7,"title":"Radio","unknown":5.0})");
    // Joining the lists in a fixed order checks that each answer landed in its own field: "log" in
    // journal, "messages" in aiMessages.
    EXPECT_EQ(mapped(copy.images + copy.videos + copy.journal + copy.aiMessages + copy.consumption,
                  [](const Json& row) { return row["from"].text(); }),
        (QStringList{"images", "videos", "log", "messages", "consumption"}));
    EXPECT_FALSE(copy.fetchedAt.isUtc());
    EXPECT_EQ(cache.readIndex().value().projects.size(), 1);
    // Nothing asked for this image by itself: downloadProject() fetched it because the images list
    // holds a row with id 5.
    EXPECT_EQ(await(media.readImage(7, 5)), picture);

    EXPECT_FALSE(OfflineProjectCache(otherAccount).readIndex() || OfflineProjectCache(otherAccount).readSnapshot(7));
    EXPECT_EQ(errorOf(OfflineProjectMediaCache(otherAccount).readImage(7, 5)).kind(), Error::Kind::State);
}

TEST_F(OfflineProjects, AFailedDownloadKeepsTheEarlierCopyAndFetchesNoImage)
{
    cache.saveSnapshot(7, {Project(R"({"id": 7, "title": "Förut"})"_json)});
    // Each once() spoils a different part of a download: a list that fails, a project whose id is
    // the text "7" instead of a number, and a list whose row is not an object. Any of them must
    // fail the whole download.
    server.once("GET /api/projects/7/ai/messages", ServerAnswer::error(500));
    EXPECT_TRUE(errorOf(cache.downloadProject(api, 7)).message().startsWith("Kunde inte läsa AI-dialogen"));
    server.once("GET /api/projects/7", R"({"id": "7"})"_json);
    EXPECT_EQ(errorOf(cache.downloadProject(api, 7)).message(),
        "Servern svarade utan giltigt ID när ID 7 efterfrågades, så svaret används inte.");
    server.once("GET /api/projects/7/log", "[1]"_json);
    EXPECT_THROW(await(cache.downloadProject(api, 7)), Error);

    EXPECT_EQ(cache.readSnapshot(7).value().project.title(), "Förut");
    // Image files are asked for after the project and its lists have been read, so three failed
    // downloads leave the count at 0.
    EXPECT_EQ(server.count("GET /api/projects/7/images/*/file"), 0);
}

// Two downloads of one project overlap, and the one asked for first answers last: the copy keeps what the later read.
TEST_F(OfflineProjects, ADownloadAskedForEarlierDoesNotReplaceTheCopyOfALaterOne)
{
    const QString project = u"GET /api/projects/7"_s;
    server.hold(project);
    auto earlier = cache.downloadProject(api, 7);
    // The first request has to be in before the title changes, or both downloads could be given
    // the new one.
    server.waitFor(project);
    server.on(project, R"({"id": 7, "title": "Radio, lagad"})"_json);
    auto later = cache.downloadProject(api, 7);
    server.waitFor(project, 2);
    server.releaseLatest(project);
    EXPECT_TRUE(await(std::move(later)).complete());
    server.release();
    // The overtaken download still ends as complete; it just does not replace the newer copy.
    EXPECT_TRUE(await(std::move(earlier)).complete());
    EXPECT_EQ(cache.readSnapshot(7).value().project.title(), "Radio, lagad");
}

TEST_F(OfflineProjects, ACopyThatCannotBeTrustedIsNotShown)
{
    cache.saveSnapshot(7, {Project(R"({"id": 7})"_json)});
    Database& db = Database::open(applicationSupportPath("dizur_offline_project_cache_v1.db"), {});
    // Each case passes the checks that the one before it fails, so each message belongs to one
    // check: version, then project id, then the rows of a list.
    const QList<std::array<QString, 2>> cases = {
        {R"({"schema": 2})", "Okänd offlinecache-version"},
        {R"({"schema": 1, "project": {"id": 8}})", "Projekt-ID matchar inte lokal cache"},
        {R"({"schema": 1, "project": {"id": 7}, "images": [1]})", "Felaktig lokal projektlista"},
    };
    for (const auto& [content, message] : cases) {
        db.execute("UPDATE offline_project_snapshots SET content = ?", {content});
        EXPECT_EQ(errorOf([&] { cache.readSnapshot(7); }).message(), message);
    }
}

TEST_F(OfflineProjects, EachImageIsFetchedOnceAndAFailureDoesNotStopTheRest)
{
    // Four images are left to handle: 3, 5, 6 and 9. The second 5 is a duplicate, and id 0 and the
    // row without an id are skipped.
    const JsonList images = R"([{"id": 3}, {"id": 5}, {"id": 5}, {"id": 0}, {}, {"id": 6}, {"id": 9}])"_json.items();
    writeFile(joinPath(imageFolder(), "bild_9.bin"), "");
    EXPECT_EQ(errorOf(media.readImage(7, 9)).message(), "Den sparade projektbilden är tom.");
    server.once("GET /api/projects/7/images/3/file", ServerAnswer::bytes(""));
    {
        // Lengthens the file for image 6 as it is synced, so the check of the written file fails.
        // The block ends the observer before the second run.
        const DiskObserver faultyDisk([](DiskStep step, const QString& path) {
            if (step == DiskStep::Sync && path.contains("bild_6"))
                QFile::resize(path, 100'000); // longer than the picture
        });
        const ProjectMediaResult first = await(media.prepareImages(api, 7, images));
        EXPECT_EQ(first.errors,
            (QStringList{
                "Bild 3: Servern returnerade en tom bild.", "Bild 6: Verifiering av nedladdad bild misslyckades."}));
        EXPECT_TRUE(first.total == 4 && first.downloaded == 2 && !first.complete());
    }
    // Images 5 and 9 were downloaded, the latter over its empty file. The failed ones leave
    // neither a file nor a temporary remnant.
    EXPECT_EQ(mapped(listFolder(imageFolder()), &FolderEntry::name), (QStringList{"bild_5.bin", "bild_9.bin"}));

    server.forgetRequests();
    const ProjectMediaResult second = await(media.prepareImages(api, 7, images));
    // The second run fetches 3 and 6, which failed before, and reuses 5 and 9: two requests in
    // all.
    EXPECT_TRUE(second.downloaded == 2 && second.reused == 2 && second.complete());
    EXPECT_EQ(server.count(), 2);

    sandbox.preferences.set("dizur_offline_media_root_v1", sandbox.path("unplugged/library"));
    // A library folder that is missing fails the whole call, unlike a single bad image, which is
    // listed in errors while the rest go on.
    EXPECT_EQ(errorOf(media.prepareImages(api, 7, images)).kind(), Error::Kind::FileSystem);
}

TEST_F(OfflineProjects, AnImageThatComesAsAPageOrCutShortIsNotKeptAndIsFetchedAgain)
{
    const JsonList images = R"([{"id": 5}])"_json.items();
    // The first answer is a web page where an image was expected. The second lacks its last 40
    // bytes, which takes away the 12-byte chunk that ends a PNG.
    const std::pair<ServerAnswer, QString> cases[] = {
        {ServerAnswer::bytes("<!doctype html><title>Logga in</title>", "text/html"), "Bild 5: Svaret är ingen bild."},
        {ServerAnswer::untilClosed(picture.chopped(40)), "Bild 5: Bilden kom inte fram hel: dess slut saknas."},
    };
    for (const auto& [answer, error] : cases) {
        server.once("GET /api/projects/7/images/5/file", answer);
        EXPECT_EQ(await(media.prepareImages(api, 7, images)).errors, QStringList{error});
        // The folder may not have been created at all, so its existence is checked before it is
        // listed.
        EXPECT_FALSE(folderExists(imageFolder()) && !listFolder(imageFolder()).isEmpty());
    }
    EXPECT_TRUE(await(media.prepareImages(api, 7, images)).complete());
    EXPECT_EQ(await(media.readImage(7, 5)), picture);
}

TEST_F(OfflineProjects, AnImageThatNoLongerHasItsDigestIsNotShownAndIsFetchedAgain)
{
    const JsonList images = R"([{"id": 5}])"_json.items();
    await(media.prepareImages(api, 7, images));
    const QString path = joinPath(imageFolder(), "bild_5.bin");
    const QString damagedText = "Den sparade projektbilden är skadad. Anslut till servern och välj Gör tillgängligt "
                                "offline på projektet, så hämtas den på nytt.";
    for (const QByteArray& damaged : {QByteArray("pictura"), QByteArray("pict")}) {
        writeFile(path, damaged);
        EXPECT_EQ(errorOf(media.readImage(7, 5)).message(), damagedText);
        // The damaged copy stays until a whole one can take its place.
        server.once("GET /api/projects/7/images/5/file", ServerAnswer::error(503));
        // The failed fetch gives one error and must leave the damaged bytes in place, which the
        // next check confirms.
        EXPECT_EQ(await(media.prepareImages(api, 7, images)).errors.size(), 1);
        EXPECT_EQ(readFile(path), damaged);
        const ProjectMediaResult again = await(media.prepareImages(api, 7, images));
        // A file with the wrong digest counts as missing: it is downloaded, not reused.
        EXPECT_TRUE(again.downloaded == 1 && again.complete());
        EXPECT_EQ(await(media.readImage(7, 5)), picture);
    }
    EXPECT_EQ(await(media.prepareImages(api, 7, images)).reused, 1);
    EXPECT_EQ(mapped(listFolder(imageFolder()), &FolderEntry::name), QStringList{"bild_5.bin"});
}

} // namespace
} // namespace dizur
