/*
 * Types something into a page or form, tries to leave it, and checks whether the app asks before
 * dropping it. The ways out are the sidebar, the window's close, the mouse's back button, another
 * section and an action that replaces the content. "Avbryt" must keep what was typed and "Kasta"
 * must let it go, while untouched pages must not ask. Other tests end the session or stop the
 * server in the middle of the work, and check that unsaved text outlives the new login or the
 * server's return.
 */
#include "app_test.h"
#include "services/api/server_reachability.h"
#include "widgets/pcb/photo_canvas.h"

namespace dizur {
namespace {

// Used for the checks that the question is shown as well as for those that it is absent. With
// separate texts, a changed wording could make the absence checks pass for no reason.
const QString question = u"Kasta ändringarna?"_s;

class Leaving : public AppTest {
protected:
    /// As the window's close button, Alt+F4 and the host's close message do. Tells whether it closed at once.
    bool closeTheWindow() { return rootWidget().close(); }

    /// A window that has closed is shown again, so that the test can end what it holds.
    void seeTheWindowClosed()
    {
        // The window may close some time after the click that allowed it, so this waits for it
        // instead of checking once.
        waitUntil([this] { return !rootWidget().isVisible(); });
        rootWidget().show();
    }

    void openIntake()
    {
        click("Komponenter");
        click("Inventera");
    }

    void reviewAPastedList()
    {
        openIntake();
        click("Lista / sortimentslåda");
        click("Klistra in lista");
        // Three lines, which is where the "3 rader tolkade" that the tests look for comes from.
        type(containing("Exempel:"), u"2 x 10 kΩ 0805\n3 x 100 nF 0805\n1 x BC547"_s);
        click("Tolka");
    }

    void openProject()
    {
        click("Fäll in menyn");
        click("Projekt");
        click("Förstärkare med brum");
        see("Textstycke");
        // Lets the loading of the project finish, so that a late answer does not disturb what a
        // test types next.
        settle();
    }

    /// The mouse's back button, pressed over the page.
    void mouseBack() { clickAt(&rootWidget(), {600, 790}, Qt::BackButton); }

    void logInAgain()
    {
        // The same label is clicked twice: first to open the login, then, with the password filled
        // in, to send it.
        click("Logga in igen");
        type("Lösenord", SampleWorkshop::password);
        click("Logga in igen");
    }
};

} // namespace

TEST_F(Leaving, TheSidebarAndTheWindowsCloseAskBeforeAReviewedListOrAFormIsDropped)
{
    launchLocal();
    reviewAPastedList();
    see(containing("3 rader tolkade"));

    click("Verktyg");
    see(question);
    click("Avbryt");
    // A refused close returns false at once and leaves the question open, which is why an "Avbryt"
    // follows.
    EXPECT_FALSE(closeTheWindow());
    click("Avbryt");
    see(containing("3 rader tolkade"));
    EXPECT_TRUE(rootWidget().isVisible());
    click("Verktyg");
    click("Kasta");
    seeGone(containing("3 rader tolkade"));

    // Nothing typed, nothing asked.
    openIntake();
    click("Lägg in manuellt");
    // Leaves the untouched form, so the sidebar click after it has nothing to ask about.
    click("Avbryt");
    click("Verktyg");
    EXPECT_FALSE(shows(question));
    openIntake();
    click("Lägg in manuellt");
    type("Namn *", u"Metallfilm"_s);
    EXPECT_FALSE(closeTheWindow());
    // The answer that drops the form also completes the close that was refused above, so no second
    // close is needed.
    click("Kasta");
    seeTheWindowClosed();
}

TEST_F(Leaving, TheSidebarAsksBeforeAPastedBomOrATypedVideoFolderIsDropped)
{
    const QString list = u"2 x 10 kΩ 0805\n3 x 100 nF 0805\n1 x BC547"_s;
    // One row for each kind of input: `fill` makes the unsaved change, `kept` checks it after
    // "Avbryt", and `field` must be gone after "Kasta".
    const struct {
        const char* name;
        std::function<void()> fill;
        Target field;
        /// Whether what was filled in is still shown.
        std::function<bool()> kept;
    } pages[] = {
        {"BOM",
            [&] {
                click("BOM");
                click("Komponentlistor");
                type(containing("Exempel:"), list);
                click("Kontrollera mot lagret");
                see("3 BOM-rader");
            },
            containing("Exempel:"), [&] { return valueOf(containing("Exempel:")) == list; }},
        {"video",
            [this] {
                click("Inställningar");
                click("Videolagring");
                type("Lokal videomapp", sandbox.path(u"videor"_s));
            },
            "Lokal videomapp", [this] { return valueOf("Lokal videomapp") == sandbox.path(u"videor"_s); }},
        {"a video switch",
            [this] {
                click("Inställningar");
                click("Videolagring");
                // The switch starts on, so the click turns it off, and a kept change means that it
                // is not selected.
                click("Automatisk lokal kopia");
            },
            "Automatisk lokal kopia", [this] { return !isSelected("Automatisk lokal kopia"); }},
    };
    // In server mode, where the automatic copy of server videos can be chosen.
    launchOnline();
    // The rounds share one window. Each ends on "Verktyg" after "Kasta", and the next `fill` finds
    // its own way from there.
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        page.fill();
        click("Verktyg");
        see(question);
        click("Avbryt");
        EXPECT_TRUE(page.kept());
        click("Verktyg");
        click("Kasta");
        seeGone(page.field);
    }
}

TEST_F(Leaving, APastedBomAsksBeforeAnotherListTakesItsPlace)
{
    const QString pasted = u"2 x 10 kΩ 0805\n3 x 100 nF 0805\n1 x BC547"_s;
    const QString file = sandbox.makeFile("lista.txt", "5 x 1 kΩ 0603\n");
    const struct {
        const char* name;
        std::function<void()> replace;
    } ways[] = {
        {"a new list", [this] { click("Ny BOM"); }},
        {"an imported file",
            [&] {
                // The file is queued inside the action because `replace` runs twice in each round,
                // and each run needs a pick of its own.
                sandbox.pickers.willPick(file);
                click("Importera TXT / CSV / TSV");
            }},
    };
    launchLocal();
    click("BOM");
    click("Komponentlistor");
    // What replaces nothing asks nothing.
    click("Ny BOM");
    // The field is still untouched, so "Ny BOM" has nothing to drop.
    EXPECT_FALSE(shows(question));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        type(containing("Exempel:"), pasted);
        click("Kontrollera mot lagret");
        see("3 BOM-rader");
        way.replace();
        see(question);
        click("Avbryt");
        EXPECT_EQ(valueOf(containing("Exempel:")), pasted);
        // The same replacement again, now confirmed. It must still work after having been
        // cancelled once.
        way.replace();
        click("Kasta");
        seeGone("3 BOM-rader");
        // Compared by inequality because the two ways leave different contents behind: a new list
        // or the imported file.
        EXPECT_NE(valueOf(containing("Exempel:")), pasted);
    }
}

TEST_F(Leaving, TheMouseBackButtonKeepsAPageThatTheUserChoseToKeep)
{
    const QString folder = sandbox.path(u"videor"_s);
    launchLocal();
    click("Inställningar");
    click("Videolagring");
    type("Lokal videomapp", folder);

    mouseBack();
    see(question);
    click("Avbryt");
    // Neither asked again nor taken to the overview, which would close every page.
    settle();
    EXPECT_FALSE(shows(question));
    EXPECT_EQ(valueOf("Lokal videomapp"), folder);

    mouseBack();
    click("Kasta");
    seeGone("Lokal videomapp");
    // One step back from the video page is the settings page. Landing further back would mean that
    // a single press was handled twice.
    see("Byt lokal/server-profil");
    EXPECT_FALSE(shows(question));
}

TEST_F(Leaving, NothingTypedClosesTheWindowAtOnce)
{
    launchLocal();
    openIntake();
    click("Lägg in manuellt");
    // An opened form without input is not unsaved work, so the close goes through and returns
    // true.
    EXPECT_TRUE(closeTheWindow());
    seeTheWindowClosed();
}

TEST_F(Leaving, AProjectAsksBeforeTheSidebarOrTheWindowDropsAHalfTypedSegmentOrQuestion)
{
    launchOnline();
    openProject();
    type("Textstycke", u"Bytt C12, brummet kvar"_s);
    click("Lager");
    see(question);
    click("Avbryt");
    EXPECT_EQ(valueOf("Textstycke"), "Bytt C12, brummet kvar");

    // Empties the first field, so that the next question can only be due to the text typed in the
    // chat.
    type("Textstycke", {});
    click("AI-chat");
    type("Fråga AI om projektet...", u"Varför brummar den?"_s);
    click("Lager");
    click("Avbryt");
    EXPECT_EQ(valueOf("Fråga AI om projektet..."), "Varför brummar den?");
    // The window's close must ask for the same chat text that the sidebar has just asked about.
    EXPECT_FALSE(closeTheWindow());
    click("Kasta");
    seeTheWindowClosed();
}

TEST_F(Leaving, AFormWhoseSaveMetAnEndedSessionComesBackAndSurvivesTheNewLogin)
{
    launchOnline();
    openIntake();
    click("Lägg in manuellt");
    type("Namn *", u"Metallfilm"_s);
    type("Värde", u"4700"_s);
    // The sessions end after the form is filled in, so it is the save that meets the refusal, with
    // unsaved input on the screen.
    workshop.endSessions();
    click("Spara i lager");
    click("Spara som Oplacerad");
    see(u"Din Dizur-session behöver förnyas."_s);
    see(containing("Inte inloggad"));
    logInAgain();
    see("Ladda om Dizur?");
    // The new login offers a reload, which would drop the form. Declining it must leave the form
    // as it was.
    click("Avbryt");
    EXPECT_EQ(valueOf("Namn *"), "Metallfilm");
    EXPECT_EQ(valueOf("Värde"), "4700");
    // Saving once more with the unchanged form shows that the page now works with the new session.
    click("Spara i lager");
    click("Spara som Oplacerad");
    seeGone("Lägg till komponent");
    see(containing("Metallfilm"));
}

TEST_F(Leaving, TourOfAnEndedSessionsRefusalWhichGoesOnceTheNewLoginHasSucceeded)
{
    launchOnline();
    openIntake();
    click("Lägg in manuellt");
    type("Namn *", u"Metallfilm"_s);
    workshop.endSessions();
    click("Spara i lager");
    click("Spara som Oplacerad");
    see("Exception: Inte inloggad.");
    // A login that fails leaves it, since the session has still ended.
    click("Logga in igen");
    type("Lösenord", u"fel"_s);
    click("Logga in igen");
    see(containing("Fel"));
    // Closes the login after the wrong password and returns to the form, where the earlier refusal
    // must still stand.
    click("Avbryt");
    see("Exception: Inte inloggad.");
    logInAgain();
    see("Ladda om Dizur?");
    click("Avbryt");
    EXPECT_EQ(valueOf("Namn *"), "Metallfilm");
    // The message goes without a new save, so it is the successful login that clears it.
    seeGone("Exception: Inte inloggad.");
    snap("stock-new-lot-after-new-login");
}

TEST_F(Leaving, ANoteOnTheReadCopyOutlivesTheNewLoginAfterSynka)
{
    launchOnline();
    openProject();
    // The project was loaded while the server ran. Leaving and opening it again with the server
    // stopped brings up the read copy.
    workshop.stop();
    click("Tillbaka");
    click("Förstärkare med brum");
    see(containing("OFFLINE – läskopia från"));
    const QString noteField = u"Vad har du mätt, gjort eller kommit fram till?"_s;
    type(noteField, u"Ripplet är nere på 40 mV."_s);
    // This note is stored as something for "Synka" to send. The one typed after it stays unsaved
    // in the field and is the one that must survive.
    click("Lägg till lokalt");
    type(noteField, u"12,1 V på TP3"_s);

    workshop.start();
    // The server is back but has ended the session, so "Synka" meets a refused login rather than a
    // missing connection.
    workshop.endSessions();
    click("Synka");
    see(u"Din Dizur-session behöver förnyas."_s);
    logInAgain();
    see("Ladda om Dizur?");
    click("Avbryt");
    EXPECT_EQ(valueOf(noteField), "12,1 V på TP3");
}

TEST_F(Leaving, TheReadCopyGivesWayWhenTheShellFindsTheServerBackUnlessANoteIsBeingWritten)
{
    const QString banner = u"OFFLINE – läskopia från"_s;
    const QString noteField = u"Vad har du mätt, gjort eller kommit fram till?"_s;
    launchOnline();
    openProject();
    // The untouched round goes first because it ends on the live project page, from which the
    // second round can repeat the same steps.
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "writing" : "nothing typed");
        workshop.stop();
        click("Tillbaka");
        click("Förstärkare med brum");
        see(containing(banner));
        if (writing)
            type(noteField, u"12,1 V på TP3"_s);
        // Read before the server starts, so that a return noticed early is still counted as a new
        // one.
        const int returns = serverReturns();
        workshop.start();
        sandbox.clock.advance(10s);
        waitUntil([&] { return serverReturns() > returns; });
        // Leaves the read copy open with the note in it for the checks after the loop.
        if (writing)
            break;
        seeGone(containing(banner));
        see("Textstycke");
    }
    // The server's return has been noticed by now. Settling gives a wrong replacement of the page
    // time to happen before the banner is checked.
    settle();
    see(containing(banner));
    EXPECT_EQ(valueOf(noteField), "12,1 V på TP3");
    click("Försök igen");
    // The automatic switch holds back quietly, but a retry that the user asks for would drop the
    // note, so it asks.
    see(question);
    click("Kasta");
    seeGone(containing(banner));
}

TEST_F(Leaving, Tour)
{
    launchLocal();
    reviewAPastedList();
    click("Verktyg");
    see(question);
    snap("shell-sidebar-asks");
    click("Kasta");

    openIntake();
    click("Lägg in manuellt");
    type("Namn *", u"Metallfilm"_s);
    // The result is not checked here; the question that follows shows that the close was held
    // back.
    closeTheWindow();
    see(question);
    snap("shell-close-asks");
    click("Avbryt");
    seeGone(question);
    // The first "Avbryt" answered the question and this one belongs to the form, which it closes
    // without asking again.
    click("Avbryt");
    seeGone("Lägg till komponent");

    click("BOM");
    click("Komponentlistor");
    type(containing("Exempel:"), u"2 x 10 kΩ 0805\n3 x 100 nF 0805\n1 x BC547"_s);
    click("Kontrollera mot lagret");
    see("3 BOM-rader");
    click("Verktyg");
    see(question);
    snap("shell-bom-asks");
    click("Avbryt");
}

TEST_F(Leaving, AnotherSectionOfAProjectAsksBeforeAReadingTypedOnItsBoardIsDropped)
{
    const QString reading = u"1k / 4,7k / 2.2M"_s;
    openLocalProjectBoards(withPoint(photographedBoard("Huvudkort"), "GND", {0.2, 0.2}));
    click("Huvudkort");
    click("Snabbsökning");
    select("Mätmetod", "Resistans");
    click("Starta");
    // The photo is looked up next, so the view that "Starta" brings up has to be in place first.
    settle();
    auto* photo = widget<PhotoCanvas>();
    // The position is a fraction of the photo, turned into view coordinates. 0.6, 0.6 lies well
    // away from the existing point at 0.2, 0.2, so the click starts a new reading instead of
    // hitting that point.
    clickAt(photo, photo->toView({0.6, 0.6}).toPoint());
    type(reading, "4,7k");

    click("Arbetsjournal");
    see(question);
    click("Avbryt");
    EXPECT_EQ(valueOf(reading), "4,7k");
    // Choosing the section that is already open drops nothing, so it must not ask.
    click("Kretskort & schema");
    EXPECT_FALSE(shows(question));
    click("Arbetsjournal");
    click("Kasta");
    see("Sök i arbetsjournalen...");

    // Nothing typed, nothing asked.
    click("Kretskort & schema");
    see("Apparatöversikt");
    // The discarded reading must not return with the board. If it did, leaving again would ask
    // once more.
    EXPECT_FALSE(shows(reading));
    click("Arbetsjournal");
    see("Sök i arbetsjournalen...");
    EXPECT_FALSE(shows(question));
}

} // namespace dizur
