/*
 * Drives the component identification section of a project through its visible labels, against a
 * fake server whose answers are set before the press that needs them. Photos enter through
 * addPhoto or the camera, an AI request turns them into a proposal, the user may correct it, and
 * saving writes it to the journal together with its pictures. One photo goes to the single route
 * and several go to the multi route.
 */
#include "project_test.h"
#include "support/fake_camera.h"

namespace dizur {
namespace {

const QString onePhotoRoute = u"POST /api/workshop/identify-component"_s;
const QString manyPhotosRoute = u"POST /api/workshop/identify-component-multi"_s;
const char* const saveButton = "Godkänn och spara i arbetsjournalen";

class IdentifyTest : public ProjectTest {
protected:
    void addPhoto(int variant)
    {
        // The picker's answer must be queued before the click that opens it. The variant decides
        // both name and content, so the same variant gives the same file again.
        sandbox.pickers.willPick(sandbox.makeFile(intText(variant) + ".png", samplePicture(variant)));
        click("Välj bildfil");
        settle();
    }
};

TEST_F(IdentifyTest, TourFromTwoPhotosToAFinding)
{
    workshop.on(manyPhotosRoute, R"({"name": "Transistor", "part_number": "BC547B", "package": "TO-92",
        "description": "Svart kapsel med tre ben.", "confidence": 0.86})"_json);
    ProjectWorkspace& workspace = openProject();
    click("Identifiera komponent");
    // Variant 3 is chosen twice but counts once, so three picks give 2 of 6.
    for (const int variant : {3, 2, 3})
        addPhoto(variant);
    see("2 av 6 bilder valda");
    click("AI-identifiera valda bilder");
    type("Komponentnamn", u"NPN-transistor"_s);
    see(containing("Namn: NPN-transistor\nArtikelnummer: BC547B\nKapsling: TO-92"));
    snap("project-identify");
    click(saveButton);
    see("Identifieringen och dess bilder har sparats i arbetsjournalen.");

    EXPECT_EQ(workshop.last(manyPhotosRoute).parts.size(), 2);
    EXPECT_EQ(workspace.section, ProjectSection::Journal);
    const JournalEntry entry(workshop.table("journal").rows.last());
    EXPECT_EQ(entry.entryType(), "finding");
    EXPECT_TRUE(entry.text().contains(u"Namn: NPN-transistor"));
    // The text comes first, then the pictures in the order they were chosen: image 3 is variant 3.
    EXPECT_EQ(entry.blocks(), (JournalBlocks{{entry.text()}, {.imageId = 3}, {.imageId = 4}}));
    EXPECT_EQ(workshop.table("project_images").file(3).body, samplePicture(3));
    click("Identifiera komponent");
    // Both must be false: after the save nothing is left to clear or to save again.
    EXPECT_FALSE(isEnabled("Rensa") || shows(saveButton));
}

TEST_F(IdentifyTest, ChosenPhotosAndACorrectedProposalAreNotLeftWithoutAQuestion)
{
    workshop.on(onePhotoRoute, R"({"name": "Transistor", "part_number": "BC547B"})"_json);
    openProject();
    click("Identifiera komponent");
    EXPECT_FALSE(closingAsks());
    addPhoto(1);
    EXPECT_TRUE(closingAsks());
    click("AI-identifiera valda bilder");
    see(saveButton);
    EXPECT_TRUE(closingAsks());
    type("Artikelnummer / MPN", u"BC548B"_s);
    EXPECT_TRUE(closingAsks());
    click(saveButton);
    see("Identifieringen och dess bilder har sparats i arbetsjournalen.");
    EXPECT_FALSE(closingAsks());
}

TEST_F(IdentifyTest, TourOfFailuresThatKeepThePhotosAndTheProposal)
{
    workshop.on(onePhotoRoute, Json::object());
    // The one-time answer goes before the standing one: the first press gets 502, the second an
    // empty proposal without a name.
    workshop.once(onePhotoRoute, ServerAnswer::error(502, "Ingen modell."));
    // A 422 is a plain refusal, while the 500 that follows leaves open whether the entry was
    // stored, hence two different messages.
    workshop.once("POST /api/projects/1/log", ServerAnswer::error(422, "Ogiltig post."));
    workshop.refuse("POST /api/projects/1/log", 500);
    openProject();
    click("Identifiera komponent");
    addPhoto(1);
    click("AI-identifiera valda bilder");
    see("AI-identifieringen misslyckades: Exception: Ingen modell.");
    click("AI-identifiera valda bilder");
    click(saveButton);
    // This press must not post, or it would use up the 422 meant for the named save below.
    see("Granska och ange ett komponentnamn innan du sparar.");
    type("Komponentnamn", u"Diod"_s);
    click(saveButton);
    see("Journalposten kunde inte sparas. Kontrollera felmeddelandet och försök igen.");
    // A server that failed may have stored it all the same.
    click(saveButton);
    see("Journalposten kan redan vara sparad – kontrollera arbetsjournalen innan du sparar igen.");
    snap("projects-identify-may-be-saved");
    click("Dölj meddelandet");
    click("Översikt");
    click("Identifiera komponent");
    EXPECT_EQ(valueOf("Komponentnamn"), "Diod");

    // The proposal was made from other photos, so a new photo withdraws it.
    addPhoto(2);
    EXPECT_FALSE(shows(saveButton));
}

TEST_F(IdentifyTest, TheCameraFillsUpToSixPhotos)
{
    const FakeCameras cameras;
    openProject();
    click("Identifiera komponent");
    for (int variant = 0; variant < 5; ++variant)
        addPhoto(variant);
    click("Ta bilder");
    see("Identifiera komponent i projekt");
    for (int step = 0; step < 4; ++step) {
        settle();
        sandbox.clock.advance(1s);
        press(Qt::Key_F9);
    }
    // Five picks and this press for 2 end at 6, not 7, and both ways of adding are then disabled.
    click("Använd 2");
    see("6 av 6 bilder valda");
    EXPECT_FALSE(isEnabled("Ta bilder") || isEnabled("Välj bildfil"));
}

} // namespace
} // namespace dizur
