#include "app_test.h"

namespace dizur {
namespace {

class Shell : public AppTest {
protected:
    void mouseBack() { clickAt(&rootWidget(), {600, 790}, Qt::BackButton); }
    qsizetype openPages() { return widget<PageStack>()->pages().size(); }
};

} // namespace

TEST_F(Shell, BackWalksDownTheFirstPagesAndARouteReplacesThemAll)
{
    launchLocal();
    EXPECT_EQ(openPages(), 3);
    mouseBack();
    see("Sök i hela Dizur");
    EXPECT_EQ(openPages(), 2);

    click("Inställningar");
    EXPECT_EQ(openPages(), 1);
    EXPECT_TRUE(isSelected(beside("Identifiera", "Inställningar")));
    mouseBack();
    EXPECT_FALSE(isSelected(beside("Identifiera", "Inställningar")));
    EXPECT_TRUE(isSelected(beside("Lagerhantering", "Översikt")));
}

TEST_F(Shell, GroupsKeepTheirStateAndANarrowMenuClosesOnAChoice)
{
    launchLocal();
    click(beside("Inställningar", "BOM"));
    click("Fäll in menyn");
    rootWidget().resize(700, 800);
    click("Fäll ut menyn");
    click("Byggprojekt");
    see("Fäll ut menyn");
}

TEST_F(Shell, ASilentServerCountsAsOfflineUntilItAnswers)
{
    workshop.hold("GET /health");
    workshop.signIn();
    launch();
    see("Serverstatus: kontrollerar");
    workshop.waitFor("GET /health");
    sandbox.clock.advance(6s);
    see("Offline");
    workshop.release();
    sandbox.clock.advance(4s);
    see("Online");
    see(containing("Senast kontrollerad: 13:00:10."));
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
}

} // namespace dizur
