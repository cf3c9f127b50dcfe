/*
 * Goes from the component list to a project's journal in one launch, waiting for a known text on
 * each page before its picture is taken.
 */
#include "app_test.h"

namespace dizur {

/// The README's pictures.
TEST_F(AppTest, TourOfTheWorkshop)
{
    launchOnline();
    click(beside("Lagerhantering", "Komponenter"));
    see("Motstånd 220 Ω");
    settle();
    snap("app-stock");

    click(beside("Identifiera", "Projekt"));
    click("Aktiva projekt");
    click("Förstärkare med brum");
    click("Arbetsjournal");
    see("Nytt arbetssegment");
    snap("app-journal");
}

} // namespace dizur
