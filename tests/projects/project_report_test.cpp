/*
 * Checks the PDF report of a project from two sides. The plain tests call the text functions
 * directly with small JSON records; the others export through the page and read the finished file
 * back with Poppler's command line tools, or count image objects in its bytes. The export fetches
 * a thumbnail for each picture and can fall back on the stored file, so many tests spoil one or
 * both routes to see which pictures are printed and which are left out.
 */
#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "models/projects/project_report_texts.h"
#include "project_test.h"
#include "support/picture_checks.h"

#include <QProcess>
#include <QStandardPaths>

namespace dizur {

TEST(ProjectReportTexts, NamesLinesAndCells)
{
    // Outer blanks and the line break go, the double blank becomes one, and ":", "/" and "?"
    // become "_". The second "_" before "projektrapport" is the joint.
    EXPECT_EQ(report::fileName(Project(R"({"title": " Motor:  A/B?\n"})"_json)), "Motor_ A_B__projektrapport.pdf");
    EXPECT_EQ(report::fileName(Project()), "projekt_projektrapport.pdf");
    // Windows reserves the name AUX, also with something after a dot, so such a title gets a "_"
    // in front. "Nätdel." has a dot too but is no reserved name and stays as it is.
    EXPECT_EQ(report::fileName(Project(R"({"title": "Aux. ingång brummar"})"_json)),
        "_Aux. ingång brummar_projektrapport.pdf");
    EXPECT_EQ(report::fileName(Project(R"({"title": "Nätdel."})"_json)), "Nätdel._projektrapport.pdf");
    // U+202E turns the reading direction of what follows, so the name would look different from
    // what it is. It is removed.
    EXPECT_EQ(report::fileName(Project(R"({"title": "\u202Egnp.exe"})"_json)), "gnp.exe_projektrapport.pdf");

    EXPECT_EQ(report::videoLine(Json()), "- Arbetsvideo");
    // 125000 ms is 125 s, thus 2m 5s. The markers come as JSON inside a string, here a bare list
    // of one.
    EXPECT_EQ(report::videoLine(R"({"caption": "Matning", "duration_ms": 125000, "markers_json": "[1]"})"_json),
        "- Matning | 2m 5s | 1 markör");
    // The same fields in other shapes: the file name stands in for a missing caption, the duration
    // is text (3603 s is 1h 0m 3s), and the markers lie under a key.
    EXPECT_EQ(
        report::videoLine(
            R"({"original_filename": "a.mp4", "duration_ms": "3603000", "markers_json": "{\"markers\":[1,2]}"})"_json),
        "- a.mp4 | 1h 0m 3s | 2 markörer");

    // Stock that leaves has a negative change, so -2 is shown as 2 used, at 2 x 10 = 20.00 kr. A
    // return of 1 becomes -1 and -2.50 kr. Without a price the cost stays empty, and without a
    // name the row says "Artikel".
    const std::pair<Json, QStringList> rows[] = {
        {R"({"name": "R1", "quantity_delta": -2, "unit": "st", "unit_cost": 10})"_json, {"R1", "2 st", "20.00 kr"}},
        {R"({"name": "R1", "quantity_delta": 1, "effective_unit_cost": 2.5})"_json, {"R1", "-1", "-2.50 kr"}},
        {R"({"consumed_quantity": 0.333})"_json, {"Artikel", "0.33", ""}},
    };
    for (const auto& [row, expected] : rows) {
        const report::ConsumptionCells cells = report::consumptionCells(row);
        EXPECT_EQ(QStringList({cells.article, cells.quantity, cells.cost}), expected);
    }
}

TEST(ProjectReportTexts, OrderBlocksAndStandIns)
{
    // Entry 2 at 11:00+01:00 is the same moment as entry 3 at 10:00Z, so the lower id goes first
    // although it comes later in the input. Entry 1 has no readable date and goes last.
    const Json entries = R"([{"id": 1, "created_at": "i går"}, {"id": 3, "created_at": "2025-01-01T10:00:00Z"},
        {"id": 2, "created_at": "2025-01-01T11:00:00+01:00"}, {"id": 4, "created_at": "2024-01-01"}])"_json;
    EXPECT_EQ(mapped(report::inJournalOrder(records<JournalEntry>(entries.items())), [](auto e) { return *e.id(); }),
        QList<Id>({4, 2, 3, 1}));

    // Gives the block lengths for 2000 characters with one line break at the given index.
    const auto lengths = [](qsizetype lineBreak) {
        return mapped(report::textBlocks(QString(2000, u'x').replace(lineBreak, 1, u'\n')), &QString::size);
    };
    // A block holds at most 900 characters. A break at 300 would leave too short a block and is
    // passed over; one at 499 is used, and the block of 500 includes the break itself. Both add up
    // to 2000, so no character is lost.
    EXPECT_EQ(lengths(300), QList<qsizetype>({900, 900, 200}));
    EXPECT_EQ(lengths(499), QList<qsizetype>({500, 900, 600}));

    // The function passed in says which characters the font has. Known signs get a spelling, the
    // zero-width space disappears, and the rest become "[symbol]", twice for the emoji, which
    // takes two UTF-16 units.
    EXPECT_EQ(
        report::pdfSafe(u"10 kΩ\u200B → å😀"_s, [](char32_t c) { return c <= 0xFF; }), "10 kohm -> å[symbol][symbol]");
}

class ProjectReportTest : public ProjectTest {
protected:
    // A skip in SetUp() keeps the test body from running, so these tests are passed over where
    // pdftotext is not installed.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "Poppler's tools are needed to read the report";
    }

    /// Says only where the report went, whatever pictures it had to leave out.
    void exportReport()
    {
        const QString saved = "PDF sparad: " + path;
        // What the last export said must not stand for what this one says.
        if (shows(saved)) {
            // The message leaves by the sandbox's clock, so time is moved on until it is gone.
            sandbox.clock.advance(10s);
            seeGone(saved);
        }
        sandbox.pickers.willPick(path);
        click("Exportera projekt till PDF");
        see(saved);
    }

    /// What the tool prints. It must have nothing to complain of.
    static QString outputOf(const QString& tool, const QStringList& arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        EXPECT_TRUE(process.waitForFinished());
        EXPECT_EQ(process.readAllStandardError(), "");
        // Line breaks and column gaps become single blanks, so tests can look for phrases that run
        // across them.
        return collapseBlanks(QString::fromUtf8(process.readAllStandardOutput()));
    }

    // The last argument "-" sends the text to standard output, where outputOf() reads it.
    QString reportText() const { return outputOf("pdftotext", {"-layout", path, "-"}); }

    // The base class is built before this member, so the sandbox is ready to give the path.
    const QString path = sandbox.path("rapport.pdf");
};

TEST_F(ProjectReportTest, TourOfAWholeProject)
{
    QStringList steps;
    // Enough numbered lines to fill more than one page. Each is looked for below, so a line lost
    // at a page break is noticed.
    for (int i = 1; i <= 70; ++i)
        steps.append(u"Steg %1: filtret mäter 4,7 kΩ och 22 µF, så lödöarna är hela."_s.arg(i));
    workshop.table("journal").add(Json::object({{"project_id", 1}, {"text", steps.join(u'\n')}}));
    // Five pictures for the journal entry just added. The report says "+ 1 ytterligare bild i
    // segmentet", so four stand in the segment itself.
    for (int i = 2; i < 7; ++i) {
        workshop.table("project_images")
            .addFile(Json::object({{"project_id", 1}, {"log_entry_id", 4}, {"caption", "Närbild " + intText(i)}}),
                samplePicture(i));
    }
    // A record without a file behind it, which must not count among the pictures of the report.
    workshop.table("project_images").add(R"({"project_id": 1, "caption": "Filen saknas"})"_json);
    workshop.table("project_videos").add(R"({"project_id": 1, "caption": "Provkörning", "duration_ms": 45000})"_json);
    workshop.table("transactions").add(R"({"project_id": 1, "lot_id": 5, "quantity_delta": 1})"_json);
    // With its thumbnail refused, picture 1 has to come from the stored file.
    workshop.refuse("GET /api/projects/1/images/1/thumbnail", 500);
    ProjectWorkspace& workspace = openProject();
    // A search in the journal narrows what the page lists. The report must still hold all the
    // steps, none of which contains "c12".
    workspace.journalSearch = u"c12"_s;
    await(workspace.load());
    exportReport();
    EXPECT_EQ(sandbox.pickers.requests.last().suggestedName, "Förstärkare med brum_projektrapport.pdf");

    const QString text = reportText();
    // The footer stands once on each page, so counting it gives the number of pages, which "sida
    // %1/%1" then compares with the last page's own total.
    const qsizetype pages = text.count("Dizur | Förstärkare med brum | sida ");
    EXPECT_GT(pages, 2);
    for (const QString& part : steps
            + QStringList{"Status: Pågår", "Brummet hörs även", "+ 1 ytterligare bild i segmentet",
                "- Provkörning | 45s", "7 bilder ingår i rapporten.", u"sida %1/%1"_s.arg(pages)})
        EXPECT_TRUE(text.contains(part)) << part;
    // Two pictures from the start and the five added; the one without a file gives none.
    EXPECT_EQ(readFile(path).count("/Subtype /Image"), 7);
    EXPECT_TRUE(outputOf("pdfinfo", {path})
            .startsWith("Title: Förstärkare med brum Subject: Projektrapport Author: Maja Lind Creator: Dizur"));

    // Runs only when a folder for screenshots is set, and saves the pages as PNG pictures.
    if (const QString folder = qEnvironmentVariable("DIZUR_SCREENSHOTS"); !folder.isEmpty())
        outputOf("pdftoppm", {"-png", "-r", "80", path, joinPath(createFolder(folder), "projects-report")});
}

TEST_F(ProjectReportTest, ALocalProjectHasItsRecordAndItsPictures)
{
    ProjectWorkspace& workspace = openLocalProject();
    const auto image = [](Id id, const QString& file) {
        return ProjectImage(Json::object({{"id", id}, {"path", file}}));
    };
    // The second path names a file that was never made, so the report counts one picture.
    workspace.images = {image(1, sandbox.makeFile("a.jpg", sampleJpeg())), image(2, sandbox.path("borta.jpg"))};
    exportReport();
    const QString text = reportText();
    EXPECT_TRUE(text.endsWith("Projektbilder 1 bild ingår i rapporten. Dizur | Bordsradio | sida 1/1")) << text;
    EXPECT_FALSE(text.contains("Arbetsjournal"));
}

TEST_F(ProjectReportTest, WhatIsHigherThanAPageContinuesOnTheNext)
{
    workshop.table("project_images").update(1, Json::object({{"caption", u"lång rad\n"_s.repeated(200)}}));
    workshop.table("projects").update(1, Json::object({{"project_type", u"egen typ\n"_s.repeated(120)}}));
    openProject();
    exportReport();
    const QString text = reportText();
    // The exact number matters: fewer would mean rows cut off at a page's end, more would mean
    // rows printed again on the next.
    EXPECT_EQ(text.count("lång rad"), 200);
    EXPECT_EQ(text.count("egen typ"), 120);
}

TEST_F(ProjectReportTest, AFailureOffersNoFile)
{
    ProjectWorkspace& workspace = openProject();
    workshop.once("GET /api/projects/1/videos", ServerAnswer::error(500, "Trasigt"));
    click("Exportera projekt till PDF");
    see("Kunde inte exportera PDF: Exception: Trasigt");
    // The project is read before the user is asked where to save, so a failed read must end
    // without that question.
    EXPECT_TRUE(sandbox.pickers.requests.isEmpty());
    EXPECT_FALSE(workspace.busy);
}

// Checking that a picture is whole reads its headers, which for a large one takes longer than a frame.
TEST_F(ProjectReportTest, ItsPicturesAreCheckedOffTheUiThread)
{
    openProject();
    // Made after the project is opened, so that it watches the export.
    PictureChecks checks;
    exportReport();
    EXPECT_TRUE(checks.allOffTheUiThread()) << "a thumbnail";
    // Sends the second export to the stored picture, the other way a picture can come in.
    workshop.refuse("GET /api/projects/1/images/1/thumbnail", 500);
    exportReport();
    EXPECT_TRUE(checks.allOffTheUiThread()) << "the picture as stored";
}

TEST_F(ProjectReportTest, TourOfAPictureThatCannotBeReadAndIsLeftOutWithoutAMessage)
{
    const QString saved = "PDF sparad: " + path;
    // Two kinds of unreadable picture: an empty file here, and below a thumbnail whose bytes are
    // no picture. Only picture 1 is left for the report.
    workshop.table("project_images").addFile(R"({"project_id": 1, "caption": "Tomt foto"})"_json, QByteArray());
    workshop.on("GET /api/projects/1/images/2/thumbnail", ServerAnswer::bytes("ingen bild"));
    openProject();
    sandbox.pickers.willPick(path);
    click("Exportera projekt till PDF");
    see(saved);
    snap("projects-report-unreadable-picture");
    EXPECT_TRUE(reportText().contains("Projektbilder 1 bild ingår i rapporten. Kortet före reparation"));

    ProjectWorkspace& local = openLocalProject();
    local.images = {ProjectImage(Json::object({{"id", 1}, {"path", sandbox.makeFile("tom.jpg", {})}}))};
    sandbox.pickers.willPick(path);
    click("Exportera projekt till PDF");
    see(saved);
}

TEST_F(ProjectReportTest, TourOfPicturesThatDidNotComeAndAreLeftOutWithoutAMessage)
{
    workshop.refuse("GET /api/projects/1/images/1/thumbnail", 500);
    workshop.refuse("GET /api/projects/1/images/1/file", 500, "Lagringen svarar inte");
    workshop.refuse("GET /api/projects/1/images/2/thumbnail", 404);
    workshop.refuse("GET /api/projects/1/images/2/file", 404);
    openProject();
    exportReport();
    snap("projects-report-missing-picture");
    // With no picture at all, the heading is left out too.
    EXPECT_FALSE(reportText().contains("Projektbilder")) << reportText();

    // Once they come, the same export holds them.
    workshop.on("GET /api/projects/1/images/1/file", ServerAnswer::bytes(samplePicture(1)));
    // The thumbnails are still refused, so both pictures now come from their stored files.
    workshop.on("GET /api/projects/1/images/2/file", ServerAnswer::bytes(samplePicture(2)));
    exportReport();
    EXPECT_TRUE(reportText().contains("Projektbilder 2 bilder ingår i rapporten.")) << reportText();
}

// A server that closes before a picture's end, or stops answering during the export, leaves the picture out rather
// than printing it cut short; the message says only where the report went.
TEST_F(ProjectReportTest, TourOfPicturesThatDidNotComeWholeOrAtAllAndAreLeftOut)
{
    // Picture 1 is cut short in its stored file and picture 2 in its thumbnail, so both ways in
    // are tried.
    workshop.refuse("GET /api/projects/1/images/1/thumbnail", 500);
    workshop.on("GET /api/projects/1/images/1/file", ServerAnswer::untilClosed(samplePicture(0).chopped(40)));
    workshop.on("GET /api/projects/1/images/2/thumbnail", ServerAnswer::untilClosed(samplePicture(1).chopped(40)));
    openProject();
    exportReport();
    snap("projects-report-picture-cut-short");
    EXPECT_EQ(readFile(path).count("/Subtype /Image"), 0);

    // The star covers both pictures: neither thumbnails nor files get an answer, and the report
    // must still be saved.
    workshop.on("GET /api/projects/1/images/*/thumbnail", ServerAnswer::drop());
    workshop.on("GET /api/projects/1/images/*/file", ServerAnswer::drop());
    exportReport();
    EXPECT_EQ(readFile(path).count("/Subtype /Image"), 0);
}

} // namespace dizur
