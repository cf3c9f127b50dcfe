/*
 * Drives the workspace screen against a sample server and checks when it syncs by itself, what it
 * says and what it leaves alone. Time is moved by the sandbox clock, and syncs are counted by the
 * status requests that the server receives, so a sync that comes too early is told from one that
 * comes on time. The server's content is changed either through a second data folder that syncs
 * with the same ApiService or directly in its table.
 */
#include "services/api/server_reachability.h"
#include "services/pcb/pcb_sync_service.h"
#include "widgets/kit/picture.h"
#include "workspace_fixture.h"

namespace dizur {

namespace {

const QString status = u"GET /api/projects/12/pcb/status"_s;

struct PcbSyncScreen : PcbScreen {
    void syncElsewhere(const std::function<QList<PcbBoard>(QList<PcbBoard>)>& change)
    {
        // While this lives, the stored boards are the other computer's. The first sync brings its
        // copy up to date, so the change builds on the server's version and the second sync
        // uploads it without a conflict.
        const OtherComputer other(sandbox);
        await(PcbSyncService(api, pcbProject).sync());
        storeBoards(change(storedBoards()));
        await(PcbSyncService(api, pcbProject).sync());
    }

    /// The syncs that start within that time.
    qsizetype syncsIn(std::chrono::milliseconds span)
    {
        // Work already begun is finished first, so that its request isn't counted as one of this
        // span's.
        settle();
        const qsizetype before = workshop.count(status);
        sandbox.clock.advance(span);
        settle();
        return workshop.count(status) - before;
    }

    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    ApiService api{workshop.signIn()};
};

} // namespace

TEST_F(PcbSyncScreen, TourOfAConflictThatIsListedAndChangesNeitherCopy)
{
    storeBoards({photographedBoard("Nätdel")});
    showWorkspace(api);
    EXPECT_EQ(syncsIn(3s), 1);
    see(containing("1 skickade, 0 hämtade."));
    syncElsewhere([](auto boards) { return QList{withPoint(boards.at(0), "där")}; });

    click("Nätdel");
    click("Fler verktyg");
    click("Punktläge");
    clickPhoto({0.4, 0.4});
    click("Spara punkt");
    // Both copies have now changed since the last common version. They are kept here to show that
    // neither the automatic nor the manual sync touches them.
    const PcbBoard here = stored();
    const JsonList there = workshop.table("pcb_boards").rows;
    EXPECT_EQ(syncsIn(5s), 1);
    see("Automatisk PCB-synk på. 1 konflikt(er) behöver kontrolleras – välj Synkronisera nu. (Inga konflikter skrivs över.)");

    click("Alla kretskort");
    click("Synkronisera nu");
    click("Starta synkronisering");
    see(containing("• Nätdel: både servern och denna dator har ändringar."));
    snap("pcb-sync-result");
    EXPECT_EQ(stored(), here);
    EXPECT_EQ(workshop.table("pcb_boards").rows, there);
}

TEST_F(PcbSyncScreen, SyncsAfterSavesAndFetchesOnlyOnTheOverview)
{
    storeBoards({photographedBoard("Nätdel")});
    showWorkspace(api);
    EXPECT_EQ(syncsIn(2999ms), 0);
    EXPECT_EQ(syncsIn(1ms), 1);
    click("Nätdel");
    click("Genomlys");
    // Each save starts the wait anew: with saves at 0, 4 and 8 s nothing is sent by 12 s, and the
    // sync comes at 13 s, 5 s after the last save.
    for (int save = 0; save < 3; ++save) {
        click("Spegelvänd undersidans bild");
        EXPECT_EQ(syncsIn(4s), 0);
    }

    // Saves during a sync lead to one more.
    workshop.hold(status);
    sandbox.clock.advance(1s);
    see("Synkroniserar...");
    click("Spegelvänd undersidans bild");
    // The one task left is the held sync, so the save has reached the disk while the sync is still
    // open.
    waitUntil([] { return storedBoards().at(0).mirrorBack() && Surface::runningTasks() == 1; });
    workshop.release();
    EXPECT_EQ(syncsIn(5s), 1);
    EXPECT_EQ(syncsIn(30s), 0);

    syncElsewhere([](auto boards) { return QList{PcbBoard(boards.at(0).json().with("name", "Slutsteg"))}; });
    // While a board is open, a sync only notes that the server has a change; the fetch comes with
    // the next sync, started by going back to the overview.
    EXPECT_EQ(syncsIn(70s), 1);
    see(containing("Uppladdat. 1 serverändring(ar) hämtas"));
    click("Alla kretskort");
    EXPECT_EQ(syncsIn(1s), 1);
    see("Slutsteg");

    showView({});
    EXPECT_EQ(syncsIn(10min), 0);
}

TEST_F(PcbSyncScreen, AServerThatStopsAnsweringPausesTheSyncAndLeavesTheBoardsAtHand)
{
    storeBoards({photographedBoard("Nätdel")});
    workshop.hold(status);
    showWorkspace(api);
    sandbox.clock.advance(3s);
    see("Synkroniserar...");
    EXPECT_FALSE(isEnabled("Lägg till kretskort"));
    sandbox.clock.advance(30s);
    see(containing("Synk pausad"));
    EXPECT_TRUE(isEnabled("Lägg till kretskort"));
    workshop.release();
}

TEST_F(PcbSyncScreen, APausedSyncGoesOnOnceTheShellFindsTheServerBack)
{
    storeBoards({photographedBoard("Nätdel")});
    workshop.stop();
    showWorkspace(api);
    sandbox.clock.advance(3s);
    see("Automatisk PCB-synk på. Synk pausad (offline eller anslutningsfel). Dina ändringar är sparade lokalt; Dizur "
        "försöker igen.");

    workshop.start();
    watchServer(api.baseUrl()); // what the shell does, up to its announcement of the return
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
    // No clock time passes, so it is the announced return and not a timer that starts this sync.
    EXPECT_EQ(syncsIn(0s), 1);
    see(containing("Automatisk PCB-synk på. Synkad"));
    EXPECT_FALSE(shows(containing("Synk pausad")));
    watchServer({});
}

TEST_F(PcbSyncScreen, APauseForARefusedCertificateSaysSo)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "The tests' certificates are made with OpenSSL's own tool, which the Windows tests lack.";
#endif
    // Signing in needs a certificate that is accepted, so the server changes to the self-signed
    // one only afterwards, when the service already has its session.
    workshop.serveTls(TestCertificate::Trusted);
    const ApiService https(workshop.signIn());
    workshop.stop();
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    storeBoards({photographedBoard("Nätdel")});
    showWorkspace(https);
    syncsIn(3s);
    see("Automatisk PCB-synk på. Synk pausad: Den här datorn litar inte på certifikatet från servern 127.0.0.1. "
        "Installera verkstadens eget certifikat på datorn. Dina ändringar är sparade lokalt; Dizur försöker igen.");
    EXPECT_FALSE(shows(containing("offline eller anslutningsfel")));
}

TEST_F(PcbSyncScreen, TourOfAFailedSyncThatSaysWhyAndShowsWhatItHadFetched)
{
    // The photos are made inside the callback, while the other computer's folder is in force, so
    // this computer has none of them and must fetch them.
    syncElsewhere([](auto) { return QList{photographedBoard("Första"), photographedBoard("Andra")}; });
    const QString second = workshop.table("pcb_boards").rows.at(1)["boardId"].text();
    workshop.refuse(u"GET /api/projects/12/pcb/boards/"_s + second, 500, "Trasigt");
    showWorkspace(api);
    syncsIn(3s);
    // The server answered: its reason is given, not a connection to wait for.
    see("Automatisk PCB-synk på. Synk pausad: Trasigt. Dina ändringar är sparade lokalt; Dizur försöker igen.");
    see("Första");
    snap("pcb-sync-paused-with-reason");

    click("Synkronisera nu");
    click("Starta synkronisering");
    see("PCB-synk stoppad: Trasigt. Redan överförda kort är kvar.");
}

TEST_F(PcbSyncScreen, TourOfADamagedPhotoThatSaysWhyAndIsShownOnceTheSyncHasFetchedItAgain)
{
    storeBoards({photographedBoard("Nätdel")});
    await(PcbSyncService(api, pcbProject).sync());
    // From here on the screen works in the second folder, where the photos were fetched and not
    // made, so the server holds what is needed to replace a damaged one.
    const OtherComputer other(sandbox);
    await(PcbSyncService(api, pcbProject).sync());
    const QString front = *storedBoards().at(0).photo(PcbSide::Front);
    writeFile(front, "<html>Bildlagret startar om</html>");
    Json& row = workshop.table("pcb_boards").rows[0];
    // The raised revision gives the sync a reason to fetch the board again, and with it the
    // damaged photo.
    row.set("board", Json(row["board"]).with("name", "Slutsteg")).set("revision", row["revision"].asInt() + 1);
    retryFailedPicturesOn([] { return serverReturns(); });
    const auto forget = qScopeGuard([] { retryFailedPicturesOn({}); });

    workshop.stop();
    showWorkspace(api);
    sandbox.clock.advance(3s);
    see(containing("Synk pausad"));
    click("Nätdel");
    see("Kunde inte öppna bilden. Bilden kunde inte läsas.");
    snap("pcb-photo-unreadable");

    // With the board open the sync leaves the server's change for the overview, and the photo stays as it was.
    workshop.start();
    watchServer(api.baseUrl());
    shellFindsServerBack();
    EXPECT_EQ(syncsIn(0s), 1);
    see(containing("1 serverändring(ar) hämtas när du öppnar Alla kretskort"));
    see("Kunde inte öppna bilden. Bilden kunde inte läsas.");

    click("Alla kretskort");
    EXPECT_EQ(syncsIn(1s), 1);
    click("Slutsteg");
    settle();
    EXPECT_EQ(readFile(front), samplePicture(0));
    EXPECT_TRUE(canvas()->hasPhoto());
    EXPECT_FALSE(shows(containing("Kunde inte öppna")));
    watchServer({});
}

} // namespace dizur
