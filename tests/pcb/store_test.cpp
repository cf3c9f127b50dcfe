/*
 * Tests how a project's boards are kept in a JSON file and how their photos are copied into the
 * store. Boards are written to disk past the list under test, as another program would do it, then
 * loaded, changed and saved through PcbBoardList. A put changes only the list in memory; save is
 * what reaches the disk.
 */
#include "services/pcb/pcb_board_list.h"
#include "stored_boards.h"
#include "support/crash_test.h"

namespace dizur {

TEST(PcbStore, WritesIndentedJsonThatKeepsUnknownKeysAndBacksUpTheLastVersion)
{
    Sandbox sandbox;
    // The keys are out of alphabetical order and 5.0 is a whole number written as a decimal, so
    // the comparison of bytes below fails if loading and saving sorts keys or shortens numbers.
    const Json foreign = R"({"zeta": 5.0, "id": "x", "points": [], "alfa": {}})"_json;
    storeBoards({PcbBoard(foreign)});
    PcbBoardList list(pcbProject);
    await(list.load());
    const PcbBoard board = PcbBoard::create(newUuid(), "Nätdel", nowLocal());
    // Two saves are needed: the first stores the board without a point, the second leaves that
    // version in .bak and stores the one with TP1.
    for (const PcbBoard& version : {board, withPoint(board, "TP1")}) {
        list.put(version);
        await(list.save());
    }

    const QString path = list.repository().boardsPath();
    EXPECT_EQ(readFile(path), Json::array({foreign, withPoint(board, "TP1")}).toUtf8(2));
    EXPECT_EQ(readFile(path + ".bak"), Json::array({foreign, board}).toUtf8(2));
    EXPECT_EQ(board.json().keys().join(u' '),
        "id name front back frontW frontH frontHistory backHistory backW backH createdAt points alignment "
        "manualCalibration mirrorBack measurements");
}

TEST(PcbStore, NeverReplacesAFileThatItCouldNotRead)
{
    Sandbox sandbox;
    PcbBoardList list(pcbProject);
    writeFile(list.repository().boardsPath(), "{}");
    EXPECT_EQ(errorOf(list.load()).message(), "Ogiltig kretskortskarta");
    // The failed load doesn't stop a put, but save has to fail with the same error and leave the
    // file's two bytes alone.
    list.put(photographedBoard("Ny"));
    EXPECT_EQ(errorOf(list.save()).message(), "Ogiltig kretskortskarta");
    EXPECT_EQ(readFile(list.repository().boardsPath()), "{}");

    // Once the file can be read again, the board put earlier is still in the list, so the save
    // writes it together with the one from disk: 1 + 1 = 2.
    storeBoards({photographedBoard("Lagad")});
    await(list.load());
    await(list.save());
    EXPECT_EQ(storedBoards().size(), 2);
}

TEST(PcbStore, KeepsWhatAnotherWriterStoredAndRefusesAClash)
{
    Sandbox sandbox;
    const PcbBoard a = photographedBoard("A");
    const PcbBoard b = photographedBoard("B");
    const PcbBoard fetched = photographedBoard("C");
    storeBoards({a, b});
    PcbBoardList list(pcbProject);
    await(list.load());

    storeBoards({a, withPoint(b, "theirs"), fetched});
    list.put(withPoint(a, "ours"));
    await(list.save());
    EXPECT_EQ(storedBoards(), (QList{withPoint(a, "ours"), withPoint(b, "theirs"), fetched}));
    EXPECT_EQ(list.boards(), storedBoards());

    const QList<PcbBoard> theirs{withPoint(a, "theirs"), b, fetched};
    storeBoards(theirs);
    list.put(withPoint(a, "ours again"));
    // The load isn't awaited until the save has failed: a load under way must not make the list
    // take the stored A as its starting point and so hide the clash.
    auto load = list.load();
    EXPECT_TRUE(errorOf(list.save()).message().startsWith(u"A har ändrats"));
    await(std::move(load));
    EXPECT_EQ(storedBoards(), theirs);
}

TEST(PcbStore, AnEditDuringASaveIsKeptForTheNext)
{
    Sandbox sandbox;
    PcbBoardList list(pcbProject);
    await(list.load());
    const PcbBoard board = photographedBoard("A");
    list.put(board);
    auto first = list.save();
    list.put(withPoint(board, "TP1"));
    await(std::move(first));
    // A load between the two saves must not replace the waiting edit with the stored board, which
    // has no point yet.
    await(list.load());
    await(list.save());
    EXPECT_EQ(storedBoards().at(0).pointCount(), 1);
}

TEST(PcbStore, CopiesOnlyPicturesAndNeverOverAnother)
{
    Sandbox sandbox;
    const PcbRepository store(pcbProject);
    const auto copy = [&](const QString& source) { return store.copyPhoto(source, "board", PcbSide::Back); };
    EXPECT_TRUE(errorOf(copy(sandbox.path("saknas.jpg"))).message().startsWith(u"Bilden saknas"));
    EXPECT_EQ(errorOf(copy(sandbox.makeFile("text.jpg", "ingen bild"))).kind(), Error::Kind::Format);
    EXPECT_FALSE(folderExists(store.photoFolder("board")));

    const Timestamp time = nowLocal();
    const std::pair<QString, QString> cases[] = {{"IMG_1.PNG", ".png"}, {"scan.bmp", ".jpg"}, {"utan", ".jpg"}};
    for (const auto& [name, ending] : cases) {
        // Setting the same time each round makes the two .jpg copies want the same name, so three
        // files at the end show that the later one got another.
        sandbox.clock.set(time);
        const PhotoCopy photo = await(copy(sandbox.makeFile(name, samplePng({640, 480}))));
        EXPECT_TRUE(pattern(u"^back_\\d{16}\\"_s + ending + u'$').match(baseName(photo.path)).hasMatch()) << photo.path;
        EXPECT_EQ(photo.size, QSize(640, 480));
        EXPECT_EQ(readFile(photo.path), samplePng({640, 480}));
    }
    EXPECT_EQ(listFolder(store.photoFolder("board")).size(), 3);
}

TEST(PcbStore, ACutPhotoOrOneLargerThanACamerasIsRefusedAndNothingIsCopied)
{
    Sandbox sandbox;
    const PcbRepository store(pcbProject);
    const auto copy = [&](const QByteArray& content) {
        return store.copyPhoto(sandbox.makeFile("kort.jpg", content), "board", PcbSide::Front);
    };
    const QByteArray photo = sampleJpeg({1600, 1200});
    for (const int percent : {10, 50, 90, 99}) {
        EXPECT_EQ(errorOf(copy(photo.first(photo.size() * percent / 100))).message(),
            u"Bilden kom inte fram hel: dess slut saknas."_s)
            << percent;
    }
    EXPECT_EQ(errorOf(copy(blankPng({22000, 22000}))).message(),
        u"Bilden är 22000 × 22000 bildpunkter, större än ett foto från en kamera."_s);
    EXPECT_FALSE(folderExists(store.photoFolder("board")));
    EXPECT_EQ(await(copy(photo)).size, QSize(1600, 1200));
}

TEST(PcbStore, KilledAtAnyStepOfASaveTheOldOrTheNewFileIsWhole)
{
    CrashTest crash([] {
        PcbBoardList list(pcbProject);
        await(list.load());
        list.put(withPoint(list.boards().at(0), "TP1"));
        await(list.save());
    });
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        const PcbBoard old = photographedBoard("A");
        storeBoards({old});
        crash.run(sandbox);
        const QList<PcbBoard> now = storedBoards();
        // The new board is accepted after every step, the old one only if the run was cut short; a
        // finished save must have stored TP1.
        EXPECT_TRUE(now == QList{withPoint(old, "TP1")} || (now == QList{old} && !crash.finished()));
    }
}

} // namespace dizur
