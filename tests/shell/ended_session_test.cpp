/*
 * Ends the server's sessions under an application that runs or is about to start, and follows the
 * offer to log in again until work can go on. A successful login reloads the screens, so unsaved
 * input has to be asked about first and must survive "Avbryt". The workshop plays the server, and
 * its request counts show what was sent again and what was not.
 */
#include "app_test.h"

#include "services/account/session_service.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

/// A note that is sent to the server, and counts as unsaved while it holds text.
class NoteDialog : public Dialog {
public:
    explicit NoteDialog(AppSettings settings) : m_settings(std::move(settings))
    {
        setTitle(u"Anteckning"_s);
        setContent(textField(u"Text"_s, m_text));
        setActions({cancelButton(), filledButton(u"Spara"_s, [this] { return save(); })});
    }

    bool hasUnsavedInput() const override { return !m_text.isEmpty(); }

private:
    Task<> save()
    {
        // A request that needs the session is enough here. If it fails, the exception skips
        // close(), so the dialog stays open with its text.
        co_await ApiService(m_settings).registers().listTools(m_settings.workshopId());
        close();
    }

    AppSettings m_settings;
    QString m_text;
};

class EndedSession : public AppTest {
protected:
    void openNote()
    {
        Page* page = widget<PageStack>()->pages().last();
        page->run(page->open<NoteDialog>(SettingsService::load()));
        see("Anteckning");
    }

    void logInAgain()
    {
        // The same words name the button of the offer and that of the login: the first click opens
        // the login, the last one sends the password.
        click("Logga in igen");
        type("Lösenord", SampleWorkshop::password);
        click("Logga in igen");
    }

    const QString offer = u"Din Dizur-session behöver förnyas."_s;
};

} // namespace

TEST_F(EndedSession, TheLoginOfferedOverTheScreensAsksBeforeItsReloadDiscardsInput)
{
    launchOnline();
    settle();
    openNote();
    type("Text", "Byt C12");
    workshop.endSessions();
    click("Spara");
    see(offer);
    // The offer has to outlast a minute, since logInAgain() clicks it.
    sandbox.clock.advance(60s);
    logInAgain();
    see("Ladda om Dizur?");
    click("Avbryt");
    EXPECT_EQ(valueOf("Text"), "Byt C12");
    // "Avbryt" declined only the reload. The new login holds, so the same note can now be saved.
    click("Spara");
    seeGone("Anteckning");
    EXPECT_EQ(workshop.count("POST /api/auth/refresh"), 1);

    // With nothing typed, the login reloads everything at once.
    workshop.endSessions();
    openNote();
    click("Spara");
    click("Logga in igen");
    press(Qt::Key_Escape);
    // Leaving the login with Escape must not withdraw the offer.
    see(offer);
    logInAgain();
    seeGone("Anteckning");
    see("Online");
    EXPECT_FALSE(shows("Ladda om Dizur?") || shows(offer));
    EXPECT_EQ(widget<PageStack>()->pages().size(), 3);
}

TEST_F(EndedSession, AListThatTheEndedSessionCouldNotReadIsReadAgainOnceTheNewLoginHasSucceeded)
{
    launchOnline();
    click("Verktyg");
    see("Lödstation");
    workshop.endSessions();
    click("Uppdatera");
    see(containing("Inte inloggad"));
    EXPECT_FALSE(shows("Lödstation"));
    // What is typed meanwhile holds the reload back, and with it the new read, until it has gone.
    click("Lägg till verktyg");
    type("Namn", "Tång");
    logInAgain();
    see("Ladda om Dizur?");
    click("Avbryt");
    EXPECT_EQ(valueOf("Namn"), "Tång");
    // Escape does not drop typed text without asking. Once "Kasta" has discarded it, the waiting
    // reload goes ahead by itself and the tools are read again.
    press(Qt::Key_Escape);
    click("Kasta");
    see("Lödstation");
    seeGone(containing("Inte inloggad"));
}

TEST_F(EndedSession, TheNextStartAsksForThePasswordEvenWhenTheProgramEndsWhileTheTokensAreCleared)
{
    const AppSettings settings = workshop.signIn();
    workshop.endSessions();
    int removals = 0;
    sandbox.secureStore.beforeRemove = [&](const QString&) {
        // The count is 0 at the first removal, which passes, and 1 at the second, which throws.
        // The tokens are thus only partly cleared, as when the program ends in between.
        if (removals++ > 0)
            throw Error(u"Programmet avslutades"_s);
    };
    errorOf(ApiService(settings).stock().listInventory(settings.workshopId()));
    launch();
    see("Din Dizur-session behöver förnyas. Server, lager och projekt påverkas inte.");
}

TEST_F(EndedSession, AStartWithoutTheServerGoesOnLoggedOutAndOffersTheLoginWhereTheServerIsNeeded)
{
    // The copy needs both a session and a running server, so it is made before either is taken
    // away.
    downloadStockCopy();
    await(SessionService::clear());
    workshop.stop();
    launch();
    see("Logga in igen");
    click("Avbryt");
    see("OFFLINE – lagerkopia, uttag och påfyllning");
    EXPECT_FALSE(shows(offer));

    workshop.start();
    click("Kontrollera serveranslutningen");
    see(offer);
    logInAgain();
    see("Online");
    seeGone(offer);
    EXPECT_TRUE(await(SessionService::hasSession()));
}

TEST_F(EndedSession, AChangeThatIsNeverSentTwiceStillOffersTheLoginAndGoesThroughAfterIt)
{
    const QString edit = u"POST /api/workshops/*/documents/*/metadata"_s;
    launchOnline();
    click("Dokumentbibliotek");
    click("Oscilloskop OS-200");
    click("Redigera uppgifter");
    type("Revision", u"C"_s);
    workshop.endSessions();
    click("Spara uppgifter");
    see(offer);
    // The refused change was sent once and not repeated on its own; the second one counted below
    // comes from the user's new click after the login.
    EXPECT_EQ(workshop.count(edit), 1);
    logInAgain();
    see("Ladda om Dizur?");
    click("Avbryt");
    EXPECT_EQ(valueOf("Revision"), "C");
    click("Spara uppgifter");
    see("Dokumentuppgifter sparade. Originalfilen är oförändrad.");
    EXPECT_EQ(workshop.count(edit), 2);
}

// The name is the profile's, but the server may have given it to a new account since, or another server may answer at
// the address: that account's session must not serve this profile's queues, copies and workshop.
TEST_F(EndedSession, TourOfALoginAgainThatSignsInAnotherAccountWhichKeepsNoneOfItsTokens)
{
    workshop.signIn();
    await(SessionService::clear());
    launch();
    see("Din Dizur-session behöver förnyas. Server, lager och projekt påverkas inte.");
    const Json profileUser = workshop.user;
    // The password is still right, so the server accepts the login; only the account's id tells
    // that it is not the profile's.
    workshop.user.set("id", SampleWorkshop::ownerId + 1);
    type("Lösenord", SampleWorkshop::password);
    click("Logga in igen");
    see("Exception: Servern loggade in ett annat konto än det som den här profilen hör till, så inloggningen används "
        "inte. Byt profil under Inställningar för att använda det kontot.");
    snap("account-login-again-other-account");
    // The tokens of the other account must not be stored, or a later start would use them for this
    // profile.
    EXPECT_TRUE(sandbox.secureStore.values.isEmpty());

    workshop.user = profileUser;
    click("Logga in igen");
    see("Online");
    EXPECT_TRUE(await(SessionService::hasSession()));
}

TEST_F(EndedSession, Tour)
{
    launchOnline();
    settle();
    workshop.endSessions();
    // An empty note will do: saving sends the request regardless of the text, and its failure
    // brings the offer.
    openNote();
    click("Spara");
    see(offer);
    snap("shell-login-offer");
    click("Logga in igen");
    snap("shell-login-again");
}

} // namespace dizur
