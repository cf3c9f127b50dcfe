/*
 * Exercises the store that keeps each diagnostic session in a JSON file of its own, together with
 * the links from measuring steps to board measurements. The tests put files in place directly and
 * then go through the store, so they can set up states that saving would refuse. A save names the
 * copy that was read earlier, and it goes through only while that copy is still the stored one.
 * The crash test repeats such a save and kills it at one step after another.
 */
#include "core/lists.h"
#include "stored_sessions.h"
#include "support/crash_test.h"

#include <QFile>

namespace dizur {

class SessionStore : public testing::Test {
protected:
    Sandbox sandbox;
    DiagnosticStore store{pcbProject};
};

TEST_F(SessionStore, ListsOnlySessionFilesByTitleAndFailsOnADamagedOne)
{
    EXPECT_TRUE(storedSessions().isEmpty());
    EXPECT_TRUE(folderExists(store.folder()));
    for (const char* title : {"åska", "brum", "Zener", ""})
        storeSession(sessionCalled(title));
    const QString id = "abcdefab-0b7e-4c1e-9a43-7f2e6b1d8c01";
    // None of these names is a session's: two have an extra suffix, one is no id and one has a
    // capital letter. Their content is unreadable, so opening any of them would make the listing
    // fail.
    for (const QString& name : QStringList{id + ".json.bak", id + ".json.tmp", "notes.json", "F" + id.mid(1) + ".json"})
        writeFile(joinPath(store.folder(), name), "?");
    // The name is a proper id but belongs to another session than the one inside, so the file is
    // left out.
    writeFile(sessionPath(id), SessionFile::of(1, false, sessionCalled("Annat id")).json().toUtf8());
    // A link is not a session file of this project, even when what it points to reads as one.
    const DiagnosticSession elsewhere = sessionCalled("Länkad");
    const QString outside = sandbox.path("outside.json");
    writeFile(outside, SessionFile::of(1, false, elsewhere).json().toUtf8());
    ASSERT_TRUE(QFile::link(outside, sessionPath(elsewhere.id())));
    // Titles are in plain character order: empty first, capitals before small letters, and "å"
    // after both.
    EXPECT_EQ(mapped(storedSessions(), [](const SessionFile& file) { return file.session().title(); }),
        (QStringList{"", "Zener", "brum", "åska"}));

    // Under a proper session name, damage fails the whole listing instead of being passed over.
    writeFile(sessionPath(id), "[]");
    EXPECT_EQ(errorOf(store.listLocal()).message(), "Ogiltig lokal felsökningssession.");
    writeFile(sessionPath(id), R"({"revision": 1.5, "dirty": true, "session": {}})");
    EXPECT_EQ(errorOf(store.listLocal()).message(), "Okänt format på lokal felsökningssession.");
}

TEST_F(SessionStore, SavesOnlyOverTheCopyThatWasRead)
{
    const DiagnosticSession first = sessionCalled("Brum");
    const DiagnosticSession second = with(first, "title", "Brus");
    const QString stale = "Sessionen ändrades medan du redigerade. Inga uppgifter skrevs över.";
    EXPECT_EQ(errorOf(store.saveLocal(with(first, "id", "../x"), {})).message(), "Ogiltigt sessions-ID.");
    EXPECT_EQ(errorOf(store.saveLocal(second, first)).message(), stale);

    storeSession(first, 7, false);
    EXPECT_EQ(
        errorOf(store.saveLocal(second, {})).message(), "Sessionen finns redan på datorn. Ladda om innan du sparar.");
    // The copies are compared with the order of their members, so the same session with sorted
    // keys counts as another copy.
    EXPECT_EQ(errorOf(store.saveLocal(second, DiagnosticSession(first.json().sorted()))).message(), stale);
    await(store.saveLocal(second, first));
    EXPECT_EQ(errorOf(store.saveLocal(with(first, "title", "Sent"), first)).message(), stale);
    // A save keeps revision 7 and sets the dirty flag, and the replaced session remains in the
    // backup.
    EXPECT_EQ(readFile(sessionPath(first.id())), SessionFile::of(7, true, second).json().toUtf8(2));
    EXPECT_EQ(Json::parse(readFile(sessionPath(first.id()) + ".bak"))["session"], first.json());
}

TEST_F(SessionStore, OffersTheMeasurementsOfBoardsWithProperIds)
{
    EXPECT_TRUE(await(store.pcbMeasurementChoices()).isEmpty());
    const auto storeJson = [](const Json& json) { writeFile(PcbRepository(pcbProject).boardsPath(), json.toUtf8()); };
    const Json reading = R"({"a": "p", "b": "quick:t", "value": "4,7", "unit": "kΩ"})"_json.with("id", newUuid());
    const Json board =
        Json::object({{"id", newUuid()}, {"measurements", Json::array({3, reading.with("id", "x"), reading})}});
    // Entries that are no objects or lack a proper id are skipped without an error, leaving one
    // board with one reading. The reading has no kind, so its place in the label is empty.
    storeJson(Json::array({"skräp", board.with("id", "gammalt"), board}));
    const PcbLink link = PcbLink::to(board["id"].text(), "p", "quick:t", reading["id"].text());
    EXPECT_EQ(await(store.pcbMeasurementChoices()),
        (QList<PcbMeasurementChoice>{{link, "Kretskort", "4,7 kΩ ·  · Kretskort"}}));

    storeJson(Json::array({board.with("measurements", 1)}));
    EXPECT_EQ(errorOf(store.pcbMeasurementChoices()).kind(), Error::Kind::Type);
    storeJson(board);
    EXPECT_EQ(errorOf(store.pcbMeasurementChoices()).message(), "Ogiltigt PCB-register.");
}

TEST(SessionCrash, ASaveThatIsKilledAtAnyStepLeavesTheOldOrTheNewSession)
{
    // The session is read back from the disk, because the save needs the stored copy as its second
    // argument.
    CrashTest crash([] {
        const DiagnosticSession old = storedSessions().at(0).session();
        await(DiagnosticStore(pcbProject).saveLocal(with(old, "title", "Ny"), old));
    });
    QStringList states;
    while (crash.hasStepsLeft()) {
        Sandbox sandbox;
        storeSession(sessionCalled("Gammal"), 3, false);
        crash.run(sandbox);
        const QList<SessionFile> files = storedSessions();
        ASSERT_EQ(files.size(), 1);
        states.append(files[0].session().title() + (files[0].isDirty() ? " ändrad" : " ren"));
    }
    // Duplicates are dropped after their first occurrence, so both outcomes must have occurred,
    // the old one first, and no third.
    states.removeDuplicates();
    EXPECT_EQ(states, (QStringList{"Gammal ren", "Ny ändrad"}));
}

TEST(MeasuringStepLinks, TheLegacyLinkComesFirstAndPointsFollowThePreferredBoard)
{
    MeasuringStep step(R"({"pcbTarget": {"boardId": "1", "pointAId": "t"},
        "pcbRef": {"boardId": "1", "pointAId": "a", "pointBId": "b", "measurementId": "m"},
        "pcbRefs": [7, {"boardId": "2"}, {"boardId": "2", "pointAId": "c", "measurementId": "m"},
                    {"boardId": "1", "measurementId": "m"}]})"_json);
    // The entries 7 and the one without a measurement are no links, and the second "1|m" is a
    // duplicate.
    EXPECT_EQ(mapped(step.links(), &PcbLink::key), (QStringList{"1|m", "2|m"}));
    EXPECT_EQ(step.points("2")->pointIds, QSet<QString>{"c"});
    // An unknown board falls back on board 1, whose points come from both the target and the old
    // link.
    EXPECT_EQ(step.points("okänt")->pointIds, (QSet<QString>{"t", "a", "b"}));

    // A link is identified by board and measurement, so "2|m" with other points is still a
    // duplicate. Writing the list also removes the old single member.
    step.setLinks(step.links() << PcbLink::to("2", "c", "d", "m") << PcbLink::to("2", "c", "d", "n"));
    EXPECT_EQ(step.json().keys(), (QStringList{"pcbTarget", "pcbRefs"}));
    EXPECT_EQ(mapped(records<PcbLink>(step["pcbRefs"].items()), &PcbLink::key), (QStringList{"1|m", "2|m", "2|n"}));
    step.setLinks({});
    EXPECT_FALSE(step.json().has("pcbRefs"));
}

} // namespace dizur
