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
    click("Inställningar");
    click("Byt lokal/server-profil");
    click("Fortsätt");

    see("Använd lokalt på den här enheten");
    EXPECT_FALSE(WorkshopTheme::isDark());
    EXPECT_EQ(await(LocalStore().listInventory()).size(), 1);
}

} // namespace dizur
