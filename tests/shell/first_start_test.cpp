#include "app_test.h"

#include "services/account/session_service.h"
#include "services/api/api_service.h"

namespace dizur {
namespace {

class FirstStart : public AppTest {
protected:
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
    click("Använd lokalt på den här enheten");
    type("Profilnamn", "  ");
    click("Skapa lokal profil");
    click("Använd lokalt på den här enheten");
    type("Profilnamn", " Garaget ");
    click("Skapa lokal profil");

    for (int start = 0; start < 2; ++start) {
        see("ELEKTRONIKTRYVO");
        see("Garaget");
        sandbox.clock.advance(30s);
        EXPECT_FALSE(shows(containing("Serverstatus")) || shows("Mottagna fynd") || shows("Dokumentbibliotek"));
        launch();
    }
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(FirstStart, LoginReportsFailuresAndSavesTheAddressThatItUsed)
{
    launch();
    click("Anslut till Dizur-server");
    fillInLogin("fel");
    workshop.once("GET /health", ServerAnswer::error(503));
    click("Logga in");
    see("Exception: Servern svarar inte");
    EXPECT_EQ(workshop.count("POST /api/auth/login"), 0);

    workshop.hold("POST /api/auth/login");
    type("Lösenord", SampleWorkshop::password);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    workshop.waitFor("POST /api/auth/login");
    type("Serveradress", "http://annan.invalid");
    workshop.release();
    see("Online");
    EXPECT_EQ(SettingsService::load().serverUrl, workshop.url());
    EXPECT_EQ(workshop.count("POST /api/auth/login"), 1);

    settle();
    workshop.stop();
    sandbox.clock.advance(10s);
    see("Offline");
}

TEST_F(FirstStart, ARefusedRefreshLeadsToTheLoginAtTheNextStart)
{
    const AppSettings settings = workshop.signIn();
    workshop.endSessions();
    errorOf(ApiService(settings).stock().listInventory(settings.workshopId()));
    launch();
    type("Lösenord", "fel");
    click("Logga in igen");
    see(containing("Exception: "));
    type("Lösenord", SampleWorkshop::password);
    press(Qt::Key_Return);
    see("Online");
}

TEST_F(FirstStart, UnreadableSettingsAreShownAndKept)
{
    sandbox.preferences.set("dizur_mode", "local");
    sandbox.preferences.set("dizur_user_id", "sju");
    launch();
    see(containing("Kunde inte läsa inställningarna: "));
    sandbox.preferences.remove("dizur_user_id");
    click("Försök igen");
    see("ELEKTRONIKTRYVO");
}

TEST_F(FirstStart, Tour)
{
    sandbox.preferences.set("dizur_mode", "local");
    sandbox.preferences.set("dizur_user_id", "sju");
    launch();
    see(containing("Kunde inte läsa inställningarna: "));
    snap("account-unreadable-settings");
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
}

} // namespace dizur
