#include "driver/ui_test.h"
#include "sample/sample_stock.h"
#include "screens/offline/offline_inventory_gate.h"
#include "screens/offline/offline_storage_screen.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "services/offline/stock_outbox.h"
#include "support/test_certificates.h"
#include "widgets/kit/kit.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace dizur {
namespace {

const QString withdrawButton = "Registrera uttag offline";
const QString syncButton = "Försök synkronisera lagerändringar";

/// Keeps the next reading of the free space waiting on its worker until release(), and then fails it.
class HeldDiskSpace : public DiskSpace {
public:
    // Wakes a reading that is still held, so that a test that stops early does not leave its
    // worker waiting.
    ~HeldDiskSpace() override { release(); }

    std::optional<qint64> freeBytes(const QString&) const override
    {
        std::unique_lock lock(m_mutex);
        // The request to hold is used up by the reading that takes it; other readings report 100
        // GiB at once. The 100 is widened before the shift, which would overflow an int.
        if (!std::exchange(m_holdNext, false))
            return qint64(100) << 30;
        // Set before the wait, so that isHolding() turns true once the worker is here. The wait
        // gives up the mutex, which lets isHolding() and release() take it meanwhile.
        m_holding = true;
        m_changed.wait(lock, [this] { return !m_holding; });
        throw Error::fileSystem(u"Disken svarar inte."_s, u"usb"_s);
    }

    void holdNext()
    {
        const std::scoped_lock lock(m_mutex);
        m_holdNext = true;
    }
    bool isHolding() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_holding;
    }
    void release()
    {
        const std::scoped_lock lock(m_mutex);
        m_holding = false;
        m_changed.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable bool m_holdNext = false;
    mutable bool m_holding = false;
    // Declared last: the mutex and the flags exist before this object is put in force, and outlive
    // that when it is destroyed.
    Replacement m_inForce{*this};
};

/// Keeps the next `count` readings of the offline copy waiting on their workers, each until release(); the first of
/// them to be released may fail. A reading asks for Dizur's folder twice: first for the preferences, under a lock that
/// the UI thread needs too, and then for the copy's own folder, where it is held.
class HeldFolders : public Folders {
public:
    explicit HeldFolders(const Folders& real) : m_real(real) {}
    ~HeldFolders() override
    {
        // Raising the released count to the arrived count lets go of each reading still held,
        // whatever its ticket.
        const std::scoped_lock lock(m_mutex);
        m_released = m_arrived;
        m_changed.notify_all();
    }

    QString applicationSupport() const override
    {
        // Counted per thread, and only while something is left to hold, because the conditions
        // before ++asked are tested first. The odd request passes and the even one is held, so the
        // lock taken around the first is not kept while waiting.
        thread_local int asked = 0;
        std::unique_lock lock(m_mutex);
        if (m_toHold > 0 && QThread::currentThread() != qApp->thread() && ++asked % 2 == 0) {
            --m_toHold;
            // Tickets run from 0 in order of arrival, and ticket n goes on once more than n have
            // been released. After holdNext(2), the first release frees ticket 0 and the second
            // ticket 1.
            const int ticket = m_arrived++;
            m_changed.wait(lock, [&] { return m_released > ticket; });
            if (ticket == m_failing)
                throw Error::fileSystem(u"Disken svarar inte."_s, u"usb"_s);
        }
        return m_real.applicationSupport();
    }
    QString desktop() const override { return m_real.desktop(); }
    QString documents() const override { return m_real.documents(); }
    QString temporary() const override { return m_real.temporary(); }

    void holdNext(int count)
    {
        // Sets the number left to hold; it does not add to an earlier one.
        const std::scoped_lock lock(m_mutex);
        m_toHold = count;
    }
    int holding() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_arrived - m_released;
    }
    /// Lets the one held longest go on, with a failure when `failing`.
    void release(bool failing)
    {
        const std::scoped_lock lock(m_mutex);
        // Must come before the increment: the count of those released is also the ticket of the
        // one held longest.
        if (failing)
            m_failing = m_released;
        ++m_released;
        m_changed.notify_all();
    }

private:
    const Folders& m_real;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_toHold = 0;
    mutable int m_arrived = 0;
    int m_released = 0;
    // No ticket is -1, so nothing fails until release(true) names one.
    int m_failing = -1;
    Replacement m_inForce{*this};
};

class OfflineScreens : public UiTest {
protected:
    void download()
    {
        // The copy is switched on before it is prepared. The temporary ApiService lives to the end
        // of the statement, and so through the whole await.
        cache.setEnabled(true);
        await(cache.prepare(ApiService(settings), allStockSections()));
    }

    void openGate(const QString& section)
    {
        // The text stands in for the online stock page, so seeing "Lagret online" means that the
        // gate let the user through to the server's stock.
        show<OfflineInventoryGate>(settings, section, [] { return text(u"Lagret online"_s); });
    }

    /// Shows only lot 5, of which there are 5.
    void browseOneLot()
    {
        // The count is set before the download, so that the server and the copy both start at 5.
        // One hit in the list also means that a button label such as withdrawButton matches one
        // place.
        workshop.table("lots").update(5, R"({"quantity": 5})"_json);
        download();
        workshop.stop();
        openGate("components");
        type("Sök i lagret", "470 µF");
        see("1 träff");
    }

    void withdraw(const QString& quantity, const QString& project = {})
    {
        // Fills in and submits the form without waiting for an outcome, so the caller must look
        // for the message or the new balance. An empty project means none.
        click(withdrawButton);
        type("Antal att ta ut", quantity);
        type("Projekt-ID (valfritt)", project);
        click("Registrera i offlinekö");
    }

    void seeMessage(const QString& part)
    {
        see(containing(part));
        // Lets the message run out its time, so that it is not in the way of what the next step
        // looks for.
        sandbox.clock.advance(8s);
    }

    // The order matters: signing in needs the workshop, and the cache is built from the settings
    // that signing in returns.
    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();
    OfflineInventoryCache cache{settings};
};

TEST_F(OfflineScreens, TheGateAsksOnlyWhenOpenedOrRetried)
{
    workshop.stop();
    openGate("tools");
    see(containing("Lageroffline är avstängt på denna dator."));
    cache.setEnabled(true);
    // The gate is opened anew to notice that the copy has been switched on. It now gets past the
    // first notice and finds that nothing has been downloaded.
    openGate("tools");
    see(containing("Ingen sparad lagerkopia hittades."));
    workshop.start();
    click("Försök online igen");
    see("Lagret online");

    workshop.forgetRequests();
    settings.mode = StorageMode::Local;
    openGate("tools");
    see("Lagret online");
    // Waits for background work to finish, so that a late request would still be counted. A local
    // profile must reach the stock without asking the server anything.
    settle();
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(OfflineScreens, ASyncThatMeetsARefusedCertificateSaysSoAndKeepsTheQueue)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "The tests' certificates are made with OpenSSL's own tool, which the Windows tests lack.";
#endif
    workshop.serveTls(TestCertificate::Trusted);
    // The fixture signed in before TLS was turned on, so the settings, and the cache built from
    // them, are made again.
    settings = workshop.signIn();
    cache = OfflineInventoryCache{settings};
    browseOneLot();
    withdraw("2");
    seeMessage("Offlineuttaget är säkert köat");
    // The workshop is stopped at this point, by browseOneLot(). The same server comes back with a
    // certificate that the computer does not trust.
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    click(syncButton);
    seeMessage("Synk kunde inte köras: Bad state: Den här datorn litar inte på certifikatet från servern 127.0.0.1. "
               "Installera verkstadens eget certifikat på datorn. Köade uttag finns kvar.");
    // The refused sync must leave the withdrawal in the queue, still shown with its count.
    see("Elektrolytkondensator 470 µF · −2 st");
}

TEST_F(OfflineScreens, AWithdrawalIsPreliminaryUntilTheServerHasBookedIt)
{
    browseOneLot();
    withdraw("2", "4");
    seeMessage("Offlineuttaget är säkert köat");
    // The copy's 5 less the queued 2; the brackets show queued withdrawals and deposits
    // separately.
    see("3\n(preliminärt, −2 / +0)");
    see("Elektrolytkondensator 470 µF · −2 st");
    click(syncButton);
    // A sync without a server books nothing and keeps the entry, which the next sync then sends.
    seeMessage("Synk kunde inte köras: Bad state: Servern är offline. Köade uttag finns kvar.");

    workshop.start();
    click(syncButton);
    see("Kvitterade uttag/påfyllningar: 1. Granskning: 0. Försök senare: 0. Lagerkopia uppdaterad.");
    // Once the sync has gone through, the gate moves on to the online stock by itself.
    see("Lagret online");
    EXPECT_EQ(sample::lot(workshop, 5)["quantity"], 3);
    EXPECT_EQ(workshop.table("transactions").rows.last()["project_id"], 4);
}

TEST_F(OfflineScreens, AWithdrawalThatTheServerDoesNotAcknowledgeIsToldWithItsReason)
{
    browseOneLot();
    withdraw("2");
    seeMessage("Offlineuttaget är säkert köat");
    workshop.start();
    // A 500 puts the withdrawal under "Försök senare", not under review, and the server's reason
    // is shown with the article. The copy is renewed all the same.
    workshop.refuse("POST /api/offline-inventory/withdrawal", 500, "Bokföringen är stängd för bokslut");
    click(syncButton);
    see("Kvitterade uttag/påfyllningar: 0. Granskning: 0. Försök senare: 1. Köade ändringar är inte kvitterade och "
        "skickas igen vid nästa synk. Uttag: Elektrolytkondensator 470 µF: Bokföringen är stängd för bokslut. "
        "Lagerkopia uppdaterad.");
}

// A 303 says that the server has booked the withdrawal, which the renewed copy then holds: what the address it names
// answers puts nothing in review, and the withdrawal is neither taken off the copy again nor booked again.
TEST_F(OfflineScreens, AWithdrawalThatTheServerCarriedOutWaitsForItsReceiptAndCountsOnce)
{
    browseOneLot();
    withdraw("2");
    seeMessage("Offlineuttaget är säkert köat");
    see("3\n(preliminärt, −2 / +0)");
    workshop.start();
    // The workshop still books the withdrawal; just its answer is exchanged. The redirect leads to
    // a receipt that cannot be found, so the entry stays unacknowledged.
    workshop.replaceNextAnswer("POST /api/offline-inventory/withdrawal",
        ServerAnswer::error(303).withHeader("Location", workshop.url().toUtf8() + "/api/booked/1"));
    workshop.once("GET /api/booked/1", ServerAnswer::error(404, "Kvittot finns inte."));
    click(syncButton);
    see("Kvitterade uttag/påfyllningar: 0. Granskning: 0. Försök senare: 1. Köade ändringar är inte kvitterade och "
        "skickas igen vid nästa synk. Uttag: Elektrolytkondensator 470 µF: Kvittot finns inte. Lagerkopia uppdaterad.");
    // With the server back the gate may already show the stock online: the queue is looked at offline below.
    sandbox.clock.advance(8s);

    workshop.stop();
    openGate("components");
    type("Sök i lagret", "470 µF");
    see("1 träff");
    // The renewed copy already says 3. Taking the waiting withdrawal off once more would show 1.
    see("3");
    EXPECT_FALSE(shows(containing("(preliminärt"))) << "the copy holds the withdrawal";
    see("Offlinelager · väntar: 1 · granska: 0 · historik: 0");

    workshop.start();
    // The same withdrawal is sent again and now acknowledged. One row in offline_bookings and a
    // stock of 3 show that the server did not book it twice.
    click(syncButton);
    see("Kvitterade uttag/påfyllningar: 1. Granskning: 0. Försök senare: 0. Lagerkopia uppdaterad.");
    EXPECT_EQ(sample::lot(workshop, 5)["quantity"], 3);
    EXPECT_EQ(workshop.table("offline_bookings").rows.size(), 1);
}

// The copy read after the first of two withdrawals fails while the one read after the second is on its way: the stock
// read last stays on screen.
TEST_F(OfflineScreens, AnOlderFailureToReadTheCopyDoesNotHideTheNewerOne)
{
    browseOneLot();
    // Lets the readings made on opening finish first, so that the two held below are those that
    // the withdrawals cause.
    settle();
    HeldFolders folders(sandbox.folders);
    folders.holdNext(2);
    for (const int held : {1, 2}) {
        withdraw("1");
        // The second withdrawal waits until the reading for the first is held. The older reading
        // therefore has the lower ticket and is released first.
        waitUntil([&] { return folders.holding() == held; });
    }
    // Counted with both readings held. Each wait below looks for the count to fall by one, which
    // does not depend on what else is running.
    const int running = Surface::runningTasks();
    folders.release(true);
    // The failure has to have ended before the newer reading is let go, or the two could finish in
    // either order.
    waitUntil([&] { return Surface::runningTasks() < running; });
    folders.release(false);
    waitUntil([&] { return Surface::runningTasks() < running - 1; });
    settle();
    EXPECT_FALSE(shows(containing("Disken svarar inte.")));
    // Both withdrawals are counted: 5 − 1 − 1 = 3.
    EXPECT_TRUE(shows("3\n(preliminärt, −2 / +0)"));
}

TEST_F(OfflineScreens, AWithdrawalBookedWithTheClockSetBackStillCountsAgainstTheCopy)
{
    browseOneLot();
    // The withdrawal now seems an hour older than the copy. Judged by time alone, it would pass
    // for something the copy already includes.
    sandbox.clock.set(nowUtc() - 1h);
    withdraw("2");
    seeMessage("Offlineuttaget är säkert köat");
    workshop.start();
    // Synchronises through the outbox and not the screen, so the copy is not renewed: it still
    // says 5 while the server has 3.
    EXPECT_EQ(await(OfflineInventoryOutbox(settings).sync(ApiService(settings))).acknowledged, 1);
    workshop.stop();

    openGate("components");
    type("Sök i lagret", "470 µF");
    // The booked withdrawal is still taken off, since this copy was read before it.
    see("3\n(preliminärt, −2 / +0)");
    // More than the 3 that are left, though less than the 5 in the copy, so it is refused.
    withdraw("4");
    see("Offlineuttaget kunde inte sparas: Invalid argument: Ange giltigt antal och eventuellt projekt-ID.");
    EXPECT_EQ(sample::lot(workshop, 5)["quantity"], 3);
}

// A refused count or project goes as one of them is changed, and stays as the purpose is.
TEST_F(OfflineScreens, ARefusedWithdrawalWaitsForItsCountOrProject)
{
    browseOneLot();
    click(withdrawButton);
    const QString refusal =
        u"Offlineuttaget kunde inte sparas: Invalid argument: Ange giltigt antal och eventuellt projekt-ID."_s;
    for (const char* field : {"Antal att ta ut", "Projekt-ID (valfritt)"}) {
        SCOPED_TRACE(field);
        // Both fields are wrong: 6 is more than the 5 in stock, and "pump" is not a project
        // number.
        type("Antal att ta ut", "6");
        type("Projekt-ID (valfritt)", "pump");
        click("Registrera i offlinekö");
        see(refusal);
        type("Syfte / byggprojekt (valfritt)", field);
        EXPECT_TRUE(shows(refusal));
        // Changing either field removes the refusal, even though the other one still holds its bad
        // value.
        type(field, "1");
        seeGone(refusal);
    }
}

TEST_F(OfflineScreens, OnlyWhatTheCopyHoldsCanBeWithdrawnAndARefusalKeepsWhatWasTyped)
{
    browseOneLot();
    click(withdrawButton);
    type("Syfte / byggprojekt (valfritt)", "Nätdel");
    // The first is more than the stock, the second is zero, and the last two have a valid count
    // with a project id that is zero or not a number. The first pair is spelled out to give the
    // list its type.
    for (const auto& [quantity, project] : {std::pair("6", ""), {"0", ""}, {"1", "0"}, {"1", "pump"}}) {
        type("Antal att ta ut", quantity);
        type("Projekt-ID (valfritt)", project);
        click("Registrera i offlinekö");
        see("Offlineuttaget kunde inte sparas: Invalid argument: Ange giltigt antal och eventuellt projekt-ID.");
        EXPECT_EQ(valueOf("Antal att ta ut"), quantity);
        EXPECT_EQ(valueOf("Projekt-ID (valfritt)"), project);
        EXPECT_EQ(valueOf("Syfte / byggprojekt (valfritt)"), "Nätdel");
    }
    EXPECT_TRUE(OfflineInventoryOutbox(settings).openEntries().isEmpty());
    snap("offline-withdrawal-refused");
    // Exactly what is left, which is accepted. The form stayed open after the refusals and still
    // has its purpose.
    type("Antal att ta ut", "5");
    type("Projekt-ID (valfritt)", "");
    click("Registrera i offlinekö");
    seeMessage("säkert köat");
    seeGone("Antal att ta ut");
    EXPECT_EQ(OfflineInventoryOutbox(settings).openEntries().first()["purpose_text"], "Nätdel");

    click("Lägg till saldo offline");
    // One more than the highest count allowed.
    type("Antal att lägga till", "100001");
    select("Orsak", "Återlagt i lager");
    click("Registrera påfyllning i offlinekö");
    see("Påfyllningen kunde inte registreras: Invalid argument: Ange ett giltigt positivt antal (högst 100 000).");
    EXPECT_EQ(valueOf("Orsak"), "Återlagt i lager");
    type("Antal att lägga till", "4");
    click("Registrera påfyllning i offlinekö");
    seeMessage("Påfyllningen är säkert köad.");
    // 5 − 5 + 4 = 4: a queued deposit raises the balance shown.
    see("4\n(preliminärt, −5 / +4)");
    EXPECT_EQ(OfflineInventoryDepositOutbox(settings).openEntries().first()["reason_code"], "returned");

    click(withdrawButton);
    // Although 4 is shown, nothing can be withdrawn: 5 − 5 leaves 0, and a deposit that is still
    // queued does not count as stock to take from.
    see("Inget preliminärt saldo kvar att ta ut.");
}

TEST_F(OfflineScreens, TourOfACountRefusedBeneathItsFieldWhichTakesTheFocus)
{
    browseOneLot();
    const auto refuses = [&](const QString& field, const QString& refusal, const QString& button) {
        click(button);
        see(refusal);
        QWidget* const refused = see(field);
        // The focus may sit on an editor inside the field's widget, so a descendant with the focus
        // counts too.
        waitUntil([&] { return refused->hasFocus() || refused->isAncestorOf(QApplication::focusWidget()); });
    };
    click(withdrawButton);
    type("Syfte / byggprojekt (valfritt)", "Nätdel");
    // The cases cover more than the stock, a number too large for 32 bits, a decimal, a number
    // with a unit, an empty field, and bad project ids. The large number must get the same answer
    // as 6, not overflow into another one.
    const struct {
        const char* quantity;
        const char* project;
        const char* field;
        QString refusal;
    } withdrawals[] = {
        {"6", "", "Antal att ta ut", "Högst 5 st är preliminärt tillgängligt."},
        {"3000000000", "", "Antal att ta ut", "Högst 5 st är preliminärt tillgängligt."},
        {"2,5", "", "Antal att ta ut", "Skriv ett heltal, 1 eller mer."},
        {"10 st", "", "Antal att ta ut", "Skriv ett heltal, 1 eller mer."},
        {"", "", "Antal att ta ut", "Obligatoriskt"},
        {"1", "pump", "Projekt-ID (valfritt)", "Skriv ett heltal, 1 eller mer."},
        {"1", "0", "Projekt-ID (valfritt)", "Skriv ett heltal, 1 eller mer."},
    };
    for (const auto& withdrawal : withdrawals) {
        type("Antal att ta ut", withdrawal.quantity);
        type("Projekt-ID (valfritt)", withdrawal.project);
        // The refusal belongs to the field at fault, which is the project when the count is a
        // valid 1.
        refuses(withdrawal.field, withdrawal.refusal, "Registrera i offlinekö");
        EXPECT_EQ(valueOf("Antal att ta ut"), withdrawal.quantity);
        EXPECT_EQ(valueOf("Syfte / byggprojekt (valfritt)"), "Nätdel");
    }
    // The last case left "0" as the project. It is cleared so that the count is what remains to be
    // refused.
    type("Projekt-ID (valfritt)", "");
    type("Antal att ta ut", "6");
    snap("offline-withdrawal-count-refused");
    EXPECT_TRUE(OfflineInventoryOutbox(settings).openEntries().isEmpty());
    type("Antal att ta ut", "5");
    click("Registrera i offlinekö");
    seeMessage("säkert köat");
    EXPECT_EQ(OfflineInventoryOutbox(settings).openEntries().first()["purpose_text"], "Nätdel");

    click("Lägg till saldo offline");
    select("Orsak", "Återlagt i lager");
    // One above the limit, zero, and "1e3", which a lenient number parser would read as 1000.
    for (const char* quantity : {"100001", "0", "1e3"}) {
        type("Antal att lägga till", quantity);
        refuses("Antal att lägga till",
            quantity == QString("100001") ? u"Högst 100\u00A0000 st åt gången."_s : u"Skriv ett heltal, 1 eller mer."_s,
            "Registrera påfyllning i offlinekö");
        EXPECT_EQ(valueOf("Orsak"), "Återlagt i lager");
    }
    snap("offline-deposit-count-refused");
    // The limit itself is accepted.
    type("Antal att lägga till", "100000");
    click("Registrera påfyllning i offlinekö");
    seeMessage("Påfyllningen är säkert köad.");
    EXPECT_EQ(OfflineInventoryDepositOutbox(settings).openEntries().first().quantity(), 100000);
}

TEST_F(OfflineScreens, TourOfAPurposeOrACommentThatStopsAtWhatTheQueueKeeps)
{
    browseOneLot();
    // Fifty characters more than the field takes. The counter and the queued entry must agree on
    // the first 200, so that nothing is cut without being seen.
    const QString pasted = QString(250, u'x');
    click(withdrawButton);
    type("Syfte / byggprojekt (valfritt)", pasted);
    see("200/200");
    snap("offline-withdrawal-purpose-limit");
    // No count is typed: the form opens with one that can be registered as it is.
    click("Registrera i offlinekö");
    seeMessage("säkert köat");
    EXPECT_EQ(OfflineInventoryOutbox(settings).openEntries().first()["purpose_text"], pasted.first(200));

    click("Lägg till saldo offline");
    type("Kommentar (valfri)", pasted);
    see("200/200");
    click("Registrera påfyllning i offlinekö");
    seeMessage("Påfyllningen är säkert köad.");
    EXPECT_EQ(OfflineInventoryDepositOutbox(settings).openEntries().first()["purpose_text"], pasted.first(200));
}

TEST_F(OfflineScreens, ALotOpensItsDetailPageWithWhatIsStoredOffline)
{
    browseOneLot();
    withdraw("1");
    see("4\n(preliminärt, −1 / +0)");
    click("Elektrolytkondensator 470 µF");
    // The page is caught as a destination, so the test can look at what it was given: the lot's
    // row and its offline part, with the preliminary 5 − 1 = 4.
    const auto opened = destinations.opened<to::Lot>();
    EXPECT_TRUE(opened.lot["location"].text().startsWith("Skåp A → "));
    EXPECT_EQ(opened.offline->quantity, 4);
    // The workshop is stopped, so the photo has to come from a file in the copy.
    EXPECT_EQ(readFile(opened.offline->imageFiles.value(0)), samplePhoto(5));
    // The page gets its deposit action as a callback, which opens the form of the offline browser.
    // That form tells the downloaded count from the preliminary one.
    opened.offline->onDeposit();
    see("Senast hämtat: 5 st. Preliminärt: 4 st.");
}

TEST_F(OfflineScreens, TabsFollowTheChosenSectionsAndKeepTheSearch)
{
    download();
    // Everything was downloaded, but the tabs follow the choice of sections. The gate is opened
    // for materials, which is not chosen, and so lands on the overview.
    cache.setSelectedSections({StockSection::Components, StockSection::Tools});
    workshop.stop();
    openGate("materials");
    EXPECT_TRUE(isSelected("Översikt"));
    EXPECT_FALSE(shows("Material"));

    click("Sök & filter");
    type("Elektriskt värde", "4700 Ω");
    see("2 träffar");
    // The text and the value filter must both match, and nothing with 4700 Ω matches "löd".
    type("Sök i lagret", "löd");
    see("Inga poster matchar sökningen.");
    click("Verktyg");
    // The search text follows to the tools tab and finds the soldering station there, where
    // withdrawals are not offered.
    see("Lödstation");
    EXPECT_FALSE(shows(withdrawButton));

    type("Sök i lagret", "fack");
    click("Lagerplatser");
    see("Skåp A → Låda 2 → Fack 3");
    see("Typ: Fack · ID: 4");
}

TEST_F(OfflineScreens, TheStockIsDownloadedWithProgressAndSurvivesAMoveOfTheLibrary)
{
    show<OfflineStorageScreen>(settings);
    click("Aktivera lageroffline på denna dator");
    see("Senast hämtad: aldrig");
    // The sections start chosen, so the clicks turn them off one by one until the last is refused.
    // Tools is clicked last and stays, which is why the download below has three articles.
    for (const char* section : {"Komponenter", "Förbrukning", "Material", "Verktyg"})
        click(section);
    seeMessage("Minst en lagerdel måste vara vald.");
    EXPECT_TRUE(isSelected("Verktyg"));

    // Stops the download at the second tool, so that its progress can be read and the button is
    // seen to be disabled meanwhile.
    workshop.hold("GET /api/workshop-items/tool/2/images");
    click("Hämta lager offline");
    click("Hämta nu");
    see("Bilder för tools: 2 av 3 artiklar (2/3)");
    EXPECT_FALSE(isEnabled("Hämta lager offline"));
    workshop.release();
    seeMessage("Lagerläskopia hämtad: 3 artiklar, 1 nya bilder, 0 återanvända.");
    see("Verktyg: 3 poster i läskopian");

    sandbox.pickers.willPick(sandbox.folders.documents());
    click("Välj annan disk/mapp");
    click("Flytta säkert");
    seeMessage("Lagringsplatsen är uppdaterad. Verifierade 2 filer (");
    click("Återgå till intern disk");
    click("Flytta säkert");
    // Moving leaves the old folder where it was, so moving back is refused: an existing folder is
    // not written over.
    seeMessage("Målmappen finns redan.");
    // With the old folder gone, the picture can come only from the new place.
    removeFolder(OfflineLibraryStorage::defaultRoot());
    EXPECT_EQ(readFile(cache.imageFile(StockSection::Tools, 1, 1).value()), samplePhoto(3));

    const QString copyPath =
        joinPath(OfflineLibraryStorage::mediaDirectoryFor(settings, "inventory"), "snapshot_v1.json");
    // Cut-off JSON, which makes the copy unreadable. Downloading again sets the broken file aside
    // under a new name and writes a fresh copy.
    writeFile(copyPath, "{");
    click("Uppdatera status");
    see(containing("Lagerfel: "));
    click("Hämta lager offline");
    click("Hämta nu");
    seeMessage(" Den oläsbara lagerkopian sparades som " + copyPath + ".skadad_");
    see("Verktyg: 3 poster i läskopian");

    workshop.stop();
    click("Uppdatera lagerkopia");
    click("Hämta nu");
    see(containing("Lagerfel: "));

    // With the library folder missing, its free space cannot be read, and a download is not
    // offered.
    removeFolder(OfflineLibraryStorage::currentRoot());
    click("Uppdatera status");
    see("Ledigt på vald disk: Kan inte läsas");
    EXPECT_FALSE(isEnabled("Hämta lager offline"));
}

// "Uppdatera status" is pressed during a download, and its reading fails after the one made for the finished
// download: the newer reading stays.
TEST_F(OfflineScreens, AnOlderStatusThatFailsDoesNotReplaceTheNewerOne)
{
    // Put in force before the screen opens; it holds nothing back until holdNext() is called.
    HeldDiskSpace disk;
    show<OfflineStorageScreen>(settings);
    click("Aktivera lageroffline på denna dator");
    see("Senast hämtad: aldrig");
    const QString images = "GET /api/workshop-items/tool/2/images";
    workshop.hold(images);
    click("Hämta lager offline");
    click("Hämta nu");
    // The download must be under way before the status is asked for, so that the held reading is
    // the older of the two.
    workshop.waitFor(images);
    disk.holdNext();
    click("Uppdatera status");
    waitUntil([&] { return disk.isHolding(); });
    // Counts both the download and the held reading. The first drop is the download ending, since
    // the reading cannot end before disk.release().
    const int running = Surface::runningTasks();
    workshop.release();
    // The download has ended, with the reading made for it.
    waitUntil([&] { return Surface::runningTasks() < running; });
    disk.release();
    waitUntil([&] { return Surface::runningTasks() < running - 1; });
    // Lets the failed reading reach the screen, if it is going to, before the screen is checked.
    settle();
    EXPECT_FALSE(shows("Kunde inte läsa lagringsplatsen"));
    EXPECT_TRUE(shows("Verktyg: 3 poster i läskopian"));
}

TEST_F(OfflineScreens, TourOfADownloadThatMissesPicturesAndDatasheetsNamingEach)
{
    // Two kinds of failure: a single picture, and the list of datasheets for another lot. The
    // failed list is counted as one datasheet, and both are named with the server's reason.
    workshop.refuse("GET /api/inventory/5/images/*/file", 500, "Bildlagret svarar inte");
    workshop.refuse("GET /api/inventory/8/datasheets", 500, "Dokumentlagret svarar inte");
    show<OfflineStorageScreen>(settings);
    click("Aktivera lageroffline på denna dator");
    click("Hämta lager offline");
    click("Hämta nu");
    see(containing("Kopian är ofullständig – 1 bild och 1 PDF-datablad kunde inte hämtas: components:5 bild 2: "
                   "Exception: Bildlagret svarar inte"));
    see(containing("PDF-lista lagerpost 8: Exception: Dokumentlagret svarar inte."));
    see(containing("1 bildfel – se varningen."));
    see(containing("bildhämtningar misslyckades. Prova Uppdatera lagerkopia igen när servern är tillgänglig. Senast: "
                   "components:5 bild 2: "));
    snap("offline-download-incomplete");

    sandbox.clock.advance(8s);
    // Puts the ordinary answers back, so that the next download is whole and the warning must go.
    workshop.serveFile("GET /api/inventory/*/images/*/file", "lot_images");
    workshop.serveList("GET /api/inventory/*/datasheets", "datasheets", "lot_id");
    click("Uppdatera lagerkopia");
    click("Hämta nu");
    see(containing("Lagerläskopia hämtad: "));
    seeGone(containing("Varning: "));
    EXPECT_FALSE(shows(containing("ofullständig")));
}

// A picture in a format that is not shown here is kept exactly as the server delivered it: no warning, no second
// download, and the browser shows its broken-picture icon and says nothing of it.
TEST_F(OfflineScreens, TourOfAPictureInAFormatNotShownHereWhichIsKeptAsDeliveredAndFetchedOnce)
{
    QImage drawn(32, 32, QImage::Format_ARGB32);
    drawn.fill(Qt::darkGreen);
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    // Writing this format takes an image plugin. Without one there would be no picture to serve,
    // so the test stops here.
    ASSERT_TRUE(drawn.save(&written, "ico"));
    const QByteArray icon = written.data();
    const QString file = "GET /api/inventory/5/images/*/file";
    workshop.on(file, ServerAnswer::bytes(icon, "image/x-icon"));
    show<OfflineStorageScreen>(settings);
    click("Aktivera lageroffline på denna dator");
    click("Hämta lager offline");
    click("Hämta nu");
    see(containing("Lagerläskopia hämtad: "));
    EXPECT_FALSE(shows(containing("bildfel")));
    EXPECT_FALSE(shows(containing("Varning: ")));
    EXPECT_EQ(readFile(cache.imageFile(StockSection::Components, 5, 2).value()), icon);
    const qsizetype fetched = workshop.count(file);
    // Without this, the comparison after the second download would also hold if the picture had
    // not been fetched at all.
    EXPECT_GT(fetched, 0);

    sandbox.clock.advance(8s);
    click("Uppdatera lagerkopia");
    click("Hämta nu");
    // The leading space keeps a number such as 10 from matching.
    see(containing(" 0 nya bilder, "));
    EXPECT_EQ(workshop.count(file), fetched);
    EXPECT_FALSE(shows(containing("bildfel")));

    sandbox.clock.advance(8s);
    workshop.stop();
    openGate("components");
    type("Sök i lagret", "470 µF");
    see("1 träff");
    settle();
    // Finds a widget whose tooltip speaks of a picture, where a complaint about the broken one
    // could otherwise hide unseen.
    const auto tells = [](QWidget* widget) {
        return !widget->toolTip().isEmpty() && widget->toolTip().contains("Bild");
    };
    EXPECT_FALSE(std::ranges::any_of(rootWidget().findChildren<QWidget*>(), tells));
    snap("offline-stock-picture-not-shown");
}

TEST_F(OfflineScreens, TourOfALocalProfileThatHasNoStockCopyToMake)
{
    SettingsService::saveLocal("Hemma", "p1");
    show<OfflineStorageScreen>(SettingsService::load());
    const QString copies = "Aktivera lageroffline på denna dator";
    EXPECT_FALSE(isEnabled(copies));
    // The switch is disabled, and the reason stands beside it.
    EXPECT_TRUE(shows(beside(copies, "Kräver serverläge")));
    snap("offline-storage-local");
}

TEST_F(OfflineScreens, Tour)
{
    workshop.stop();
    openGate("overview");
    see("Servern är offline");
    snap("offline-notice");

    workshop.start();
    download();
    show<OfflineStorageScreen>(settings);
    see("Uppdatera lagerkopia");
    snap("offline-storage");
    click("Uppdatera lagerkopia");
    see("Hämta lager till offlinebiblioteket?");
    snap("offline-storage-download");
    // The dialogs are opened for their pictures and cancelled, so that nothing is downloaded or
    // moved.
    click("Avbryt");
    sandbox.pickers.willPick(sandbox.path("usb"));
    click("Välj annan disk/mapp");
    see("Flytta offlinebiblioteket?");
    snap("offline-storage-move");
    click("Avbryt");

    workshop.stop();
    openGate("overview");
    // The overview lists several lots with the same button, so the first is picked by position.
    click(nth(0, withdrawButton));
    snap("offline-withdrawal");
    click("Registrera i offlinekö");
    seeMessage("säkert köat");
    click(nth(0, "Lägg till saldo offline"));
    snap("offline-deposit");
    click("Registrera påfyllning i offlinekö");
    seeMessage("säkert köad");
    snap("offline-queue");
    // The withdrawal and the deposit wait in separate queues but are counted together here.
    click(containing("Offlinelager · väntar: 2"));
    snap("offline-browser");

    click("Verktyg");
    click("Lödstation");
    see("model: LS-80");
    snap("offline-item");
    // The workshop is stopped, so the picture is shown from the copy.
    click("Visa bild 1");
    snap("offline-item-picture");
}

} // namespace
} // namespace dizur
