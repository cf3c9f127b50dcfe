#include "app_test.h"
#include "core/lists.h"

#include "services/account/session_service.h"
#include "services/api/api_service.h"

#include <QDir>

namespace dizur {
namespace {

class FirstStart : public AppTest {
protected:
    // The address is typed with a space at both ends and a trailing slash. The login test compares
    // the saved address with the bare `workshop.url()`, so it also proves that these extras are
    // stripped.
    void fillInLogin(const QString& password)
    {
        type("Serveradress", u" "_s + workshop.url() + u"/ "_s);
        type("Användarnamn", SampleWorkshop::username);
        type("Lösenord", password);
    }
};

} // namespace

TEST_F(FirstStart, ALocalProfileNeedsNoServerAndSurvivesARestart)
{
    launch();
    click("Anslut till Dizur-server");
    type("Användarnamn", "anna");
    // Without a name there is no profile, and the screen stays as it was.
    const std::pair<QString, QString> leavings[] = {
        {"", "Skapa lokal profil"}, {"  ", "Skapa lokal profil"}, {"Min dizur", "Avbryt"}, {"Garaget", "Avbryt"}};
    // The rounds share one launch, so the user name typed before the loop has to survive all four
    // visits to the dialog, whether they end by creating or by cancelling.
    for (const auto& [name, button] : leavings) {
        click("Använd lokalt på den här enheten");
        type("Profilnamn", name);
        click(button);
        seeGone("Profilnamn");
        // A mode saved here would make the next launch open the shell instead of the set-up
        // screen.
        EXPECT_EQ(SettingsService::load().mode, StorageMode::Unconfigured) << name;
        EXPECT_EQ(valueOf("Användarnamn"), "anna") << name;
        EXPECT_EQ(snackTexts(), QStringList()) << name;
    }

    click("Använd lokalt på den här enheten");
    // Typed with spaces around it but looked for as plain "Garaget" below, so the name has to be
    // trimmed before it is saved.
    type("Profilnamn", " Garaget ");
    click("Skapa lokal profil");

    // The launch stands last in the body: round 0 checks the shell as the new profile opened it,
    // and round 1 checks it after a restart.
    for (int start = 0; start < 2; ++start) {
        see("ELEKTRONIKTRYVO");
        see("Garaget");
        // Three times the 10 s after which the login test sees a stopped server reported, so a
        // server check wrongly started for a local profile would have had time to run.
        sandbox.clock.advance(30s);
        EXPECT_FALSE(shows(containing("Serverstatus")) || shows("Mottagna fynd") || shows("Dokumentbibliotek"));
        launch();
    }
    // Counted without a route and after the last launch, so a request of whatever kind from a
    // local profile fails the test.
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(FirstStart, LoginReportsFailuresAndSavesTheAddressThatItUsed)
{
    launch();
    click("Anslut till Dizur-server");
    fillInLogin("fel");
    // The health check comes before the login. A single 503 there must end the attempt, so the
    // wrong password is not posted at all and the login count stays 0.
    workshop.once("GET /health", ServerAnswer::error(503));
    click("Logga in");
    see("Exception: Servern svarar inte");
    EXPECT_EQ(workshop.count("POST /api/auth/login"), 0);

    // Holding the answer keeps the login under way while Return is pressed again and the address
    // is edited. With an immediate answer neither step would meet a running login.
    workshop.hold("POST /api/auth/login");
    type("Lösenord", SampleWorkshop::password);
    press(Qt::Key_Return);
    // A second Return during the login must not start another one; the count of 1 below checks it.
    press(Qt::Key_Return);
    workshop.waitFor("POST /api/auth/login");
    // Edited after the request has left. What is saved must be the address that was logged in to,
    // not the text that the field holds when the answer arrives.
    type("Serveradress", "http://annan.invalid");
    workshop.release();
    see("Online");
    EXPECT_EQ(SettingsService::load().serverUrl, workshop.url());
    EXPECT_EQ(workshop.count("POST /api/auth/login"), 1);

    settle();
    workshop.stop();
    // Moves the test clock far enough for the next server check to run, so the test does not wait
    // in real time.
    sandbox.clock.advance(10s);
    see("Offline");
}

TEST_F(FirstStart, ACallThatEndsAfterItsWindowIsGoneEndsOnLiveMemory)
{
    // `start` brings up the screen and `press` sends the request. They are separate so that the
    // requests made by the start itself can be counted before the one under test.
    struct Case {
        const char* screen;
        QString route;
        std::function<void()> start;
        std::function<void()> press;
    };
    const QString login = u"POST /api/auth/login"_s;
    const Case cases[] = {
        {"the setup screen", login, [this] { launch(); },
            [this] {
                click("Anslut till Dizur-server");
                fillInLogin(SampleWorkshop::password);
                click("Logga in");
            }},
        {"the login again", login,
            [this] {
                // Signing in and then clearing the session leaves a configured server without a
                // login, which makes the launch open on "Logga in igen" rather than on the set-up
                // screen.
                workshop.signIn();
                await(SessionService::clear());
                launch();
            },
            [this] {
                type("Lösenord", SampleWorkshop::password);
                click("Logga in igen");
            }},
        {"the shell", u"GET /api/projects"_s,
            [this] {
                launchOnline();
                click(beside("Identifiera", "Projekt"));
            },
            [this] { click("Aktiva projekt"); }},
    };
    for (const auto& [screen, route, start, press] : cases) {
        SCOPED_TRACE(screen);
        start();
        settle();
        // Launching may already have fetched this route, as the shell can do with its projects, so
        // the test waits for and compares with one request more than this.
        const qsizetype before = workshop.count(route);
        workshop.hold(route);
        press();
        workshop.waitFor(route, before + 1);
        // A QPointer does not keep its object alive and turns null when the object is deleted.
        // That lets the test tell a surface that is still waiting from one that is gone.
        const QPointer<Surface> shown = widget<Surface>();
        // The window goes, as at the end of the program, while the call waits for its answer.
        useWindow(std::make_unique<DizurApp>());
        // The answer is still held here, so the surface must outlive its window. If it were
        // deleted with the window, the call would later finish on freed memory.
        EXPECT_TRUE(shown) << screen;
        workshop.release();
        // Kept until its task has ended, and deleted then.
        EXPECT_TRUE(eventually([&] { return !shown; })) << screen;
        // Still one request more than before, so closing the window did not make the call run
        // again.
        EXPECT_EQ(workshop.count(route), before + 1) << screen;
    }
}

TEST_F(FirstStart, TourOfALoginWhoseTokensAreLongerThanAnyServerIssuesWhichStoresNothing)
{
    launch();
    click("Anslut till Dizur-server");
    fillInLogin(SampleWorkshop::password);
    // 16 * 1024 + 1 = 16385 characters, one more than the 16 KiB that the message gives as the
    // limit.
    const QString tooLong(16 * 1024 + 1, u'a');
    // Answers a single login with the long token; the next login gets the sample server's ordinary
    // answer.
    workshop.once("POST /api/auth/login",
        Json::object({{"access_token", tooLong}, {"refresh_token", "r"}, {"user", workshop.user}}));
    click("Logga in");
    see("Exception: Servern skickade en inloggningsnyckel som är längre än 16 KiB, så inloggningen används inte.");
    snap("account-setup-token-too-long");
    EXPECT_EQ(SettingsService::load().mode, StorageMode::Unconfigured);
    // Checked together with the mode: a refused token must leave neither settings nor a stored
    // secret, not even the short refresh token that came with it.
    EXPECT_TRUE(sandbox.secureStore.values.isEmpty());
    // The form keeps its contents after the refusal, so a second click alone is enough to log in.
    click("Logga in");
    see("Online");
}

TEST_F(FirstStart, LogsInOverHttpsAndSaysWhyAServerCannotBeUsed)
{
    const auto redirect = [](int status, const QString& to) {
        return ServerAnswer::error(status).withHeader("Location", to.toUtf8());
    };
    StandInServer selfSigned;
    selfSigned.serveTls(TestCertificate::SelfSigned);
    StandInServer otherName;
    otherName.serveTls(TestCertificate::OtherName);
    StandInServer downgrading;
    downgrading.serveTls(TestCertificate::Trusted);
    // A server reached over HTTPS points to a plain HTTP address. The redirect must be refused at
    // the health check, before a password is involved.
    downgrading.on("GET /health", redirect(308, "http://127.0.0.1:1/health"));
    StandInServer moved;
    // Health has to succeed here, otherwise the attempt would stop before the login whose redirect
    // is being tested.
    moved.on("GET /health", ServerAnswer::ok());
    moved.on("POST /api/auth/login", redirect(307, "https://verkstad.example/api/auth/login"));
    StandInServer secure;
    secure.serveTls(TestCertificate::Trusted);
    secure.on("GET /health", ServerAnswer::ok());
    StandInServer upgrading;
    // Both routes point to the secure server, but the expected refusal names the login address.
    // The health redirect to HTTPS is thus accepted, and the attempt ends at the login step.
    upgrading.on("GET /health", redirect(308, secure.url() + "/health"));
    upgrading.on("POST /api/auth/login", redirect(308, secure.url() + "/api/auth/login"));
    const std::pair<QString, QString> refusals[] = {
        {selfSigned.url(),
            "Den här datorn litar inte på certifikatet från servern 127.0.0.1. "
            "Installera verkstadens eget certifikat på datorn."},
        {otherName.url(),
            "Certifikatet från servern 127.0.0.1 gäller ett annat namn (verkstad.example). "
            "Kontrollera serveradressen, eller installera verkstadens eget certifikat på servern."},
        {downgrading.url(),
            "Exception: Servern svarar inte: servern skickar Dizur vidare till http://127.0.0.1:1/health."},
        {moved.url(),
            "Exception: Inloggningen misslyckades (307): servern skickar Dizur vidare till "
            "https://verkstad.example/api/auth/login."},
        {upgrading.url(),
            "Exception: Inloggningen misslyckades (308): servern skickar Dizur vidare till " + secure.url()
                + "/api/auth/login."},
    };
    launch();
    click("Anslut till Dizur-server");
    type("Användarnamn", SampleWorkshop::username);
    type("Lösenord", SampleWorkshop::password);
    // The user name and password stay in the form from round to round; just the address changes.
    for (const auto& [address, refusal] : refusals) {
        type("Serveradress", address);
        click("Logga in");
        see(refusal);
    }
    // A refused certificate ends the connection before a request is sent, so both servers have
    // counted nothing.
    EXPECT_EQ(selfSigned.count() + otherName.count(), 0);
    EXPECT_EQ(downgrading.count("POST /api/auth/login") + moved.count("GET /api/**"), 0);
    // The refusal is shown although no login was posted to the plain address or to the secure one,
    // so the password went to neither.
    EXPECT_EQ(upgrading.count("POST /api/auth/login") + secure.count("POST /**"), 0);

    workshop.serveTls(TestCertificate::Trusted);
    type("Serveradress", workshop.url());
    click("Logga in");
    see("Online");
    click(beside("Lagerhantering", "Komponenter"));
    // The stock list shows that the requests after the login work over HTTPS too, not just the
    // login itself.
    see("Motstånd 220 Ω");
    EXPECT_EQ(SettingsService::load().serverUrl, workshop.url());
    EXPECT_TRUE(workshop.url().startsWith("https://"));
}

TEST_F(FirstStart, TourOfAListingThatIsSentToHttpsAndTakesNoTokenThere)
{
    launchOnline();
    StandInServer secure;
    secure.serveTls(TestCertificate::Trusted);
    workshop.setGuard([&secure](const ServerRequest& request) -> std::optional<ServerAnswer> {
        // Paths outside /api/ get no answer from the guard, so the health check is not redirected
        // and the app does not go offline for that reason.
        if (!request.path().startsWith(u"/api/"))
            return std::nullopt;
        // `target` includes the query, so the redirect points to the same request on the secure
        // server.
        return ServerAnswer::error(308).withHeader("Location", (secure.url() + request.target).toUtf8());
    });
    click(beside("Lagerhantering", "Komponenter"));
    see(containing("(308): servern skickar Dizur vidare till " + secure.url() + "/api/"));
    snap("stock-https-redirect");
    EXPECT_EQ(secure.count(), 0);
    // A redirect must not be taken for an ended session, which would show up here as a refresh or
    // a login.
    EXPECT_EQ(workshop.count("POST /api/auth/**"), 0);
}

TEST_F(FirstStart, TourOfAnAddressThatHoldsAPasswordWhichIsNeitherSentNorKept)
{
    launch();
    click("Anslut till Dizur-server");
    fillInLogin(SampleWorkshop::password);
    // Replaces the address from `fillInLogin` with one that carries a user name and password in
    // front of the host.
    type("Serveradress", QString(workshop.url()).replace("http://", "http://anna:hemligt@"));
    click("Logga in");
    see("FormatException: Serveradressen får inte innehålla användarnamn eller lösenord. "
        "Skriv den utan dem, och logga in med fälten för användarnamn och lösenord.");
    snap("account-setup-address-with-password");
    // Not even the health check may go out, since the address itself is what gets refused.
    EXPECT_EQ(workshop.count(), 0);
    EXPECT_FALSE(SettingsService::load().isServer());
    EXPECT_FALSE(SettingsService::load().serverUrl.contains("hemligt"));
}

TEST_F(FirstStart, TourOfARefusedLoginWhoseAnswerRepeatsThePasswordWhichIsMasked)
{
    launch();
    click("Anslut till Dizur-server");
    fillInLogin("Lödkolv-1975");
    // The answer repeats the typed password in its `input` field, as a validation error may do.
    // Without masking it would be shown on the screen.
    workshop.once("POST /api/auth/login",
        ServerAnswer(R"({"detail": [{"loc": ["body", "password"], "msg": "Lösenordet är för kort",
                         "input": "Lödkolv-1975"}]})"_json,
            422));
    click("Logga in");
    // Five dots stand for a password of twelve characters, so the mask does not give away its
    // length. The rest of the server's message stays readable.
    see("Exception: [{loc: [body, password], msg: Lösenordet är för kort, input: •••••}]");
    snap("account-setup-refusal-masks-password");
    EXPECT_FALSE(SettingsService::load().isServer());
}

TEST_F(FirstStart, ARefusedRefreshLeadsToTheLoginAtTheNextStart)
{
    const AppSettings settings = workshop.signIn();
    workshop.endSessions();
    // Made with no window open: the call meets the ended session and the refresh is refused. The
    // launch that follows must find this out from what was stored.
    errorOf(ApiService(settings).stock().listInventory(settings.workshopId()));
    launch();
    type("Lösenord", "fel");
    click("Logga in igen");
    see(containing("Exception: "));
    type("Lösenord", SampleWorkshop::password);
    // The correct password goes into the same form after a refusal, so a failed attempt must leave
    // the form usable.
    press(Qt::Key_Return);
    see("Online");
}

TEST_F(FirstStart, UnreadableSettingsAreShownAndKept)
{
    sandbox.preferences.set("dizur_mode", "local");
    // A word where a number is expected makes the settings unreadable while the mode beside it is
    // still valid.
    sandbox.preferences.set("dizur_user_id", "sju");
    launch();
    see(containing("Kunde inte läsa inställningarna: "));
    // Removes just the bad key. The retry reaches the local shell because "dizur_mode" is still
    // there; had the app reset the settings, the set-up screen would appear instead.
    sandbox.preferences.remove("dizur_user_id");
    click("Försök igen");
    see("ELEKTRONIKTRYVO");
}

TEST_F(FirstStart, TourOfDamagedSettingsThatAreKeptAndCanBePutAside)
{
    const QString file = Preferences::get().path();
    // Three kinds of damage: JSON that is cut off, valid JSON that is a list instead of an object,
    // and a file without content.
    for (const QByteArray& damaged : {QByteArray(R"({"dizur_mode": "loc)"), QByteArray("[]"), QByteArray()}) {
        writeFile(file, damaged);
        launch();
        see(u"Kunde inte läsa inställningarna: Inställningsfilen är skadad och har inte ändrats ("_s
            + QDir::toNativeSeparators(file)
            + u"). Lägg tillbaka filen från en säkerhetskopia och välj Försök igen, eller lägg undan den och börja om "
              u"med nya inställningar."_s);
        click("Försök igen");
        see("Lägg undan och börja om");
        // Neither the launch nor the retry may write to the file, because the user may still want
        // to repair or restore it.
        EXPECT_EQ(readFile(file), damaged);
    }
    snap(u"account-settings-damaged"_s);

    // The file now holds the bytes of the last round, so the copy put aside is compared with
    // those.
    click("Lägg undan och börja om");
    see("Använd lokalt på den här enheten");
    const QList<FolderEntry> kept = filtered(
        listFolder(parentPath(file)), [](const FolderEntry& entry) { return entry.name.contains(".skadad_"); });
    // An assertion that ends the test, because `first()` below must not be called on an empty
    // list.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(kept.first().path), QByteArray());
    see(u"Den skadade inställningsfilen ligger kvar oförändrad som "_s + QDir::toNativeSeparators(kept.first().path)
        + u'.');
    snap(u"account-settings-put-aside"_s);
}

TEST_F(FirstStart, Tour)
{
    sandbox.preferences.set("dizur_mode", "local");
    sandbox.preferences.set("dizur_user_id", "sju");
    launch();
    see(containing("Kunde inte läsa inställningarna: "));
    snap("account-unreadable-settings");
    // Both keys go, not just the unreadable one, so that the next launch begins at the set-up
    // screen instead of in a local profile.
    sandbox.preferences.remove("dizur_mode");
    sandbox.preferences.remove("dizur_user_id");

    launch();
    click("Anslut till Dizur-server");
    fillInLogin("hemligt");
    snap("account-setup");
    click("Använd lokalt på den här enheten");
    snap("account-local-profile");

    workshop.signIn();
    await(SessionService::clear());
    launch();
    see("Logga in igen");
    snap("account-login-again");
    type("Lösenord", "fel");
    click("Logga in igen");
    see(containing("Exception: "));
    snap("account-login-refused");

    await(SessionService::clear());
    // The session and the settings are both cleared, since a configured server would bring back
    // the "Logga in igen" screen instead of the set-up.
    SettingsService::reset();
    StandInServer selfSigned;
    selfSigned.serveTls(TestCertificate::SelfSigned);
    launch();
    click("Anslut till Dizur-server");
    type("Serveradress", selfSigned.url());
    type("Användarnamn", SampleWorkshop::username);
    type("Lösenord", SampleWorkshop::password);
    click("Logga in");
    see(containing("litar inte på certifikatet"));
    snap("account-setup-certificate");

    StandInServer secure;
    secure.serveTls(TestCertificate::Trusted);
    secure.on("GET /health", ServerAnswer::ok());
    StandInServer upgrading;
    upgrading.on("GET /health", ServerAnswer::error(308).withHeader("Location", (secure.url() + "/health").toUtf8()));
    // Just the address is replaced; the user name and password typed for the previous server are
    // still in the form.
    type("Serveradress", upgrading.url());
    click("Logga in");
    see(containing("servern skickar Dizur vidare till https://"));
    snap("account-setup-https-redirect");
}

} // namespace dizur
