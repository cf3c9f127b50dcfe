#pragma once

#include "driver/ui_test.h"
#include "pcb/stored_boards.h"
#include "sample/sample_workshop.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "services/offline/offline_inventory_cache.h"
#include "shell/dizur_app.h"

namespace dizur {

/// The whole application, and a workshop for it to log in to.
class AppTest : public UiTest {
protected:
    /// Starts the application on what is stored; a running one is ended first.
    void launch()
    {
        restart();
        useWindow(std::make_unique<DizurApp>());
    }

    void launchLocal()
    {
        SettingsService::saveLocal(u"Hemverkstaden"_s, u"0b0e7f0c-54c5-4f7e-9d0a-3c1f6f1c2a11"_s);
        launch();
        see("Inställningar");
    }

    void launchOnline()
    {
        workshop.signIn();
        launch();
        see("Online");
    }

    /// In local mode, a new project "Bordsradio" that holds this board, open at its boards with the full toolbar.
    void openLocalProjectBoards(const PcbBoard& board)
    {
        launchLocal();
        click("Fäll in menyn");
        click("Projekt");
        click("Nytt projekt");
        type("Projektnamn", "Bordsradio");
        click("Skapa");
        writeFile(PcbRepository(1).boardsPath(), Json::array({board.json()}).toUtf8());
        sandbox.preferences.set("pcb_view_toolbar_mode_v1", "full");
        click("Bordsradio");
        click("Kretskort & schema");
        see("Apparatöversikt");
    }

    /// Signs in, and downloads the whole stock for use without the server.
    OfflineInventoryCache downloadStockCopy()
    {
        const AppSettings settings = workshop.signIn();
        const OfflineInventoryCache cache(settings);
        cache.setEnabled(true);
        await(cache.prepare(ApiService(settings), allStockSections()));
        return cache;
    }

    SampleWorkshop workshop;
};

} // namespace dizur
