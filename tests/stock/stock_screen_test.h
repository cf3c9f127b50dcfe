/*
 * Shows the inventory screen for tests, opened at a chosen view with settings that are either
 * signed in to the sample workshop or purely local.
 */
#pragma once

#include "driver/ui_test.h"
#include "sample/sample_stock.h"
#include "screens/stock/inventory_screen.h"
#include "widgets/stock/project_consumption.h"

namespace dizur {

/// The stock screen, on the sample workshop or on an empty local file.
class StockScreenTest : public UiTest {
protected:
    // The target is reached through static functions and would otherwise carry over into the next
    // test.
    ~StockScreenTest() override { ProjectConsumptionContext::clear(); }

    void openStock(const QString& initialView) { openStock(online, initialView); }
    void openStock(const AppSettings& settings, const QString& initialView)
    {
        show<InventoryScreen>(settings, InventoryScreenOptions{.initialView = initialView});
        see("Inventera");
        settle();
    }

    static inline const QString lotList = u"GET /api/workshops/*/inventory"_s;

    SampleWorkshop workshop;
    AppSettings online = workshop.signIn();
    AppSettings local{StorageMode::Local, {}, {}, {}, {}, "member", {}};
};

} // namespace dizur
