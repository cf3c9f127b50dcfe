/*
 * Tests whole syncs between the stored boards and a sample server: uploads, downloads, conflicts,
 * broken answers and runs cut short. A new board with photos goes up in two PUTs with the photos
 * in between, the first marked syncPending so that it can be told from a finished one. A state
 * file in the store's folder remembers earlier syncs, so that a later run can tell a board that is
 * new from one that has gone missing. The tests set up one side through storeBoards and the other
 * through the server's table, then compare boards and count requests.
 */
#include "services/pcb/pcb_sync_service.h"
#include "stored_boards.h"
#include "support/crash_test.h"
#include "support/picture_checks.h"

namespace dizur {

namespace {

const QString putBoard = u"PUT /api/projects/12/pcb/boards/*"_s;
const QString getBoard = u"GET /api/projects/12/pcb/boards/*"_s;
const QString postAsset = u"POST /api/projects/12/pcb/boards/*/assets"_s;
const QString getAsset = u"GET /api/projects/12/pcb/boards/*/assets/*/file"_s;

struct PcbSync : testing::Test {
    // Without download a sync still uploads, but changes on the server are only counted as
    // waiting.
    Task<PcbSyncReport> sync(bool download = true) const { return PcbSyncService(api, pcbProject).sync(download); }
    SampleTable& serverBoards() { return workshop.table("pcb_boards"); }

    PcbBoard synced(const QString& name)
    {
        const PcbBoard board = photographedBoard(name);
        storeBoards(storedBoards() + QList{board});
        await(sync());
        return board;
    }

    // Raises the revision together with the merged members, since that is what marks the row as
    // changed; merging an empty object is enough to make a change.
    void changeOnServer(const Json& members, qsizetype index = 0)
    {
        Json& row = serverBoards().rows[index];
        row.set("board", Json(row["board"]).merge(members)).set("revision", row["revision"].asInt() + 1);
    }

    Sandbox sandbox;
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    ApiService api{workshop.signIn()};
};

} // namespace

TEST_F(PcbSync, UploadsABoardOnceAndEachPhotoOnce)
{
    PcbBoard board = photographedBoard("Nätdel");
    // The back photo is also in the front's history, so three references lead to two files and two
    // uploads, and both places on the server must carry the same asset ID.
    board.addToPhotoHistory(PcbSide::Front, *board.photo(PcbSide::Back), nowLocal());
    storeBoards({board});
    EXPECT_EQ(await(sync()).summary(), "1 uppladdade, 0 hämtade, 0 uppdaterade lokalt, 0 oförändrade, 0 konflikter.");

    const auto puts = workshop.requests(putBoard);
    ASSERT_EQ(puts.size(), 2);
    EXPECT_EQ(puts[0].json["board"].keys().last(), "syncPending");
    const Json wire = puts[1].json["board"];
    EXPECT_EQ(wire.keys(),
        board.json().keys() + QStringList({"frontAssetId", "frontHistoryAssets", "backAssetId", "backHistoryAssets"}));
    EXPECT_EQ(wire["frontHistoryAssets"].at(0)["assetId"], wire["backAssetId"]);
    EXPECT_FALSE(puts[1].body.contains("pcb_maps"));

    EXPECT_EQ(await(sync()).unchanged, 1);
    storeBoards({withPoint(board, "TP1")});
    EXPECT_EQ(await(sync()).uploaded, 1);
    // Two PUTs for the new board and one for the added point make 3; the photos are already there,
    // so their uploads stay at 2.
    EXPECT_EQ(workshop.count(putBoard), 3);
    EXPECT_EQ(workshop.count(postAsset), 2);
}

TEST_F(PcbSync, ASecondComputerGetsTheBoardWithItsPhotosAndLaterChanges)
{
    PcbBoard board(photographedBoard("Nätdel").json().with("framtida", 5.0));
    board.addToPhotoHistory(PcbSide::Front, *board.photo(PcbSide::Back), nowLocal());
    storeBoards({board});
    await(sync());

    const OtherComputer other(sandbox);
    EXPECT_EQ(await(sync(false)).downloaded, 0);
    EXPECT_EQ(await(sync()).downloaded, 1);
    const PcbBoard copy = storedBoards().at(0);
    // The asset IDs belong to the server's form of the board and must not be left in the local
    // one, while the unknown key has to survive.
    EXPECT_EQ(copy.json().keys(), board.json().keys());
    EXPECT_EQ(readFile(*copy.photo(PcbSide::Front)), samplePicture(0));
    EXPECT_EQ(copy.photoHistory(PcbSide::Front).at(0).path, copy.photo(PcbSide::Back));
    EXPECT_EQ(await(sync()).unchanged, 1);

    changeOnServer(R"({"name": "Slutsteg"})"_json);
    EXPECT_TRUE(await(sync(false)).summary().endsWith(u"0 konflikter, 1 väntar på hämtning."));
    EXPECT_EQ(await(sync()).updatedLocally, 1);
    EXPECT_EQ(storedBoards().at(0).name(), "Slutsteg");
    storeBoards({withPoint(storedBoards().at(0), "TP1")});
    EXPECT_EQ(await(sync()).uploaded, 1);
    // The later download and upload reuse the photos: the fetches stay at 2, one for each picture,
    // and the other computer sends none.
    EXPECT_EQ(workshop.count(getAsset), 2);
    EXPECT_EQ(workshop.count(postAsset), 2);
}

TEST_F(PcbSync, AFetchedPhotoThatIsNoLongerWholeIsFetchedAgain)
{
    storeBoards({photographedBoard("Nätdel")});
    await(sync());
    const OtherComputer other(sandbox);
    await(sync());
    const QString photo = *storedBoards().at(0).photo(PcbSide::Front);
    const QByteArray whole = readFile(photo);
    QByteArray flipped = whole;
    // One flipped bit leaves the length unchanged, so a check of the file's size alone would take
    // this copy for whole.
    flipped[20] = char(flipped[20] ^ 1);
    for (const QByteArray& damaged : {flipped, whole.left(30), QByteArray()}) {
        writeFile(photo, damaged);
        const qsizetype fetched = workshop.count(getAsset);
        // The name is the same each round; it is the higher revision that makes the sync look at
        // the board and its photos again.
        changeOnServer(R"({"name": "Slutsteg"})"_json);
        EXPECT_EQ(await(sync()).updatedLocally, 1);
        EXPECT_EQ(readFile(*storedBoards().at(0).photo(PcbSide::Front)), whole);
        EXPECT_EQ(workshop.count(getAsset), fetched + 1);
    }
    EXPECT_EQ(await(sync()).unchanged, 1);
}

// Checking that a picture is whole reads its headers, which for a large one takes longer than a frame.
TEST_F(PcbSync, AFetchedPhotoIsCheckedOffTheUiThread)
{
    storeBoards({photographedBoard("Nätdel")});
    await(sync());
    const OtherComputer other(sandbox);
    PictureChecks checks;
    // The other computer's store is empty, so the sync has to fetch both photos, which gives the
    // checks something to record.
    EXPECT_EQ(await(sync()).downloaded, 1);
    EXPECT_TRUE(checks.allOffTheUiThread());
}

TEST_F(PcbSync, ListsEveryKindOfConflictAndChangesNothing)
{
    const PcbBoard both = synced("Båda");
    const PcbBoard vanishing = synced("Flyktig");
    const PcbBoard lostHere = synced("Borta här");
    const PcbBoard lostThere = synced("Borta där");
    const PcbBoard twin = photographedBoard("Tvilling");
    const QString unfinished = newUuid();
    // The rows stand in the order in which the boards were synced: 0 is both, 1 is vanishing, and
    // the last one, removed below, is lostThere.
    changeOnServer(Json::object(), 0);
    changeOnServer(Json::object(), 1);
    serverBoards().rows.removeLast();
    // The twin is on both sides without ever having been synced; the unfinished one is only on the
    // server, still marked as pending.
    for (const QString& id : {twin.id(), unfinished}) {
        serverBoards().add(Json::object({{"project_id", pcbProject}, {"boardId", id}, {"revision", 1},
            {"board", Json::object({{"id", id}, {"syncPending", true}})}}));
    }
    // The row stays in the server's table, so the sync learns that the board is gone only when it
    // asks for it.
    workshop.refuse(u"GET /api/projects/12/pcb/boards/"_s + vanishing.id(), 404);
    const QList<PcbBoard> local{withPoint(both, "TP1"), vanishing, lostThere, twin};
    storeBoards(local);
    workshop.forgetRequests();

    // Conflicts of local boards come first, in their stored order, followed by those of boards
    // that this computer doesn't have.
    EXPECT_EQ(await(sync()).messages,
        QStringList({
            "Båda: både servern och denna dator har ändringar.",
            "Flyktig: kretskortet försvann från servern under synk.",
            "Borta där: fanns tidigare på servern, saknas nu. Ingen återskapning.",
            "Tvilling: samma ID finns redan på servern. Ingen överskrivning.",
            lostHere.id() + ": lokalt kort saknas men fanns tidigare. Återställs inte automatiskt.",
            unfinished + ": ofärdig uppladdning på servern.",
        }));
    EXPECT_EQ(storedBoards(), local);
    EXPECT_EQ(workshop.count(putBoard), 0);
}

TEST_F(PcbSync, FinishesAnInterruptedUpload)
{
    storeBoards({photographedBoard("Nätdel")});
    // The first photo gets a usable ID and the second one that looks like a path, which stops the
    // sync. The next run sends only the second photo again: 2 + 1 = 3 posts.
    workshop.once(postAsset, Json::object({{"assetId", newUuid()}}));
    workshop.once(postAsset, Json::object({{"assetId", "../x"}}));
    EXPECT_EQ(errorOf(sync()).message(), "Servern gav ett ogiltigt bild-ID.");
    EXPECT_EQ(await(sync()).uploaded, 1);
    EXPECT_EQ(workshop.count(postAsset), 3);
    EXPECT_FALSE(serverBoards().rows.at(0)["board"].has("syncPending"));
}

TEST_F(PcbSync, SendsNothingFromAStoreThatIsNotInOrder)
{
    const PcbBoard board = photographedBoard("Nätdel");
    const auto failureWith = [&](const QList<PcbBoard>& boards) {
        storeBoards(boards);
        return errorOf(sync()).message();
    };
    const auto changed = [&](const char* key, const Json& value) { return PcbBoard(board.json().with(key, value)); };
    EXPECT_TRUE(failureWith({board, board}).startsWith(u"Lokala kretskort har saknade/dubbla ID."));
    EXPECT_TRUE(failureWith({changed("id", "ABCDEF00" + board.id().mid(8))}).startsWith(u"Lokala kretskort har"));
    EXPECT_EQ(failureWith({changed("back", 5)}), "Ogiltig fotosökväg.");
    EXPECT_EQ(failureWith({changed("backHistory", Json::array({"x"}))}), "Ogiltig bildhistorik.");
    EXPECT_TRUE(failureWith({changed("back", sandbox.path("borta.jpg"))}).startsWith(u"Foto saknas."));
    writeFile(
        joinPath(PcbRepository(pcbProject).dir(), "pcb_sync_state.json"), R"({"schemaVersion": 2, "boards": {}})");
    EXPECT_TRUE(failureWith({board}).startsWith(u"Okänt format på PCB-synkstatus."));
    // The state file with the unknown version is still in place, so this message also shows that
    // the server's version is checked before the local state.
    workshop.on("GET /api/projects/12/pcb/status", R"({"enabled": true, "schemaVersion": 2})"_json);
    EXPECT_TRUE(failureWith({board}).startsWith(u"Serverns PCB-API har en annan version."));
    EXPECT_EQ(workshop.count(putBoard), 0);
}

TEST_F(PcbSync, StoresNothingOfAMalformedServerBoard)
{
    const PcbBoard board = synced("Nätdel");
    const Json good = serverBoards().rows.at(0)["board"];
    // Photo answers are empty from here on, so the first three cases, which expect messages of
    // their own, must be refused before an empty picture is met.
    workshop.on(getAsset, ServerAnswer::bytes({}));
    const std::pair<Json, QString> cases[] = {
        {good.with("id", newUuid()), "Kretskortets server-ID stämmer inte."},
        {good.with("frontAssetId", "../../boards"), "Ogiltigt bild-ID från servern."},
        {good.with("syncPending", true), "Kortet " + board.id() + " har en ofärdig bilduppladdning på servern."},
        {good, "Tom bild från servern."},
    };
    for (const auto& [wire, message] : cases) {
        serverBoards().rows[0].set("board", wire).set("revision", 9);
        EXPECT_EQ(errorOf(sync()).message(), message);
        EXPECT_EQ(storedBoards(), QList{board});
    }
    const QByteArray photo = samplePng({320, 240});
    // The second answer ends with the connection, so the picture's own bytes must show that the
    // last 40 are missing.
    const std::pair<ServerAnswer, QString> pictures[] = {
        {ServerAnswer::bytes("<!doctype html><title>Logga in</title>", "text/html"), "Svaret är ingen bild."},
        {ServerAnswer::untilClosed(photo.chopped(40)), "Bilden kom inte fram hel: dess slut saknas."},
    };
    for (const auto& [answer, message] : pictures) {
        workshop.on(getAsset, answer);
        EXPECT_EQ(errorOf(sync()).message(), message);
        EXPECT_EQ(storedBoards(), QList{board});
    }
}

TEST_F(PcbSync, YieldsToASaveAndRefusesASecondSync)
{
    const PcbBoard board = synced("Nätdel");
    changeOnServer(R"({"name": "Slutsteg"})"_json);
    // The sync is held while it waits for the server's board, so the save below falls between its
    // reading of the local boards and its writing.
    workshop.hold(getBoard);
    auto running = sync();
    workshop.waitFor(getBoard);
    EXPECT_EQ(errorOf(sync()).message(), "En synkronisering av detta projekt pågår redan.");
    storeBoards({withPoint(board, "TP1")});
    workshop.release();
    EXPECT_TRUE(errorOf(std::move(running)).message().startsWith(u"Lokala kretskort ändrades medan synken pågick."));
    EXPECT_EQ(storedBoards(), QList{withPoint(board, "TP1")});
}

TEST(PcbSyncCrash, KilledAtAnyStepOfADownloadTheStoreIsWhole)
{
    // The lambda captures nothing and finds the test's server through the address stored in the
    // sandbox's preferences.
    CrashTest crash([] { await(PcbSyncService(ApiService(*Preferences::get().getString("url")), pcbProject).sync()); });
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        SampleWorkshop workshop(SampleWorkshop::Content::Empty);
        const PcbSyncService service(ApiService(workshop.signIn()), pcbProject);
        sandbox.preferences.set("url", workshop.url());
        storeBoards({PcbBoard::create(newUuid(), "Gammal", nowLocal())});
        await(service.sync());
        Json& row = workshop.table("pcb_boards").rows[0];
        // The local board has no photo, so a new name together with a front picture makes the
        // download store both an image file and a changed board.
        row.set("board", row["board"].with("name", "Ny").with("frontAssetId", newUuid())).set("revision", 9);
        workshop.on(getAsset, ServerAnswer::bytes(samplePng()));

        crash.run(sandbox);
        ASSERT_EQ(storedBoards().size(), 1);
        EXPECT_TRUE(storedBoards().at(0).name() == u"Ny" || !crash.finished());
        // A download cut halfway must not be taken for a local change, which would make the next
        // sync report a conflict.
        EXPECT_EQ(await(service.sync()).conflicts, 0);
        EXPECT_EQ(readFile(storedBoards().at(0).photo(PcbSide::Front).value()), samplePng());
        EXPECT_EQ(await(service.sync()).unchanged, 1);
    }
}

TEST(PcbSyncCrash, KilledAtAnyStepOfAnUploadTheNextSyncFinishesIt)
{
    CrashTest crash([] { await(PcbSyncService(ApiService(*Preferences::get().getString("url")), pcbProject).sync()); });
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        SampleWorkshop workshop(SampleWorkshop::Content::Empty);
        const PcbSyncService service(ApiService(workshop.signIn()), pcbProject);
        sandbox.preferences.set("url", workshop.url());
        const PcbBoard board = photographedBoard("Nätdel");
        storeBoards({board});

        crash.run(sandbox);
        // Wherever the upload stopped, the next sync must take up the same row: a pending board
        // left by this computer's own run is finished, not listed as a conflict like the twin
        // above.
        const PcbSyncReport report = await(service.sync());
        EXPECT_EQ(report.conflicts, 0) << report.messages.join(u' ').toStdString();
        EXPECT_EQ(await(service.sync()).unchanged, 1);
        ASSERT_EQ(workshop.table("pcb_boards").rows.size(), 1);
        EXPECT_EQ(workshop.table("pcb_boards").rows.at(0)["board"]["name"], "Nätdel");
        // The asset IDs are added to what is sent, not to the stored board, so the local copy must
        // come out unchanged.
        EXPECT_EQ(storedBoards(), QList{board});
    }
}

} // namespace dizur
