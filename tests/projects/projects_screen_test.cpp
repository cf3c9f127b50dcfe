#include "project_test.h"
#include "screens/projects/projects_screen.h"
#include "services/offline/offline_project_cache.h"
#include "support/picture_files.h"
#include "widgets/kit/picture.h"

#include <QTextDocument>

namespace dizur {

class ProjectsScreenTest : public ProjectTest {
protected:
    // Submits the form without waiting for the outcome. A refusal therefore leaves the form open
    // with its contents, and callers go on from there: one corrects the name, another looks at
    // what was kept.
    void create(const QString& name)
    {
        click("Nytt projekt");
        type("Projektnamn", name);
        select("Typ", u"Byggprojekt"_s);
        click("Skapa");
    }
};

TEST_F(ProjectsScreenTest, AProjectIsCreatedOpenedAndArchived)
{
    // The second argument chooses the list: false gives the active projects with the button for a
    // new one, true the archived ones without it.
    show<ProjectsScreen>(settings, false);
    create(u" "_s);
    see("Ge projektet ett namn.");
    // The form from `create` is still open after the refusal, so only the name is typed again. It
    // has a blank at each end, and the project is looked up below without them.
    type("Projektnamn", u" Signalgenerator "_s);
    click("Skapa");
    click("Signalgenerator");
    // "Skapa" was pressed twice but only one request arrived: the blank name was stopped before
    // anything was sent.
    EXPECT_EQ(workshop.count("POST /api/projects"), 1);
    EXPECT_EQ(workshop.last("POST /api/projects").json["project_type"], "build");

    click("Redigera projekt");
    // The status "Klar" is what moves a project from the active list to the archived one; there is
    // no separate archive step here.
    select("Status", u"Klar"_s);
    click("Spara");
    settle();
    click("Tillbaka");
    // Another project is awaited first. Without it the next check could succeed merely because the
    // list had not been drawn yet.
    see("Förstärkare med brum");
    EXPECT_FALSE(shows("Signalgenerator"));
    show<ProjectsScreen>(settings, true);
    see("Signalgenerator");
    EXPECT_FALSE(shows("Nytt projekt"));
}

// The refusal of a blank name is about the name's field, whatever the field is called, and no other field.
TEST_F(ProjectsScreenTest, ABlankNameIsRefusedUntilTheNameIsTyped)
{
    show<ProjectsScreen>(settings, false);
    click("Nytt projekt");
    click("Skapa");
    see("Ge projektet ett namn.");
    // Typing in the goal field must leave the message standing; only typing in the name field
    // takes it away.
    type("Mål / slutmål", "Tyst förstärkare");
    EXPECT_TRUE(shows("Ge projektet ett namn."));
    type("Projektnamn", "Signalgenerator");
    seeGone("Ge projektet ett namn.");
}

TEST_F(ProjectsScreenTest, ARefusedFormComesBackAndEscapeAsksBeforeItGoes)
{
    show<ProjectsScreen>(settings, false);
    // This refusal comes from the server, unlike that of a blank name, so the request has to be
    // made before the form can come back.
    workshop.refuse("POST /api/projects", 409, "Namnet är upptaget.");
    create(u"Signalgenerator"_s);
    see(containing(u"Namnet är upptaget."_s));
    EXPECT_EQ(valueOf("Projektnamn"), "Signalgenerator");
    // Escape on a form with typed text opens a question. "Avbryt" returns to the form with the
    // name intact, so a second Escape is needed to reach "Kasta", which drops it.
    press(Qt::Key_Escape);
    click("Avbryt");
    EXPECT_EQ(valueOf("Projektnamn"), "Signalgenerator");
    press(Qt::Key_Escape);
    click("Kasta");
    seeGone("Projektnamn");
}

TEST_F(ProjectsScreenTest, TourOfABlankNameThatKeepsTheProjectFormOpenWithAllThatWasTyped)
{
    show<ProjectsScreen>(settings, false);
    click("Nytt projekt");
    type("Mål / slutmål", "Tyst förstärkare");
    type("Startanteckning", "Brummar i vänster kanal.");
    click("Skapa");
    see("Ge projektet ett namn.");
    see("Obligatoriskt");
    EXPECT_EQ(valueOf("Mål / slutmål"), "Tyst förstärkare");
    EXPECT_EQ(valueOf("Startanteckning"), "Brummar i vänster kanal.");
    // The refusal is decided on the form itself. A count of 1 here would mean that the blank name
    // had been sent.
    EXPECT_EQ(workshop.count("POST /api/projects"), 0);
    snap("project-form-name-refused");
    type("Projektnamn", "Signalgenerator");
    click("Skapa");
    see("Signalgenerator");
    EXPECT_EQ(workshop.last("POST /api/projects").json["goal"], "Tyst förstärkare");

    // The second half puts the edit form to the same rule, with PATCH in place of POST.
    openProject(2);
    click("Översikt");
    click("Redigera projekt");
    type("Projektnamn", " ");
    type("Grundanteckning", "Kunden hämtar på fredag.");
    click("Spara");
    see("Ge projektet ett namn.");
    EXPECT_EQ(valueOf("Grundanteckning"), "Kunden hämtar på fredag.");
    EXPECT_EQ(workshop.count("PATCH /api/projects/2"), 0);
    type("Projektnamn", "Slutsteg");
    click("Spara");
    see("Slutsteg");
    // The note was typed before the refused save and not again after it, so its arrival shows that
    // the refusal lost nothing.
    EXPECT_EQ(workshop.last("PATCH /api/projects/2").json["notes"], "Kunden hämtar på fredag.");
}

TEST_F(ProjectsScreenTest, ANewProjectOrSegmentWhoseAnswerIsLostSaysItMayBeStored)
{
    // Each of these functions stops just short of the saving click. `checkUnclearWrites` gets the
    // button's text separately, so that it can arrange the lost answer before the write is made.
    const auto newProject = [this] {
        show<ProjectsScreen>(settings, false);
        click("Nytt projekt");
        type("Projektnamn", "Signalgenerator");
    };
    const auto segment = [this] {
        openProject(2);
        type("Textstycke", "Brummet är borta.");
    };
    // The server stops while the picture uploads: the entry cannot be taken back.
    const auto segmentWithPicture = [&] {
        segment();
        // The picker's answer has to be ready before the click that opens it.
        sandbox.pickers.willPick(sandbox.makeFile("bild.png", samplePicture(3)));
        click("Bildfil / galleri");
        see("Bildåtgärder");
        workshop.once("DELETE /api/projects/2/log/*", ServerAnswer::drop());
    };
    const auto picture = [this] {
        openProject(2);
        click("Bilder");
        sandbox.pickers.willPick(sandbox.makeFile("kort.png", samplePicture(3)));
        click("Bild");
        click("Bildfil");
        type("Beskrivning", "Kortet före rengöring");
    };
    // A row gives a label, the preparing steps, the saving button, the write whose answer is lost,
    // the read of the stored items, and the field with its typed text. In the last row the lost
    // write is the picture's while the read is the journal's, because the entry is written before
    // its picture.
    checkUnclearWrites(workshop,
        {
            {"picture", picture, "Spara", "POST /api/projects/2/images", "GET /api/projects/2/images", "Beskrivning",
                "Kortet före rengöring"},
            {"project", newProject, "Skapa", "POST /api/projects", "GET /api/projects", "Projektnamn",
                "Signalgenerator"},
            {"segment", segment, "Spara arbetssegment", "POST /api/projects/2/log", "GET /api/projects/2/log",
                "Textstycke", "Brummet är borta."},
            {"segment with a picture", segmentWithPicture, "Spara arbetssegment", "POST /api/projects/2/images",
                "GET /api/projects/2/log", "Textstycke", "Brummet är borta."},
        });
}

TEST_F(ProjectsScreenTest, LocalProjectsHaveNoJournal)
{
    show<ProjectsScreen>(AppSettings{.mode = StorageMode::Local}, false);
    see("Inga aktiva projekt ännu.");
    EXPECT_FALSE(shows("Synkronisera nu"));
    create(u"Bordsradio"_s);
    click("Bordsradio");
    see("Arbetsjournal 2.0 kräver serverläge.");
    // Counting without a pattern takes in every request, so local mode must not contact the server
    // at all, not even while the journal page explains that it needs one.
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(ProjectsScreenTest, TourOfALocalProjectThatOffersNothingItDropsOrIgnores)
{
    show<ProjectsScreen>(AppSettings{.mode = StorageMode::Local}, false);
    click("Nytt projekt");
    see("Startanteckning");
    // The local form leaves out the goal but keeps the start note, which has to turn up again in
    // the overview below.
    EXPECT_FALSE(shows("Mål / slutmål"));
    type("Projektnamn", "Bordsradio");
    type("Startanteckning", "Brummar på alla band.");
    click("Skapa");
    click("Bordsradio");
    click("Översikt");
    see("Brummar på alla band.");
    // The counts card gives its four texts in local mode too.
    see("0 arbetssegment");
    see("0 bilder");
    see("0 AI-meddelanden");
    see("AI är uppdaterad");
    snap("project-local-overview");
}

TEST_F(ProjectsScreenTest, OnlyPreparedProjectsOpenWithoutTheServer)
{
    // With the server gone before the first list was read, there is no saved copy to fall back on.
    workshop.stop();
    show<ProjectsScreen>(settings, false);
    see(containing(u"ingen projektlista finns lokalt"_s));
    workshop.start();
    // The two refusals weigh differently. Project 2 lacks its journal and does not count as
    // prepared, giving 1 of 2 projects. Project 1 lacks just one picture file, so it counts as
    // prepared while the pictures come to 1 of 2.
    workshop.refuse("GET /api/projects/2/log", 500, "Låst");
    workshop.refuse("GET /api/projects/1/images/2/file", 404);
    click("Uppdatera");
    click("Förbered offline");
    see("1 av 2 projekt förberedda för offline läsning.");
    see("Projektbilder och journalens bildbilagor: 1 av 2 tillgängliga offline.");
    see(containing(u"Förstärkare med brum: "_s));
    see(containing(u"Labbaggregat 0–30 V: Exception: "_s));
    click("Stäng");

    workshop.stop();
    click("Uppdatera");
    see(containing(u"OFFLINE – sparad projektlista från "_s));
    EXPECT_FALSE(isEnabled("Förbered offline"));
    // The saved list names both projects, but being listed is not enough to open one: the
    // unprepared project gives a message, and the prepared one opens as a read copy.
    click("Labbaggregat 0–30 V");
    see(containing(u"Projektet är inte förberett för offline."_s));
    click("Förstärkare med brum");
    see(containing(u"OFFLINE – läskopia från "_s));
}

// A project picture in a format that is not shown here is kept for the read copy exactly as the server delivered it,
// fetched once, and its card says the one sentence of a picture that cannot be shown.
TEST_F(ProjectsScreenTest, TourOfAPictureInAFormatNotShownHereWhichIsKeptForTheReadCopy)
{
    const QByteArray icon = iconHolding(samplePng());
    const QString file = "GET /api/projects/1/images/2/file";
    workshop.on(file, ServerAnswer::bytes(icon, "image/x-icon"));
    show<ProjectsScreen>(settings, false);
    click("Förbered offline");
    see("2 av 2 projekt förberedda för offline läsning.");
    see("Projektbilder och journalens bildbilagor: 2 av 2 tillgängliga offline.");
    click("Stäng");
    // The count is kept for the second round below, where the same preparation must find the
    // picture already stored and leave the count at 1.
    const qsizetype fetched = workshop.count(file);
    EXPECT_EQ(fetched, 1);
    click("Förbered offline");
    see("2 av 2 projekt förberedda för offline läsning.");
    click("Stäng");
    EXPECT_EQ(workshop.count(file), fetched);

    workshop.stop();
    click("Uppdatera");
    see(containing(u"OFFLINE – sparad projektlista från "_s));
    click("Förstärkare med brum");
    see(containing(u"OFFLINE – läskopia från "_s));
    click("Bilder");
    // Tooltips are read only once no picture is loading, as a card may say something else until
    // then.
    waitUntil([] { return !picturesLoading(); });
    settle();
    // What each tooltip shows, as plain text, with no reason after the sentence.
    QStringList told;
    // Tooltips may hold markup, so each is turned into plain text before it is compared. Hidden
    // widgets are passed over, and a closing full stop is cut off so that the same sentence with
    // and without it counts as one.
    for (QWidget* widget : rootWidget().findChildren<QWidget*>()) {
        QTextDocument shown;
        shown.setHtml(widget->toolTip());
        QString tip = shown.toPlainText();
        if (widget->isVisible() && tip.contains(u"Bild"_s))
            told.append(tip.endsWith(u'.') ? tip.chopped(1) : tip);
    }
    told.removeDuplicates();
    // After duplicates are removed exactly one sentence may remain. A tooltip with a reason added
    // would make a second item, and no tooltip at all would leave the list empty; both fail.
    EXPECT_EQ(told, QStringList{"Bilden är inte tillgänglig offline"});
    snap("project-offline-picture-not-shown");
}

TEST_F(ProjectsScreenTest, AServerThatStopsAnsweringLeavesTheSavedList)
{
    show<ProjectsScreen>(settings, false);
    see("Förstärkare med brum");
    workshop.setHostility(StandInServer::Hostility::Hold);
    click("Uppdatera");
    // The first list request came from opening the page, the second from "Uppdatera". The clock
    // may move only when the second is under way, or its waiting time would not be covered by the
    // 30 seconds.
    workshop.waitFor("GET /api/projects", 2);
    sandbox.clock.advance(30s);
    // Once the list request has waited long enough, the app asks for `/health`. That is held as
    // well, so the clock is moved again before the saved list appears.
    workshop.waitFor("GET /health");
    sandbox.clock.advance(6s);
    see(containing(u"OFFLINE – sparad projektlista från "_s));
    see("Labbaggregat 0–30 V");
    workshop.setHostility(StandInServer::Hostility::None);
}

// The list read as the page opened answers only after the one read for "Uppdatera", which holds a new project: the
// list kept for offline use is the later one.
TEST_F(ProjectsScreenTest, AListAskedForEarlierDoesNotReplaceTheOfflineCopyOfALaterOne)
{
    const QString list = u"GET /api/projects"_s;
    workshop.hold(list);
    show<ProjectsScreen>(settings, false);
    // The first request must have arrived before the project is added and "Uppdatera" is clicked;
    // otherwise there would be no earlier answer to come in late.
    workshop.waitFor(list);
    workshop.table("projects").add(R"({"title": "Signalgenerator", "status": "active", "project_type": "build"})"_json);
    click("Uppdatera");
    workshop.waitFor(list, 2);
    // The second answer goes out first, and the plain `release` below then lets the overtaken one
    // through.
    workshop.releaseLatest(list);
    see("Signalgenerator");
    workshop.release();
    settle();
    see("Signalgenerator");
    // The stored index is read directly, since the screen could show the right list while the copy
    // behind it had been overwritten.
    const QList<Project> kept = OfflineProjectCache(settings).readIndex().value().projects;
    EXPECT_TRUE(std::ranges::any_of(kept, [](const Project& project) { return project.title() == "Signalgenerator"; }));
}

TEST_F(ProjectsScreenTest, SyncGoesOnPastAFailureAndTakesUnlistedPrintProjects)
{
    // The project has no status and stays out of the visible list, yet syncing counts it: the two
    // listed projects and this one make the 3 in the message.
    workshop.table("projects").add(R"({"id": 40, "title": "Ratt", "project_type": "3d_print"})"_json);
    workshop.refuse("GET /api/projects/1/pcb/boards", 500, "Låst");
    show<ProjectsScreen>(settings, false);
    see("Förstärkare med brum");
    EXPECT_FALSE(shows("Ratt"));
    click("Synkronisera nu");
    see(containing(u"Kontrollerade 3 projekt. Kretskort: 0 upp, 0 ner. Mätplaner: 0 upp, 1 ner."_s));
    see(containing(u"Förstärkare med brum (kretskort): Exception: "_s));
    // Project 1 fails on its circuit boards, and a request for project 40 shows that the failure
    // did not end the run.
    EXPECT_GT(workshop.count("GET /api/projects/40/pcb/boards"), 0);
}

TEST_F(ProjectsScreenTest, OnlyCoversInSightAreFetched)
{
    for (int i = 0; i < 500; ++i)
        workshop.table("projects").add(Json::object({{"title", u"Projekt "_s + intText(i)}}));
    show<ProjectsScreen>(settings, false);
    // The wait for a thumbnail shows that covers have begun to load; without it a count of zero
    // would also pass the limit below.
    workshop.waitFor("GET /api/projects/1/images/1/thumbnail");
    settle();
    // With over 500 projects listed, a request for each would far exceed 20. The limit is loose
    // because the number of cards in sight depends on the layout.
    EXPECT_LT(workshop.count("GET /api/projects/*/images"), 20);
}

} // namespace dizur
