/*
 * Checks how a project page loads, saves and falls back to its read copy. Edits are judged by the
 * JSON of the last PATCH, and loads by what the page, the workspace and the stored snapshot hold
 * afterwards. Several tests hold answers or move the sandbox clock to force one order of events,
 * so their waits for a request count cannot be moved or dropped. An error answer from a running
 * server is shown as an error, and a server that is down or silent leads to the read copy.
 */
#include "project_test.h"
#include "services/offline/offline_project_cache.h"

namespace dizur {

using ProjectWorkspaceTest = ProjectTest;

TEST_F(ProjectWorkspaceTest, EditingKeepsAStatusThatTheListLacksAndSurvivesAFailure)
{
    workshop.table("projects").update(1, R"({"status": "on_loan"})"_json);
    openProject();
    click("Översikt");
    see("4 nya ändringar för AI");
    click("Redigera projekt");
    // The blanks around the title are trimmed before it is sent, as the PATCH below shows.
    type("Projektnamn", u" Slutsteg "_s);
    workshop.once("PATCH /api/projects/1", ServerAnswer::error(500, "Låst"));
    click("Spara");
    see(containing(u"Låst"_s));
    // The form stays open with its text after the refusal, so saving again needs no new typing.
    click("Spara");
    see("Slutsteg");
    EXPECT_EQ(workshop.last("PATCH /api/projects/1").json, R"({"title": "Slutsteg", "status": "on_loan",
        "goal": "Få bort brummet i vänster kanal.", "notes": "Kunden hämtar på fredag."})"_json);
}

// Both modes show one card: a goal left blank says so, and the edit is there and enabled, doing nothing in local mode.
TEST_F(ProjectWorkspaceTest, TheOverviewCardIsTheSameInBothModes)
{
    // A goal of two blanks counts as none. The local project was created without a goal and must
    // show the same line.
    workshop.table("projects").update(1, R"({"goal": "  "})"_json);
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "server" : "local");
        server ? openProject() : openLocalProject();
        click("Översikt");
        see("Mål");
        see("Inget slutmål angivet ännu.");
        EXPECT_TRUE(isEnabled("Redigera projekt"));
        EXPECT_FALSE(shows("Kräver serverläge"));
    }
    // The loop ends with the local project, so this click is made in local mode, where no form may
    // open.
    click("Redigera projekt");
    settle();
    EXPECT_FALSE(shows("Projektnamn"));
    see("Inget slutmål angivet ännu.");
}

// Another computer changes the project while the form is open. What this form did not touch stays as the other left it.
TEST_F(ProjectWorkspaceTest, AnEditKeepsWhatAnotherComputerChangedInTheFieldsItLeftAlone)
{
    openProject();
    click("Översikt");
    click("Redigera projekt");
    type("Projektnamn", "Slutsteg");
    // Comes after the form was opened, so the form still holds the old notes and status. The PATCH
    // must carry the typed title together with the notes and status set here.
    await(ApiService(settings).projects().updateProject(
        1, {"Förstärkare med brum", "Få bort brummet i vänster kanal.", "Kunden hämtar på måndag.", "on_loan"}));
    click("Spara");
    see("Slutsteg");
    EXPECT_EQ(workshop.last("PATCH /api/projects/1").json, R"({"title": "Slutsteg", "status": "on_loan",
        "goal": "Få bort brummet i vänster kanal.", "notes": "Kunden hämtar på måndag."})"_json);
}

// A server that answers for another project must not have that project shown here, nor its fields written back over
// this one by the edit, which lays what was typed over the project as read just before sending.
TEST_F(ProjectWorkspaceTest, TourOfAnAnswerForAnotherProjectWhichIsNeitherShownNorWrittenBack)
{
    const QString refusal = "FormatException: Servern svarade med ID 3 när ID 1 efterfrågades, så svaret används inte.";
    const Json other = workshop.table("projects").row(3);
    // Spoils the first read only, and the refresh below gets the right project.
    workshop.once("GET /api/projects/1", other);
    openProject();
    see(containing(refusal));
    EXPECT_FALSE(shows(other["title"].text()));
    snap(u"projects-answer-for-another-project"_s);

    click("Uppdatera");
    click("Översikt");
    click("Redigera projekt");
    type("Projektnamn", "Slutsteg");
    // This read is the one made by saving. It is refused before anything is sent, hence no PATCH,
    // and the second save reads project 1 again and goes through.
    workshop.once("GET /api/projects/1", other);
    click("Spara");
    see(containing(refusal));
    snap(u"projects-edit-answer-for-another-project"_s);
    EXPECT_EQ(workshop.count("PATCH /api/projects/1"), 0);
    click("Spara");
    see("Slutsteg");
    EXPECT_EQ(workshop.last("PATCH /api/projects/1").json["notes"], workshop.table("projects").row(1)["notes"]);
}

TEST_F(ProjectWorkspaceTest, AChangeOrRemovalWhoseAnswerIsLostSaysItMayBeDone)
{
    SampleTable& journal = workshop.table("journal");
    // The project and the entry are kept as they were, so that the setups below can put them back
    // before they open the page, whatever an earlier write changed.
    const Json project = workshop.table("projects").row(3);
    const Json entry = journal.row(5);
    const auto overview = [this, project] {
        workshop.table("projects").update(3, project);
        openProject(3);
        click("Översikt");
        click("Redigera projekt");
        type("Projektnamn", "Köksradio som spelar");
    };
    const auto segment = [this, &journal, entry](const char* button) {
        return [this, &journal, entry, button] {
            // A removal may have taken the entry away, so it is added again if needed. The update
            // then restores the text in case an edit was stored.
            if (!journal.has(5))
                journal.add(entry);
            journal.update(5, entry);
            openProject(3);
            click(button);
            if (QString(button) == u"Redigera arbetssegment"_s)
                type("Text", "Kallödningen är omlödd.");
        };
    };
    // A case holds its name, setup, sending button, write route, the route read afterwards, and
    // the field with the typed text. A removal has no field, so its last two are empty.
    checkUnclearWrites(workshop,
        {
            {"overview", overview, "Spara", "PATCH /api/projects/3", "GET /api/projects/3", "Projektnamn",
                "Köksradio som spelar"},
            {"segment", segment("Redigera arbetssegment"), "Spara ändringar", "PATCH /api/projects/3/log/5",
                "GET /api/projects/3/log", "Text", "Kallödningen är omlödd."},
            {"removal", segment("Radera hela arbetssegmentet"), "Radera segment", "DELETE /api/projects/3/log/5",
                "GET /api/projects/3/log", {}, {}},
        });
}

TEST_F(ProjectWorkspaceTest, OnlyAServerThatIsDownLeadsToTheReadCopy)
{
    // Stopped before the project was ever opened, so there is no copy to fall back on.
    workshop.stop();
    openProject();
    see(containing(u"Servern är offline och projektet saknar lokal läskopia."_s));
    workshop.start();
    // The page loads again by itself when the time has passed, without a click.
    sandbox.clock.advance(30s);
    see("Båda · Alla typer · 4/4");

    // A read copy exists by now, but the server is up and answers, so its error is shown and the
    // copy is not.
    workshop.once("GET /api/projects/1/videos", ServerAnswer::error(500, "Trasig disk"));
    click("Uppdatera");
    see(containing(u"Kunde inte läsa projektet: Exception: "_s));

    workshop.stop();
    click("Uppdatera");
    see(containing(u"OFFLINE – läskopia från 2025-03-09"_s));
    EXPECT_FALSE(shows("Redigera projekt"));
    click("Kretskort & schema");
    // The embedded workspace must be told that the project is offline as well.
    EXPECT_TRUE(std::get<part::PcbWorkspace>(destinations.embedded.back()).offline);
}

TEST_F(ProjectWorkspaceTest, AServerThatStopsAnsweringLeadsToTheReadCopyToo)
{
    openProject();
    see("Båda · Alla typer · 4/4");
    // The server takes requests and leaves them unanswered. The refresh gives up after 30 s and
    // asks /health, and when that is silent too for 6 s more, the read copy is shown. Waiting for
    // the request before moving the clock ensures that the time counts against it.
    workshop.setHostility(StandInServer::Hostility::Hold);
    click("Uppdatera");
    workshop.waitFor("GET /api/projects/1", 2);
    sandbox.clock.advance(30s);
    workshop.waitFor("GET /health");
    sandbox.clock.advance(6s);
    see(containing(u"OFFLINE – läskopia från"_s));
    see("Båda · Alla typer · 4/4");

    // The answers that come at last change nothing, and the next load is online again.
    workshop.setHostility(StandInServer::Hostility::None);
    click("Uppdatera");
    waitUntil([&] { return !shows(containing(u"OFFLINE – läskopia från"_s)); });
    see("Båda · Alla typer · 4/4");
}

TEST_F(ProjectWorkspaceTest, TheNewestLoadWinsAndASearchLeavesTheReadCopyWhole)
{
    ProjectWorkspace& workspace = openProject();
    workspace.journalSearch = u"C12"_s;
    await(workspace.load());
    EXPECT_EQ(workspace.log.size(), 2);
    // The search leaves 2 of the 4 entries in the workspace, while the snapshot must keep the
    // whole journal for offline use.
    EXPECT_EQ(OfflineProjectCache(settings).readSnapshot(1)->journal.size(), 4);

    Task<> older = workspace.load();
    workspace.journalSearch.clear();
    Task<> newer = workspace.load();
    // The newer load is awaited first. If the older one, started with the search still set, could
    // write its result, the log would end with 2 entries.
    await(std::move(newer));
    await(std::move(older));
    EXPECT_EQ(workspace.log.size(), 4);
    EXPECT_TRUE(workspace.hasWholeJournal());
}

// The project read as its page opened answers only after "Gör projektet tillgängligt offline", which read it after
// another computer renamed it: the read copy keeps the later read.
TEST_F(ProjectWorkspaceTest, AReadAskedForEarlierDoesNotReplaceTheReadCopyOfALaterOne)
{
    const QString project = u"GET /api/projects/1"_s;
    workshop.hold(project);
    // Shown directly, because openProject() waits until the project has loaded, which cannot
    // happen while the answer is held.
    show<ProjectDetailScreen>(settings, Project(workshop.table("projects").row(1)));
    workshop.waitFor(project);
    workshop.table("projects").update(1, R"({"title": "Förstärkare, lagad"})"_json);
    click("Gör projektet tillgängligt offline (inklusive bildbilagor)");
    workshop.waitFor(project, 2);
    // Answers the second read and leaves the first waiting, so the earlier read comes in last.
    workshop.releaseLatest(project);
    see(containing(u"bilder/bildbilagor finns lokalt."_s));
    workshop.release();
    settle();
    see("Förstärkare med brum");
    EXPECT_EQ(OfflineProjectCache(settings).readSnapshot(1).value().project.title(), "Förstärkare, lagad");
}

// Unverified origins say their line whole, and image anchors that did not come say nothing; both are asked for again
// once the shell finds the server back.
TEST_F(ProjectWorkspaceTest, TourOfUnverifiedOriginsAndImageAnchorsWhichAreAskedForAgainWhenTheServerReturns)
{
    const QString origins =
        u"Ursprunget kunde inte verifieras mot servern. Poster visas i Båda, men Egen/Importerad är "
        "ofullständiga."_s;
    const std::pair<QString, QString> cases[] = {
        {u"GET /api/projects/1/repair-imports/journal-origins"_s, origins},
        {u"GET /api/projects/1/repair-imports/image-links"_s, {}},
    };
    for (const auto& [route, warning] : cases) {
        // Counted in each round, since opening the project in the round before asked for both
        // routes.
        const qsizetype asked = workshop.count(route);
        workshop.once(route, ServerAnswer::error(503, "Importtjänsten startar om"));
        openProject();
        see("Båda · Alla typer · 4/4");
        if (!warning.isEmpty())
            see(warning);
        EXPECT_FALSE(shows(containing(u"Importtjänsten startar om"_s)) || shows(containing(u"Bildankarna"_s)));
        if (!warning.isEmpty())
            snap("projects-origins-unverified");
        shellFindsServerBack();
        // One request was refused on opening, and the second comes from the server's return.
        workshop.waitFor(route, asked + 2);
        waitUntil([&] { return !shows(origins); });
    }
}

TEST_F(ProjectWorkspaceTest, UnverifiedOriginsAreSaidSo)
{
    workshop.once("GET /api/projects/1/repair-imports/journal-origins", ServerAnswer::error(500));
    openProject();
    see(containing(u"Ursprunget kunde inte verifieras mot servern."_s));
    // The refusal was for one answer, so this load gets the origins and the entries can be marked
    // as own.
    click("Uppdatera");
    see("Egen");
    settle();

    click("Gör projektet tillgängligt offline (inklusive bildbilagor)");
    see("Projektet är förberett för offline. 2 av 2 bilder/bildbilagor finns lokalt.");
    // With the server stopped, opening the project again leads to the copy prepared above.
    workshop.stop();
    openProject();
    see("Några offlineposter saknar verifierat ursprung.");
}

} // namespace dizur
