/*
 * Drives the settings page and the server status page against a sample workshop, through the texts
 * a user sees and the requests the server gets. Many tests hinge on the order of answers: they
 * hold a request, change something meanwhile, and release it, or plan an answer for the next
 * request alone. Reachability is normally the shell's business, so tests that need it report it
 * themselves through the same functions. Waiting for a numbered request keeps each step from
 * running ahead of the page.
 */
#include "driver/ui_test.h"
#include "platform/network.h"
#include "sample/sample_workshop.h"
#include "screens/settings/app_settings_screen.h"
#include "screens/settings/server_status_screen.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/surface.h"

namespace dizur {
namespace {

// Lets a test decide what the computer's network looks like, without touching the real one. The
// fields are read at each call, so a change takes effect at the next check.
class FakeNetwork : public Network {
public:
    QStringList connectionKinds() const override { return kinds; }
    Task<QStringList> lookUp(QString host) const override
    {
        // The message has a line break and is far longer than a row can show, which the server
        // status tour uses to check how it is shortened.
        if (!resolves)
            throw Error(u"Okänd värd\n"_s + host.repeated(20), Error::Kind::Transport);
        co_return {host, host};
    }

    QStringList kinds = {"ethernet"};
    bool resolves = true;

private:
    // Declared last, so it is constructed after the fields that the answers come from and
    // destroyed before them.
    Replacement m_inForce{*this};
};

// Each test gets a new fixture and thus a new workshop, so the limits start at 200, 25 and 10
// whatever other tests saved.
class Settings : public UiTest {
protected:
    Settings() { sandbox.processes.executable = "/opt/dizur/dizur"; }

    void showSettings(const AppSettings& settings)
    {
        show<AppSettingsScreen>(settings, [] {});
    }

    /// The budget's form, with a limit typed, up to the press that saves it.
    CreatingWrite budgetEdit()
    {
        // The sign-in happens once, when the lambda is made, and not each time it runs. The card
        // is found by a word and not by an amount, so it is found whatever the limit is.
        const auto fill = [this, settings = workshop.signIn()] {
            showSettings(settings);
            click(containing(u"Dagtak"_s));
            type("Max per dag (kr)", "12,5");
        };
        return {"budget", fill, "Spara", "PATCH /api/workshop/ai/budget", "GET /api/workshop/ai/budget",
            "Max per dag (kr)", "12,5"};
    }

    const QString feed = "GET /api/dizur/windows/latest";
    SampleWorkshop workshop;
    FakeNetwork network;
};

} // namespace

TEST_F(Settings, LocalModeOffersNothingOfTheServer)
{
    // The settings hold a working address on purpose: it is the mode that must keep the page from
    // asking, as the count of 0 at the end shows.
    showSettings({.mode = StorageMode::Local, .serverUrl = workshop.url()});
    see("Profil: Lokal dizur");
    click("Offlinelagring");
    destinations.opened<to::OfflineStorage>();
    EXPECT_FALSE(shows("Dizur-server") || shows("AI-kostnadsskydd") || shows("Kontrollera dubbletter"));
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(Settings, OnlyAnAdministratorEditsTheBudget)
{
    AppSettings settings = workshop.signIn();
    showSettings(settings);
    click("Månad 12.40 / 200.0 kr\nDagtak 25.0 kr · sessionstak 10.0 kr");
    // Text that is no number and a negative amount are refused while typing, and the button is
    // disabled. A blank field is refused only at the press.
    for (const char* typed : {"tolv", "-25"}) {
        type("Max per dag (kr)", typed);
        see("Ogiltigt tal: Max per dag (kr).");
        EXPECT_FALSE(isEnabled("Spara"));
    }
    type("Max per dag (kr)", "");
    click("Spara");
    see("Ogiltigt tal: Max per dag (kr).");
    type("Max per dag (kr)", "12,5");
    click("Spara");
    see(containing("Dagtak 12.5 kr"));
    // One request in all: the press with the blank field sent nothing.
    EXPECT_EQ(workshop.count("PATCH /api/workshop/ai/budget"), 1);

    // Only the client's settings change, and the server's user is still the owner. That the form
    // stays shut is therefore the page's own doing, while the card still shows the limits.
    settings.role = "member";
    showSettings(settings);
    click(containing("Dagtak 12.5 kr"));
    EXPECT_FALSE(shows("AI-kostnadstak"));
}

// A blank limit is refused as that limit's alone: it goes as that one is typed, and stays as the others are. What the
// server said is about none of them and stays until the next press.
TEST_F(Settings, ABlankLimitIsRefusedUntilThatLimitIsTyped)
{
    showSettings(workshop.signIn());
    click(containing("Dagtak 25.0 kr"));
    const QString limits[] = {"Max per månad (kr)", "Max per dag (kr)", "Max per felsökningssession (kr)"};
    for (const QString& limit : limits) {
        SCOPED_TRACE(limit.toStdString());
        const QString refusal = "Ogiltigt tal: " + limit + ".";
        // Kept to be typed back, so the next round starts with valid limits and only its own is
        // blank.
        const QString kept = valueOf(limit);
        type(limit, "");
        click("Spara");
        see(refusal);
        // A further 0 makes each of the other texts differ from what is there, so these fields
        // really are edited while the refusal must stay.
        for (const QString& other : limits)
            if (other != limit)
                type(other, valueOf(other) + "0");
        EXPECT_TRUE(shows(refusal));
        type(limit, kept);
        seeGone(refusal);
    }

    // Planned for one request, so the second press below reaches the workshop's own route and is
    // stored.
    workshop.once("PATCH /api/workshop/ai/budget", ServerAnswer::error(409, "Budgeten ändras av någon annan."));
    click("Spara");
    see(containing("Budgeten ändras av någon annan."));
    for (const QString& limit : limits)
        type(limit, "5");
    EXPECT_TRUE(shows(containing("Budgeten ändras av någon annan.")));
    click("Spara");
    see(containing("Dagtak 5.0 kr · sessionstak 5.0 kr"));
}

// The read after a save fails: the card shows the limits that the save stored, and they can be edited again.
TEST_F(Settings, ABudgetThatCannotBeReadAgainAfterASaveShowsWhatWasSavedAndStillOpens)
{
    const QString budget = "GET /api/workshop/ai/budget";
    showSettings(workshop.signIn());
    click("Månad 12.40 / 200.0 kr\nDagtak 25.0 kr · sessionstak 10.0 kr");
    type("Max per dag (kr)", "12,5");
    // Held so that the failing read can be planned at the right moment. Planned before the press,
    // it would be spent on the read that precedes the sending.
    workshop.hold("PATCH /api/workshop/ai/budget");
    click("Spara");
    workshop.waitFor("PATCH /api/workshop/ai/budget");
    workshop.once(budget, ServerAnswer::error(500, "Tillfälligt fel"));
    workshop.release();
    workshop.waitFor(budget, 3); // on opening, before sending and after
    settle();
    // The limit of 12.5 can only come from the save, since the read that should confirm it failed.
    see("Månad 12.40 / 200.0 kr\nDagtak 12.5 kr · sessionstak 10.0 kr");
    EXPECT_FALSE(shows(containing("Kunde inte läsa budgeten")));

    click(containing("Dagtak 12.5 kr"));
    see("AI-kostnadstak");
    EXPECT_EQ(valueOf("Max per dag (kr)"), "12.5");
    type("Max per månad (kr)", "250");
    click("Spara");
    see(containing("Månad 12.40 / 250.0 kr"));
}

// Another administrator changes a limit while the form is open. The limits this form did not touch stay as set there.
TEST_F(Settings, ABudgetEditKeepsTheLimitsAnotherAdministratorChanged)
{
    const AppSettings settings = workshop.signIn();
    showSettings(settings);
    click(containing("Dagtak 25.0 kr"));
    type("Max per dag (kr)", "12,5");
    // Sent past the form, which opened with 200 a month and 10 a session and does not know of the
    // change.
    await(ApiService(settings).workshop().updateWorkshopBudget({.daily = 25, .monthly = 300, .session = 15}));
    click("Spara");
    see(containing("Dagtak 12.5 kr · sessionstak 15.0 kr"));
    // All three limits are sent. The typed 12.5 stands, and the 300 and 15 come from the read made
    // just before, not from the values that the form opened with.
    EXPECT_EQ(workshop.last("PATCH /api/workshop/ai/budget").json,
        R"({"monthly_budget_sek": 300.0, "daily_budget_sek": 12.5, "session_budget_sek": 15.0})"_json);
}

// The budget read when the page opened answers only after the shell has found the server back and a limit has been
// saved: the limits read after the save stay.
TEST_F(Settings, ABudgetReadBeforeASaveDoesNotBringBackTheOldLimits)
{
    const QString budget = "GET /api/workshop/ai/budget";
    const AppSettings settings = workshop.signIn();
    // From here on every read of the budget waits to be released: the first is made on opening,
    // the second on the server's return, the third before the save and the fourth after it.
    workshop.hold(budget);
    showSettings(settings);
    workshop.waitFor(budget);
    see("Du använder senaste versionen");
    watchServer(settings.serverUrl); // what the shell does, up to its announcement of the return
    // Lost first and then found, so that there is a return to announce.
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
    workshop.waitFor(budget, 2);
    // Counted before the release, or a task that ended at once would go unnoticed.
    const int running = Surface::runningTasks();
    workshop.releaseLatest(budget);
    // The card still says that it reads, for as long as the first read is out.
    waitUntil([&] { return Surface::runningTasks() < running; });
    click("AI-kostnadsskydd");
    type("Max per dag (kr)", "12,5");
    click("Spara");
    // The limits are read before they are sent, and again after.
    workshop.waitFor(budget, 3);
    workshop.releaseLatest(budget);
    workshop.waitFor(budget, 4);
    // The first read and the fourth are still out. Answering the newest first makes the oldest
    // arrive last, when it could overwrite the saved limit.
    answerNewestFirst(workshop, budget);
    EXPECT_TRUE(shows(containing("Dagtak 12.5 kr")));
    // The watch was set through a free function and is not part of the fixture, so the test ends
    // it itself.
    watchServer({});
}

TEST_F(Settings, ABudgetWhoseAnswerIsLostSaysItMayBeStoredAndKeepsWhatWasTyped)
{
    checkUnclearWrites(workshop, {budgetEdit()});
}

// The limits are read just before they are sent. That read failing stored nothing, and must not say it may have.
TEST_F(Settings, ABudgetWhoseReadBeforeTheSaveFailsSaysWhyAndSendsNothing)
{
    checkFailedReadsBeforeWrites(workshop, {budgetEdit()});
}

TEST_F(Settings, UpdateTour)
{
    showSettings(workshop.signIn());
    see("Du använder senaste versionen");
    settle();
    snap("settings");
    click("Du använder senaste versionen");
    see("Dizur är uppdaterad");
    click("OK");

    // An answer without a version and an address to download from counts as a failed check, not as
    // being up to date.
    workshop.once(feed, Json::object());
    click("Du använder senaste versionen");
    see("Exception: Servern saknar komplett versionsinformation.");

    // Replaces the route for good, since the feed is asked again when the card is pressed.
    workshop.on(feed, R"({"version": "0.19.0+400", "download_url": "/dizur.zip", "size_text": "31 MB"})"_json);
    click("Kunde inte kontrollera versionen");
    see("Uppdatera till 0.19.0+400?");
    snap("settings-update");
    click("Uppdatera nu");
    see("Uppdateringen kunde inte slutföras");
    snap("settings-update-failed");
    click("OK");
    // The failed update leaves the new version on offer, so it can be tried again.
    see("Ny version 0.19.0+400 finns");

    click("Ny version 0.19.0+400 finns");
    see("Uppdatera till 0.19.0+400?");
    // With the program in the sandbox the update gets as far as the download. That is held, so the
    // progress can be seen, and then fails with 503.
    sandbox.processes.executable = sandbox.path("Dizur/DIZUR.EXE");
    workshop.on("GET /dizur.zip", ServerAnswer::error(503));
    workshop.hold("GET /dizur.zip");
    click("Uppdatera nu");
    see("Uppdaterar till 0.19.0+400");
    snap("settings-update-progress");
    workshop.release();
    see("Uppdateringen kunde inte slutföras");
}

TEST_F(Settings, BudgetAndProfileTour)
{
    showSettings(workshop.signIn());
    click(containing("Dagtak 25.0 kr"));
    see("Max per dag (kr)");
    snap("settings-budget");
    click("Avbryt");
    click("Byt lokal/server-profil");
    see("Byt lagringsläge?");
    snap("settings-switch-profile");
    click("Avbryt");

    showSettings({.mode = StorageMode::Local, .displayName = u"Verkstaden"_s});
    see("Profil: Verkstaden");
    snap("settings-local");
}

TEST_F(Settings, ServerStatusTour)
{
    const auto checkAgain = [this](const char* advice) {
        click("Kontrollera igen");
        see(containing(advice));
    };
    // A 404 for the root is still an answer, which is enough for the HTTPS row; the API is judged
    // by /health.
    workshop.refuse("GET /", 404);
    workshop.on("GET /health", R"({"version": "2.4"})"_json);
    AppSettings settings = workshop.signIn();
    show<ServerStatusScreen>(settings);
    see("Allt ser normalt ut. DNS, HTTPS och API svarar.");
    see(containing(" ms · v2.4"));

    // From here each step adds a failure below the last: the API, the server, the name lookup and
    // then the network. The earlier ones remain, so the advice must name the deepest.
    workshop.refuse("GET /health", 503);
    checkAgain("HTTPS svarar, men");
    snap("settings-server-status");
    // The name still resolves, as the fake network answers the lookup and not the stopped server.
    workshop.stop();
    checkAgain("DNS fungerar, men HTTPS svarar inte.");
    network.resolves = false;
    checkAgain("domänen kan inte slås upp");
    EXPECT_EQ(see(containing("Okänd värd 127"))->accessibleName().size(), 128);
    network.kinds.clear();
    checkAgain("verkar sakna nätverk");

    // A new screen, opened while nothing works, still knows when the server last answered.
    show<ServerStatusScreen>(settings);
    see("Senaste lyckade kontakt: 2025-03-09 13:00:00");
}

TEST_F(Settings, ServerStatusCertificateTour)
{
    const std::pair<TestCertificate, QString> refusals[] = {
        {TestCertificate::SelfSigned, "Den här datorn litar inte på certifikatet från servern 127.0.0.1."},
        {TestCertificate::OtherName, "Certifikatet från servern 127.0.0.1 gäller ett annat namn (verkstad.example)."},
    };
    for (const auto& [certificate, refusal] : refusals) {
        // A server for each certificate, so the count below concerns one refusal alone.
        StandInServer server;
        server.serveTls(certificate);
        show<ServerStatusScreen>(AppSettings{.mode = StorageMode::Server, .serverUrl = server.url()});
        see(containing("DNS fungerar och servern svarar, men den säkra anslutningen avbröts. " + refusal));
        see(beside("HTTPS", containing(refusal)));
        see("Server offline");
        // The server did answer, so advice about the connection at home would mislead.
        EXPECT_FALSE(shows(containing("router")));
        // The client breaks off during the handshake, before a request is sent.
        EXPECT_EQ(server.count(), 0);
        snap(certificate == TestCertificate::SelfSigned ? "settings-server-status-untrusted"
                                                        : "settings-server-status-other-name");
    }

    // Comes before signIn(), which stores the address as it is at that moment.
    workshop.serveTls(TestCertificate::Trusted);
    workshop.refuse("GET /", 404);
    show<ServerStatusScreen>(workshop.signIn());
    see("Allt ser normalt ut. DNS, HTTPS och API svarar.");
}

TEST_F(Settings, TourOfTheServerStatusWhichSaysNothingBeforeItKnowsAndThenFollowsWhatTheShellFinds)
{
    const AppSettings settings = workshop.signIn();
    watchServer(settings.serverUrl);
    // Setting the value and telling the widgets are two steps; the page follows once it has been
    // told.
    const auto reached = [](bool reachable) {
        setServerReachable(reachable); // as the shell's next check would
        stateChanged();
    };
    // The shell already believes the server is up, yet the page must not say so until its own
    // check, held below, is answered.
    reached(true);
    workshop.refuse("GET /", 404);
    workshop.hold("GET /health");
    show<ServerStatusScreen>(settings);
    see("Kontrollerar servern…");
    EXPECT_FALSE(shows("Server offline"));
    snap("settings-server-status-checking");
    workshop.release();
    see("Server online");

    // The page is not asked to check again here: what the shell finds is enough to change it, both
    // now and when the server is back.
    workshop.stop();
    reached(false);
    see("Server offline");
    see(beside("API · /health", "Servern tar inte emot anslutningar."));
    workshop.start();
    reached(true);
    see("Server online");
    watchServer({});
}

// A feed that the server refused says so in the card, and no more, and is asked for again once the shell has found the
// server back, as when the server's front answered while the rest was down.
TEST_F(Settings, TourOfAnUpdateCheckThatTheServerRefusedWhichSaysItFailedAndIsMadeAgainWhenTheServerReturns)
{
    const AppSettings settings = workshop.signIn();
    workshop.once(feed, ServerAnswer::error(503));
    showSettings(settings);
    see("Kunde inte kontrollera versionen");
    snap("settings-update-refused");
    shellFindsServerBack();
    // The second request is the one the page makes by itself on the return. The 503 was planned
    // for the first alone.
    workshop.waitFor(feed, 2);
    see("Du använder senaste versionen");
}

TEST_F(Settings, TourOfAnUpdateCheckAndABudgetThatDidNotReachTheServerAndAreReadAgainWhenItIsBack)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "The tests' certificates are made with OpenSSL's own tool, which the Windows tests lack.";
#endif
    workshop.serveTls(TestCertificate::Trusted);
    // Signed in while the certificate is trusted; the same settings are then used through both
    // restarts.
    const AppSettings settings = workshop.signIn();
    workshop.stop();
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    showSettings(settings);
    const QString refusal = "Den här datorn litar inte på certifikatet från servern 127.0.0.1. Installera "
                            "verkstadens eget certifikat på datorn.";
    see("Kunde inte kontrollera versionen");
    see("Kunde inte läsa budgeten");
    // The cards say just that they failed. The advice on certificates is kept out of them, and
    // neither may be left saying that it is still checking.
    EXPECT_FALSE(shows(containing(refusal)));
    EXPECT_FALSE(shows(containing("kontrollerar…")));
    snap("settings-update-refused-certificate");

    // The certificate is changed while the server is stopped, as before, so no connection made
    // under the old one is left.
    workshop.stop();
    workshop.serveTls(TestCertificate::Trusted);
    workshop.start();
    watchServer(settings.serverUrl); // the shell's check finds the server back
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
    stateChanged();
    see("Du använder senaste versionen");
    see(containing("Dagtak"));
    watchServer({});
}

} // namespace dizur
