#include "app_test.h"

#include "services/local/local_store.h"

namespace dizur {

TEST_F(AppTest, TheThemeAndTheLocalDataOutliveAProfileSwitch)
{
    launchLocal();
    await(LocalStore().addInventory({.name = "NE555"}, 4));
    click("Inställningar");
    click("Ljust");
    seeGone("Utseende");
    // The reload opens the stock overview, and the menu marks it rather than the settings that it left.
    see("Lageröversikt");
    EXPECT_TRUE(isSelected(beside("Lagerhantering", "Översikt")));
    EXPECT_FALSE(isSelected("Inställningar"));
    click("Inställningar");
    click("Byt lokal/server-profil");
    click("Fortsätt");

    see("Använd lokalt på den här enheten");
    EXPECT_FALSE(WorkshopTheme::isDark());
    EXPECT_EQ(await(LocalStore().listInventory()).size(), 1);
}

} // namespace dizur
