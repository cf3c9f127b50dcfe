/*
 * Takes the sample server away and brings it back, or lets it return with another certificate,
 * while the shell stays open. Stopping and starting the server changes nothing on screen by
 * itself. The tests then either press something that reads, or move the clock so that the shell
 * checks again. Each then looks for what the page says of the failure and for what it shows once
 * it can read.
 */
#include "app_test.h"

namespace dizur {
namespace {

// Advancing the sandbox's clock stands in for real waiting, so a test decides when the shell
// learns of a change. Stop or start the server before calling nextCheck(), or the check meets the
// old state.
class ServerReturn : public AppTest {
protected:
    /// Lets the shell's next check find the server as it now is.
    void nextCheck() { sandbox.clock.advance(10s); }

    /// Logged in over HTTPS, the server comes back with a certificate that this computer does not trust.
    void launchAndRefuseTheCertificate()
    {
        workshop.serveTls(TestCertificate::Trusted);
        launchOnline();
        // The server is down while its certificate is exchanged, so the session begun under the
        // trusted one next meets the self-signed one.
        workshop.stop();
        workshop.serveTls(TestCertificate::SelfSigned);
        workshop.start();
    }
};

// The clicks run in order from wherever the previous screen left the shell. The failure is matched
// as part of a text, because some screens add details after it.
struct Screen {
    std::vector<Target> way;
    const char* failure;
    const char* content; ///< none where the sample's server holds nothing to show
};

} // namespace

TEST_F(ServerReturn, AScreenThatFoundNoServerReadsItAgainOnceTheShellFindsItBack)
{
    const QList<Screen> screens = {
        {{"Dokumentbibliotek"}, "Dokumentbiblioteket kunde inte hämtas.", "Oscilloskop OS-200"},
        {{"Mottagna fynd"}, "Servern tar inte emot anslutningar.", "Rörradio från 50-talet"},
        {{"3D-utskrift & reservdelar", "3D-projekt"}, "Kunde inte läsa projekten:", "Batterilucka till radio"},
        {{"Modellbibliotek"}, "Modellbiblioteket kunde inte laddas:", nullptr},
        {{beside("Inställningar", "BOM"), "Komponentlistor"}, "Servern tar inte emot anslutningar.",
            "Kontrollera mot lagret"},
        {{"Inställningar", "Kontrollera dubbletter"}, "Servern tar inte emot anslutningar.", nullptr},
    };
    launchOnline();
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.failure);
        // The server goes before the screen is opened, so the screen's very first read fails and
        // it has no earlier content to fall back on.
        workshop.stop();
        for (const Target& step : screen.way)
            click(step);
        see(containing(screen.failure));
        if (screen.content)
            EXPECT_FALSE(shows(screen.content));
        workshop.start();
        // Nothing is pressed from here on: the shell's own check has to make the open screen read
        // again.
        nextCheck();
        see("Online");
        seeGone(containing(screen.failure));
        if (screen.content)
            see(screen.content);
    }
}

TEST_F(ServerReturn, TourOfPagesWhichSayTheirFiguresAreTheLastReadWhileTheServerIsGone)
{
    const QString notice = u"Servern är offline. Sidan visar senast lästa uppgifter."_s;
    struct Page {
        std::vector<Target> way;
        const char* content;
        const char* shot;
    };
    // Order matters here, since a way may begin on the page before it. "Batterilucka till radio"
    // is clicked in the list that the "3D-projekt" entry opened, and "Förstärkare med brum" in the
    // list of active projects.
    const QList<Page> pages = {
        {{}, "Lagerposter", "stock-overview-last-read"}, // where the shell opens
        {{"Verktyg"}, "Lödstation", nullptr},
        {{"Dokumentbibliotek"}, "Oscilloskop OS-200", nullptr},
        {{"Mottagna fynd"}, "Rörradio från 50-talet", nullptr},
        {{"3D-utskrift & reservdelar", "3D-projekt"}, "Batterilucka till radio", nullptr},
        {{"Batterilucka till radio"}, "2 delgrupper", nullptr},
        {{beside("Inställningar", "BOM"), "Komponentlistor"}, "Kontrollera mot lagret", nullptr},
        {{"Projekt", "Aktiva projekt"}, "Förstärkare med brum", nullptr},
        {{"Förstärkare med brum"}, "Arbetsjournal", nullptr},
    };
    launchOnline();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.content);
        for (const Target& step : page.way)
            click(step);
        // The page must have read its content while the server was there; only then are there last
        // read figures for the notice to speak of.
        see(page.content);
        EXPECT_FALSE(shows(notice));
        workshop.stop();
        nextCheck();
        see("Offline");
        see(notice);
        see(page.content);
        if (page.shot)
            snap(page.shot);
        // Each round ends online with the notice gone, so the next page starts from a working
        // server.
        workshop.start();
        nextCheck();
        see("Online");
        seeGone(notice);
    }

    // A page whose own read failed shows no figures, and says why itself.
    click("Verktyg");
    // Waiting for the tool first proves that the later failure comes from "Uppdatera" and not from
    // the opening read.
    see("Lödstation");
    workshop.stop();
    click("Uppdatera");
    see("Servern tar inte emot anslutningar.");
    see("Offline");
    EXPECT_FALSE(shows(notice));
}

TEST_F(ServerReturn, AListThatFailedWhileTheServerWasAwayComesBackWithIt)
{
    launchOnline();
    click("Verktyg");
    see("Lödstation");
    workshop.stop();
    click("Uppdatera");
    see("Servern tar inte emot anslutningar.");
    workshop.start();
    // The failed list is left alone, so the tool can only return through a read that the shell's
    // check set off.
    nextCheck();
    see("Lödstation");
}

TEST_F(ServerReturn, AThreeDProjectThatFailedToReloadReadsTheServerAgainOnceItIsBack)
{
    launchOnline();
    click("3D-utskrift & reservdelar");
    click("3D-projekt");
    click("Batterilucka till radio");
    see("2 delgrupper");
    workshop.stop();
    click("Uppdatera");
    see(containing("Servern tar inte emot anslutningar."));
    workshop.start();
    nextCheck();
    // The error has to go as well as the content return, as a page could show both at once.
    seeGone(containing("Servern tar inte emot anslutningar."));
    see("2 delgrupper");
}

TEST_F(ServerReturn, TourOfTheHandbookWhoseUsersPicturesMetARefusedCertificate)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "The tests' certificates are made with OpenSSL's own tool, which the Windows tests lack.";
#endif
    launchAndRefuseTheCertificate();
    click("Dizur för dummies");
    click(beside("Färgringskalkylator", "Översikt"));
    // The handbook says nothing of the users' pictures that it could not list; the articles stand.
    see("Felsökning light");
    // An absence proves nothing while a read is still under way, so the page comes to rest before
    // the two checks.
    settle();
    EXPECT_FALSE(shows("Användarupplevelser"));
    EXPECT_FALSE(shows(containing("Användarupplevelserna")));
    click("Fäll in menyn"); // so that the narrow shot shows the page, not the menu over it
    snap("dummies-refused-certificate");
}

TEST_F(ServerReturn, TourOfADocumentActionThatMetARefusedCertificate)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "The tests' certificates are made with OpenSSL's own tool, which the Windows tests lack.";
#endif
    workshop.serveTls(TestCertificate::Trusted);
    launchOnline();
    click("Dokumentbibliotek");
    click("Oscilloskop OS-200");
    // The document is opened under the trusted certificate, which leaves the action itself as the
    // first thing pressed after the change.
    workshop.stop();
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    click("Öppna PDF");
    see("Åtgärden kunde inte bekräftas. Kontrollera servern och uppdatera biblioteket innan du försöker igen.");
    click("Fäll in menyn");
    snap("documents-change-refused-certificate");
}

} // namespace dizur
