#include "app_test.h"

#include "core/text.h"
#include "services/pcb/pcb_repository.h"

namespace dizur {

TEST_F(AppTest, TourOfAProjectsBoardsAndMeasurementPlans)
{
    const PcbBoard board = PcbBoard::create(newUuid(), "Nätkort", nowLocal());
    writeFile(PcbRepository(1).boardsPath(), Json::array({board.json()}).toUtf8());
    launchOnline();
    click("Fäll in menyn");
    click("Projekt");
    click("Förstärkare med brum");
    click("Kretskort & schema");
    see("Nätkort");
    see(containing("Automatisk PCB-synk på."));

    click("Mätplaner");
    see("Rippel över C12");
    see("Nätkort");
    snap("project-diagnostics");
    select("Planerad", "Klar");
    see("Mätsteget är nu klar.");
    click(beside("Ny session", "Synkronisera nu"));
    see("Synkronisering klar: 1 uppladdade, 0 hämtade, 0 uppdaterade, 0 oförändrade, 0 konflikter.");
}

} // namespace dizur
