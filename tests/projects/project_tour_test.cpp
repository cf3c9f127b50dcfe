/*
 * Walks through the project screens as a user would, taking snapshots on the way: with the server
 * up, with a local project, with the server stopped and from a read copy. The labels waited for
 * with see() are checks too. Order matters within a tour, since what is to be shown offline has to
 * be loaded before the server stops.
 */
#include "project_test.h"
#include "screens/projects/projects_screen.h"

namespace dizur {

using ProjectTour = ProjectTest;

TEST_F(ProjectTour, ListAndOverview)
{
    show<ProjectsScreen>(settings, false);
    see("Förstärkare med brum");
    snap(u"projects-list"_s);
    click("Nytt projekt");
    snap(u"projects-new"_s);
    openProject();
    click("Översikt");
    snap(u"projects-overview"_s);
    click("Redigera projekt");
    snap(u"projects-edit"_s);
    click("Avbryt");
}

TEST_F(ProjectTour, Journal)
{
    openProject();
    snap(u"projects-journal"_s);
    type("Textstycke", u"Den nya kondensatorn är på plats."_s);
    // Gives 2.png, 3.png and 4.png in turn. The picker gets its file before the click that asks
    // for it, and settle() lets one attachment land before the next.
    for (int variant : {2, 3, 4}) {
        sandbox.pickers.willPick(sandbox.makeFile(intText(variant) + u".png"_s, samplePicture(variant)));
        click("Bildfil / galleri");
        settle();
    }
    click("Markera bildbilaga");
    snap(u"projects-composer-attachments"_s);
    select("Bildåtgärder", u"Placera vid markör"_s);
    snap(u"projects-composer"_s);
    click("Minimera");
    click("Visa detaljerad journal med stora bilder");
    // The filter button reads origin, type and shown of total, here 4 of 4 entries.
    click("Båda · Alla typer · 4/4");
    click(beside(u"Alla typer"_s, "Fynd/fel"));
    snap(u"projects-journal-filtered"_s);
    click("Redigera arbetssegment");
    snap(u"projects-edit-segment"_s);
    click("Avbryt");
    click("Rensa filter");
    type("Sök i arbetsjournalen...", u"c12"_s);
    click("Sök");
    see("Träff 1 av 2");
    snap(u"projects-search"_s);
}

// The local store keeps no journal: its search, display and filters say that they need a server.
TEST_F(ProjectTour, LocalJournal)
{
    const QStringList tools{
        "Sök i arbetsjournalen...", "Sök", "Visa detaljerad journal med stora bilder", "Visa eller dölj journalfilter"};
    // The server project is the control: the same tools are enabled there, so it is the local mode
    // that disables them below.
    openProject();
    for (const QString& tool : tools)
        EXPECT_TRUE(isEnabled(tool)) << tool.toStdString();
    EXPECT_FALSE(shows("Kräver serverläge"));

    openLocalProject();
    see("Arbetsjournal 2.0 kräver serverläge.");
    for (const QString& tool : tools)
        EXPECT_FALSE(isEnabled(tool)) << tool.toStdString();
    EXPECT_TRUE(shows("Kräver serverläge"));
    snap(u"projects-journal-local"_s);
    click("Översikt");
    see("Pågår");
    snap(u"projects-overview-local"_s);
}

TEST_F(ProjectTour, ServerDown)
{
    show<ProjectsScreen>(settings, false);
    see("Förstärkare med brum");
    // The list has been read by now, which leaves a saved one to show. Project 1 has not been
    // opened, so it has no read copy.
    workshop.stop();
    click("Uppdatera");
    see(containing(u"OFFLINE – sparad projektlista från "_s));
    snap(u"projects-list-offline"_s);
    openProject();
    see(containing(u"Servern är offline och projektet saknar lokal läskopia."_s));
    snap(u"projects-no-read-copy"_s);
}

TEST_F(ProjectTour, ReadCopy)
{
    // Must be on the server before openReadCopy(), whose first opening fills the copy.
    workshop.table("project_videos")
        .addFile(R"({"project_id": 1, "created_at": "2025-03-08T10:00:00Z"})"_json, "video");
    openReadCopy();
    type("Vad har du mätt, gjort eller kommit fram till?", u"Ripplet är nere på 40 mV."_s);
    click("Lägg till lokalt");
    snap(u"projects-read-copy"_s);
    click("Ändra lokal anteckning");
    see("Ändra osynkroniserad anteckning");
    snap(u"projects-edit-local-note"_s);
    click("Avbryt");
    click("Video");
    see("Projektvideo");
    snap(u"projects-read-copy-videos"_s);
}

} // namespace dizur
