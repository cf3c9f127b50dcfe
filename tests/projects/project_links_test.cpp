/*
 * Checks the project page's ways out to the parts list and to linked 3D projects, by the
 * destination each click opens and by what the page reads from the server.
 */
#include "project_test.h"

namespace dizur {

using ProjectLinksTest = ProjectTest;

TEST_F(ProjectLinksTest, ComingBackFromTheBomReloads)
{
    openProject();
    // Changed behind the open page, so the new title can come only from a fresh read.
    workshop.table("projects").update(1, R"({"title": "Slutsteg"})"_json);
    click("Projekt-BOM");
    EXPECT_EQ(destinations.opened<to::Bom>().projectId, 1);
    see("Slutsteg");
}

TEST_F(ProjectLinksTest, TourOfLinked3dProjects)
{
    const QString route = u"GET /api/print3d/related/1"_s;
    const char* const button = "Visa kopplade 3D-delar och reservdelar";
    openProject();
    // Three answers wait in line, one for each press of the button: none, one link, a failure. The
    // links are thus read anew at each press.
    workshop.once(route, JsonList());
    workshop.once(route, R"([{"title": "Volymratt", "note": "Ersätter den spruckna", "project_3d_id": 14}])"_json);
    workshop.once(route, ServerAnswer::error(500, "Trasigt."));
    click(button);
    see("Inga 3D-projekt kopplade ännu. Länka via 3D-arbetsytan.");
    click("Stäng");
    click(button);
    see("Volymratt");
    snap("project-3d-links");
    click("Volymratt");
    EXPECT_EQ(destinations.opened<to::ThreeDProject>().projectId, 14);
    click(button);
    see("Kunde inte läsa 3D-kopplingar: Exception: Trasigt.");
}

} // namespace dizur
