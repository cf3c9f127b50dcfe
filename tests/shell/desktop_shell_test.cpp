/*
 * Drives the application's window through its menu, its stack of pages, the keyboard focus and the
 * connection status, in local mode and against the sample server. The tests launch the
 * application, except the one that places a bare window. States that depend on time are reached by
 * advancing the sandbox's clock, and those that depend on the server by stopping, holding or
 * restarting the workshop. Where a test runs at two widths, it takes less than 760 as narrow and
 * expects the menu to behave differently there.
 */
#include "app_test.h"

#include "shell/app_view.h"

#include <QApplication>
#include <QScreen>

namespace dizur {
namespace {

class Shell : public AppTest {
protected:
    // The point is in the root widget's coordinates and must lie inside the window: at a height of
    // 800, y = 790 is just above the lower edge.
    void mouseBack() { clickAt(&rootWidget(), {600, 790}, Qt::BackButton); }
    qsizetype openPages() { return widget<PageStack>()->pages().size(); }

    /// As when the user works in another program for a while and comes back.
    void leaveTheWindowAndComeBack()
    {
        // A second top-level window takes the activation from the application's own. The window
        // system grants activation asynchronously, so each change is waited for before the next
        // step relies on it.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        waitUntil([&] { return elsewhere.isActiveWindow(); });
        rootWidget().activateWindow();
        waitUntil([this] { return rootWidget().isActiveWindow(); });
    }

    static QString focused()
    {
        // An empty name can mean no focus, but also a focused widget that has no accessible name,
        // so focusesNoControl() looks at the widget itself.
        return QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString();
    }

    bool focusesNoControl() { return !QApplication::focusWidget() || QApplication::focusWidget() == &rootWidget(); }
};

} // namespace

TEST_F(Shell, BackWalksDownTheFirstPagesAndARouteReplacesThemAll)
{
    launchLocal();
    // A start leaves three pages on the stack. One step back takes the top one away and uncovers
    // the page that shows "Sök i hela Dizur".
    EXPECT_EQ(openPages(), 3);
    mouseBack();
    see("Sök i hela Dizur");
    EXPECT_EQ(openPages(), 2);

    // A choice in the menu replaces the stack instead of adding to it: two pages become one, not
    // three.
    click("Inställningar");
    EXPECT_EQ(openPages(), 1);
    EXPECT_TRUE(isSelected(beside("Identifiera", "Inställningar")));
    // Only one page is left, with nothing beneath it to uncover, yet back still has to lead to the
    // stock overview.
    mouseBack();
    EXPECT_FALSE(isSelected(beside("Identifiera", "Inställningar")));
    EXPECT_TRUE(isSelected(beside("Lagerhantering", "Översikt")));
}

TEST_F(Shell, TheStockOverviewInTheMenuLeadsBackFromAViewThatTheOverviewOpened)
{
    const std::initializer_list<std::pair<const char*, const char*>> shortcuts{
        {"Inventera från lista", "Öppna listinventering"},
        {"BOM-kontroll", "Öppna BOM-kontroll"},
        {"Lagerinställningar", "Nytt förvaringsställe"},
    };
    for (const bool server : {false, true}) {
        for (const int width : {1280, 700}) {
            // Each round launches anew, which ends the running application, so no open page is
            // carried over from the round before.
            server ? launchOnline() : launchLocal();
            rootWidget().resize(width, 800);
            if (width < 760)
                click("Fäll in menyn");
            for (const auto& [shortcut, landing] : shortcuts) {
                SCOPED_TRACE(u"%1, %2 wide, %3"_s.arg(server ? u"server"_s : u"local"_s).arg(width).arg(shortcut));
                click(shortcut);
                see(landing);
                // The narrow menu leads to the overview by "Lager", the wide one by an entry that
                // is found through its neighbour. Target is spelled out to give both branches of
                // the conditional a common type.
                click(width < 760 ? Target("Lager") : beside("Lagerhantering", "Översikt"));
                seeGone(landing);
                see("Sök i hela Dizur");
                // Three pages, as after a start: the view that the shortcut opened must not stay
                // on the stack.
                EXPECT_EQ(openPages(), 3);
            }
        }
    }
}

TEST_F(Shell, AfterAThemeChangeTheMenuMarksTheStockOverviewInEitherModeAndWidth)
{
    for (const bool server : {false, true}) {
        for (const int width : {1280, 700}) {
            SCOPED_TRACE(u"%1, %2 wide"_s.arg(server ? u"server"_s : u"local"_s).arg(width).toStdString());
            server ? launchOnline() : launchLocal();
            rootWidget().resize(width, 800);
            click("Inställningar");
            see("Utseende");
            // Choosing the opposite of the present theme makes every round a real change,
            // whichever theme the previous round left.
            click(WorkshopTheme::isDark() ? "Ljust" : "Mörkt");
            seeGone("Utseende");
            see("Lageröversikt");
            EXPECT_TRUE(isSelected(width < 760 ? Target("Lager") : beside("Lagerhantering", "Översikt")));
            EXPECT_FALSE(isSelected("Inställningar"));
        }
    }
}

TEST_F(Shell, AtTheStartAndAfterAThemeChangeTheWindowFocusesNothingAndTabStartsAtThePage)
{
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "local");
        server ? launchOnline() : launchLocal();
        see("Lageröversikt");
        // The window came up, as it comes back below, without focusing a control by the order in which they were made,
        // such as a button of the menu.
        EXPECT_TRUE(focusesNoControl()) << focused().toStdString();
        click("Inställningar");
        const QString other = WorkshopTheme::isDark() ? u"Ljust"_s : u"Mörkt"_s;
        // The button is reached with Tab because this is about focus by keyboard. The limit of 40
        // presses lets the test go on to its checks if the button never gets the focus, instead of
        // looping forever.
        for (int presses = 0; presses < 40 && focused() != other; ++presses)
            press(Qt::Key_Tab);
        press(Qt::Key_Space);
        seeGone("Utseende");
        see("Lageröversikt");
        leaveTheWindowAndComeBack();
        EXPECT_TRUE(focusesNoControl()) << focused().toStdString();
        // With nothing focused, the first Tab must land on the page's own back button and not in
        // the menu.
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), u"Tillbaka"_s);
    }
}

TEST_F(Shell, TourOfTheShellThatTheWindowComesBackToAfterAThemeChosenByTheKeyboard)
{
    launchOnline();
    click("Inställningar");
    const QString other = WorkshopTheme::isDark() ? u"Ljust"_s : u"Mörkt"_s;
    for (int presses = 0; presses < 40 && focused() != other; ++presses)
        press(Qt::Key_Tab);
    // Tab and Space put Qt into its keyboard way of showing focus, so a control that wrongly held
    // the focus could show it in the picture below.
    press(Qt::Key_Space);
    see("Lageröversikt");
    leaveTheWindowAndComeBack();
    EXPECT_TRUE(focusesNoControl()) << focused().toStdString();
    snap(u"shell-after-keyboard-theme-change"_s);
}

TEST_F(Shell, APageOpenedFromAPageByTheMouseFocusesNothingOfTheMenuAndDrawsNoRings)
{
    launchOnline();
    click("Inställningar");
    QStringList focusedOutsideThePages;
    // Focus is recorded as it moves, since a look afterwards would miss a menu button that held it
    // only for a moment. A null widget means that the focus left without a new owner, which is
    // allowed.
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            if (now && !widget<PageStack>()->isAncestorOf(now))
                focusedOutsideThePages.append(now->accessibleName());
        });
    click("Offlinelagring");
    see("Tillbaka");
    // The lambda refers to local variables while qApp outlives this test, so the connection must
    // end here.
    QObject::disconnect(watch);
    EXPECT_EQ(focusedOutsideThePages, QStringList());
    // Qt sets this attribute on a window when the focus is moved by keyboard; a mouse click must
    // not leave it set.
    EXPECT_FALSE(rootWidget().testAttribute(Qt::WA_KeyboardFocusChange));
}

TEST_F(Shell, GroupsKeepTheirStateAndANarrowMenuClosesOnAChoice)
{
    launchLocal();
    // Opens the group that holds "Byggprojekt". Nothing opens it again below, so the later click
    // works only if the group stayed open while the menu was folded and the window narrowed.
    click(beside("Inställningar", "BOM"));
    click("Fäll in menyn");
    rootWidget().resize(700, 800);
    click("Fäll ut menyn");
    click("Byggprojekt");
    see("Fäll ut menyn");
}

TEST_F(Shell, ANarrowMenuClosesOnAPressBesideItAndOnlyThen)
{
    launchLocal();
    click("Fäll in menyn");
    rootWidget().resize(700, 800);
    click("Fäll ut menyn");
    // x = 150 lies on the open menu and x = 500 beside it, so only the second press may close it.
    clickAt(&rootWidget(), {150, 400});
    // A wrong closing gets time to happen here; without this the check could pass too early.
    settle();
    EXPECT_TRUE(shows("Fäll in menyn"));
    clickAt(&rootWidget(), {500, 400});
    see("Fäll ut menyn");
}

TEST_F(Shell, TheStockSaysOnlineOnlyWhileTheServerAnswers)
{
    launchOnline();
    click("Komponenter");
    see("ONLINE – aktuellt serverlager");
    workshop.stop();
    // The server is checked every 10 seconds, so this brings on the next check without real
    // waiting.
    sandbox.clock.advance(10s);
    see("Offline");
    seeGone("ONLINE – aktuellt serverlager");
    workshop.start();
    sandbox.clock.advance(10s);
    see("ONLINE – aktuellt serverlager");
    see("Online");
}

TEST_F(Shell, TheFirstWindowFitsTheFreeAreaOfItsScreen)
{
    QWidget window;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The first size exceeds the free area by 200 by 100 and has to be cut to it; the second fits
    // and must be kept.
    for (const QSize size : {QSize(free.width() + 200, free.height() + 100), QSize(320, 200)}) {
        window.resize(size);
        placeFirstWindow(window, free.topLeft() + QPoint(free.width() - 100, 10));
        EXPECT_TRUE(free.contains(QRect(window.pos(), window.size()))) << size.width();
        EXPECT_EQ(window.size(), size.boundedTo(free.size()));
    }
    // The window still has the second size. Its wished corner lay 100 from the right edge, so 220
    // of its 320 would have stuck out; it moves left by that much and keeps its y of 10.
    EXPECT_EQ(window.pos(), free.topLeft() + QPoint(free.width() - 320, 10));
}

TEST_F(Shell, ASilentServerCountsAsOfflineUntilItAnswers)
{
    // Held before the launch, so that the very first check gets no answer and the status stays at
    // "kontrollerar".
    workshop.hold("GET /health");
    workshop.signIn();
    launch();
    see("Serverstatus: kontrollerar");
    workshop.waitFor("GET /health");
    sandbox.clock.advance(6s);
    see("Offline");
    workshop.release();
    // 6 s and 4 s make up the 10 seconds to the next check, hence the 13:00:10 below.
    sandbox.clock.advance(4s);
    see("Online");
    see(containing("Senast kontrollerad: 13:00:10."));
}

TEST_F(Shell, TheProjectsLeaveTheirOfflineStateWhenTheServerIsBackAndNameARefusedCertificate)
{
    workshop.serveTls(TestCertificate::Trusted);
    launchOnline();
    workshop.stop();
    click("Projekt");
    click("Aktiva projekt");
    see(containing("Servern är offline och ingen projektlista finns lokalt."));
    workshop.start();
    sandbox.clock.advance(10s);
    see("Förstärkare med brum");
    see("Online");

    workshop.stop();
    // The certificate is changed while the server is stopped. After the restart the server runs,
    // but its certificate is refused, so the status stays offline and has to give the reason.
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    click("Arkiverade");
    see(containing("Endast projekt som förberetts för offline kan öppnas.\nDen här datorn litar inte på certifikatet"));
    see("Offline");
    see(containing("Kontrolleras automatiskt var 10:e sekund. Den här datorn litar inte på certifikatet"));
}

// A project's cover that did not come shows its icon and says nothing, not even on hover, and comes once the server is
// back.
TEST_F(Shell, TourOfAPictureThatDidNotComeWhichSaysNothingAndComesOnceTheServerIsBack)
{
    const QString thumbnail = u"GET /api/projects/1/images/1/thumbnail"_s;
    launchOnline();
    // Only the first request gets the error; the second, after the next check of the server, is
    // answered normally.
    workshop.once(
        thumbnail, ServerAnswer::error(503, "Bildlagret startar om")); // as a proxy says of a server that is down
    click("Projekt");
    click("Aktiva projekt");
    workshop.waitFor(thumbnail, 1);
    // The refused answer must have been handled before the search, or its text would be missing
    // merely because it had not come yet.
    settle();
    const auto tells = [](QWidget* widget) {
        return (widget->toolTip() + widget->accessibleName()).contains(u"Bildlagret"_s);
    };
    EXPECT_FALSE(std::ranges::any_of(rootWidget().findChildren<QWidget*>(), tells));
    snap("projects-cover-not-reached");
    sandbox.clock.advance(10s);
    workshop.waitFor(thumbnail, 2);
    see("Bild");
}

TEST_F(Shell, TourOfARefusedCertificateInTheDocumentsAndTheKitsWhichReadTheServerAgainWhenItIsBack)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "The tests' certificates are made with OpenSSL's own tool, which the Windows tests lack.";
#endif
    workshop.serveTls(TestCertificate::Trusted);
    launchOnline();
    workshop.stop();
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    click("Dokumentbibliotek");
    see("Dokumentbiblioteket kunde inte hämtas. Kontrollera serveranslutningen och försök igen.");
    click("Fäll in menyn"); // so that the narrow shot shows the page, not the menu over it
    snap("documents-refused-certificate");
    click("Fäll ut menyn");

    click(beside("Inställningar", "BOM"));
    click("Byggprojekt");
    see(containing("Serverbiblioteket kan inte läsas just nu. Offlinekopior fungerar fortfarande. Den här datorn litar "
                   "inte på certifikatet från servern 127.0.0.1. Installera verkstadens eget certifikat på datorn."));
    EXPECT_FALSE(shows("Blinkare med NE555"));
    click("Fäll in menyn");
    snap("kits-refused-certificate");

    workshop.stop();
    workshop.serveTls(TestCertificate::Trusted);
    workshop.start();
    // The next check finds the server again, and the kits must then be read without a click.
    sandbox.clock.advance(10s);
    see("Blinkare med NE555");
    EXPECT_FALSE(shows(containing("Offlinekopior fungerar fortfarande.")));
}

TEST_F(Shell, Tour)
{
    launchOnline();
    settle();
    click("Fäll in menyn");
    snap("shell-rail");
    click("Fäll ut menyn");
    mouseBack();
    snap("shell-overview");
    rootWidget().resize(700, 800);
    click("Fäll in menyn");
    click("Fäll ut menyn");
    snap("shell-narrow-menu");
}

} // namespace dizur
