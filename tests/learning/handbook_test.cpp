/*
 * Covers the resistor colour code, the embedded article pictures and the two learning screens. The
 * first two are checked directly on the models, while the Handbook cases show a screen and type,
 * click and look for text. Contributions come from a simulated server, whose answers are failed,
 * held or reordered to see what the handbook shows. Cases about the server's return also set the
 * reachability watch, which is not part of the fixture and is cleared at their end.
 */
#include "core/files.h"
#include "driver/ui_test.h"
#include "models/learning/article.h"
#include "models/learning/resistor_bands.h"
#include "platform/images.h"
#include "sample/sample_workshop.h"
#include "screens/learning/dummies_screen.h"
#include "screens/learning/resistor_calculator.h"
#include "services/api/server_reachability.h"

namespace dizur {
namespace {

class Handbook : public UiTest {
protected:
    // Matches the search field by part of its text, so the examples that follow in the hint may
    // change without breaking the cases.
    const Target search = containing("Sök t.ex.");
    SampleWorkshop workshop;
};

} // namespace

TEST(ResistorBands, ReadAsValueAndRange)
{
    // With four bands the third digit is left out: brown, black and silver give 10 × 0.01 = 0.1 Ω,
    // and white has no effect. Five bands use it: 999 × 10^9 is 999 GΩ, and 10 % of that is 99.9,
    // giving 899.1 to 1098.9. The upper end stays in GΩ even past a thousand, while 950 Ω and 1.05
    // kΩ show that each end picks its own unit.
    const std::tuple<ResistorBands, const char*, const char*> cases[] = {
        {{}, "1 kΩ  ±5 %", "950 Ω – 1.05 kΩ"},
        {{4, "brown", "black", "white", "silver", "brown"}, "0.1 Ω  ±1 %", "0.099 Ω – 0.101 Ω"},
        {{5, "white", "white", "white", "white", "silver"}, "999 GΩ  ±10 %", "899.1 GΩ – 1098.9 GΩ"},
        {{5, "brown", "black", "black", "black", "green"}, "100 Ω  ±0.50 %", "99.5 Ω – 100.5 Ω"},
    };
    for (const auto& [bands, value, range] : cases) {
        EXPECT_EQ(bands.valueText(), value);
        EXPECT_EQ(bands.rangeText(), range);
    }
}

TEST(Articles, EveryPictureIsEmbedded)
{
    for (const Article& article : handbook()) {
        // Articles with another kind of visual are passed over; the rest must name an image that
        // can be read from the embedded resources and has a size.
        if (article.visual == Article::Visual::None)
            EXPECT_FALSE(imageSize(readFile(u":/"_s + article.image)).isEmpty()) << article.image;
    }
}

TEST_F(Handbook, CalculatorTour)
{
    show<DummiesResistorCalculatorScreen>();
    select("Band 1 · siffra", "Gul");
    select("Band 2 · siffra", "Violett");
    // Yellow and violet are 4 and 7, and the untouched multiplier is 100, so 47 × 100 = 4.7 kΩ.
    // With five bands the third digit joins in as 0, and 470 × 100 = 47 kΩ.
    see("4.7 kΩ  ±5 %");
    EXPECT_FALSE(shows("Band 3 · siffra"));
    click("5 band");
    see("47 kΩ  ±5 %");
    click("Tolerans");
    snap("learning-calculator");
}

TEST_F(Handbook, SearchAndArticleTour)
{
    show<DummiesScreen>(AppSettings{.mode = StorageMode::Local});
    snap("learning-handbook");
    click("Transistorer: NPN, PNP och grundtest");
    snap("learning-transistor");
    click("Tillbaka");
    click("Testa reläer, knappar, potentiometrar och brytare");
    snap("learning-switching");
    click("Tillbaka");

    type(search, "Q17");
    see("Ingen träff.");
    snap("learning-no-hit");
    // The blanks and capitals are there on purpose: the search has to ignore both and still find
    // the article.
    type(search, " TENNBRYGGA ");
    EXPECT_FALSE(shows("Felsökning light"));
    click("Kretskortsskador och lödfel");
    snap("learning-article");
    click("Förstora bilden");
    seeGone("Förstora bilden");
    see("Kretskortsskador och lödfel");
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(Handbook, ContributionsTour)
{
    // The second picture has no title, category or comment, so the group's line must take them
    // from the first and count both.
    workshop.on("GET /api/projects/dummies/contributions", R"([
        {"id": 1, "group_id": "a", "title": "Pump", "category": "Lödning", "comment": "Kall lödning vid reläet.",
            "project_id": 3, "project_image_id": 1},
        {"id": 2, "group_id": "a", "project_id": 3, "project_image_id": 2}])"_json);
    workshop.on("GET /api/projects/3/images/*/file", ServerAnswer::bytes(samplePng()));
    show<DummiesScreen>(workshop.signIn());
    type(search, "pump");
    see("Lödning · 2 bilder · Kall lödning vid reläet.");
    snap("learning-contributions");
    click("Pump");
    see("1 / 2");
    snap("learning-contribution");
}

// The shell finds the server back twice while the pictures are read again: the first read's failure, arriving after
// the second read's answer, does not say they are missing.
TEST_F(Handbook, AnOlderFailureToReadThePicturesDoesNotHideTheNewerOnes)
{
    const QString route = "GET /api/projects/dummies/contributions";
    workshop.on(route, R"([{"id": 1, "group_id": "a", "title": "Pump", "category": "Lödning",
        "project_id": 3, "project_image_id": 1}])"_json);
    workshop.once(route, ServerAnswer::error(503));
    const AppSettings settings = workshop.signIn();
    show<DummiesScreen>(settings);
    type(search, "pump");
    see("Ingen träff.");
    watchServer(settings.serverUrl); // what the shell does, up to its announcement of the return
    // The second reading gets this failure and the third the list. Both are held, so that they can
    // be answered in the opposite order.
    workshop.once(route, ServerAnswer::error(503));
    workshop.hold(route);
    for (const int asked : {2, 3}) {
        setServerReachable(false);
        setServerReachable(true);
        announceServerReturn();
        // Waiting here keeps the two readings apart, so that the failing one is surely the older.
        workshop.waitFor(route, asked);
    }
    answerNewestFirst(workshop, route);
    EXPECT_TRUE(shows("Lödning · 1 bild"));
    EXPECT_FALSE(shows("Ingen träff."));
    watchServer({});
}

TEST_F(Handbook, ContributionsAreGroupedAndOpenOnlyWhenWhole)
{
    // Group ids are trimmed, so " a" joins "a" and makes two pictures, while the blank id stands
    // as a group of its own. The word q17 is found for group a only in its second picture's
    // comment.
    workshop.on("GET /api/projects/dummies/contributions", R"([
        {"id": 1, "group_id": "a", "title": "Pump", "category": "Lödning", "project_id": 3, "project_image_id": 1},
        {"id": 2, "group_id": " ", "comment": " Q17 brann ", "project_id": 3, "project_image_id": 2},
        {"id": 3, "group_id": " a", "comment": "Q17 bytt", "project_id": 3, "project_image_id": 3}])"_json);
    workshop.on("GET /api/projects/3/images/*/file", ServerAnswer::bytes(samplePng()));
    workshop.once("GET /api/projects/3/images/3/file", ServerAnswer::error(404));
    show<DummiesScreen>(workshop.signIn());
    type(search, "q17");
    see("Lödning · 2 bilder");
    see("Övrigt · 1 bild · Q17 brann");

    click("Pump");
    settle();
    // The group that could not be fetched whole does not open, and nothing says so.
    EXPECT_EQ(snackTexts(), QStringList());
    click("Pump");
    seeGone("Användarupplevelser");
    // Two pictures are fetched at each of the two clicks, 2 × 2 = 4, so the picture that did
    // arrive the first time is fetched again.
    EXPECT_EQ(workshop.count("GET /api/projects/3/images/*/file"), 4);
}

// Pictures that cannot be listed leave their section out, and say nothing; the articles stand, and once the shell
// finds the server back, the pictures are read again.
TEST_F(Handbook, PicturesThatCannotBeListedLeaveTheSectionHiddenWithoutAMessage)
{
    const QString route = "GET /api/projects/dummies/contributions";
    workshop.on(route, R"([{"id": 1, "group_id": "a", "title": "Pump", "category": "Lödning",
        "project_id": 3, "project_image_id": 1}])"_json);
    workshop.once(route, ServerAnswer::error(500, "Databasen svarar inte"));
    const AppSettings settings = workshop.signIn();
    show<DummiesScreen>(settings);
    // The failed answer must have come and been handled before the checks that follow, since text
    // that is merely not there yet would pass them too.
    workshop.waitFor(route, 1);
    settle();
    see("Felsökning light");
    EXPECT_FALSE(shows("Användarupplevelser"));
    EXPECT_FALSE(shows(containing("Databasen svarar inte")));
    EXPECT_FALSE(shows(containing("kunde inte")));
    EXPECT_EQ(snackTexts(), QStringList());

    watchServer(settings.serverUrl);
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
    type(search, "pump");
    see("Lödning · 1 bild");
    // Ends the watch on this server, so that it does not carry over into cases that run later in
    // the same process.
    watchServer({});
}

} // namespace dizur
