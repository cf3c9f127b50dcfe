#include "project_test.h"

namespace dizur {

using ProjectWorkspaceTest = ProjectTest;

TEST_F(ProjectWorkspaceTest, EditingKeepsAStatusThatTheListLacks)
{
    workshop.table("projects").row(1).set("status", "on_loan");
    openProject();
    click("Översikt");
    see("4 nya ändringar för AI");
    click("Redigera projekt");
    type("Projektnamn", u" Slutsteg "_s);
    click("Spara");
    see("Slutsteg");
    EXPECT_EQ(workshop.last("PATCH /api/projects/1").json, R"({"title": "Slutsteg", "status": "on_loan",
        "goal": "Få bort brummet i vänster kanal.", "notes": "Kunden hämtar på fredag."})"_json);
}

} // namespace dizur
