/*
 * Measures two heavy jobs on a project's files: exporting a long report with photos as PDF, and
 * checking a large repair bundle before its import. Both use noise as content, because it hardly
 * compresses and so keeps the files large. The file picker must have its answer before the job
 * starts.
 */
#include "budget.h"
#include "core/files.h"
#include "driver/ui_test.h"
#include "platform/images.h"
#include "sample/sample_bundle.h"
#include "sample/sample_workshop.h"
#include "screens/projects/imports/repair_imports.h"
#include "screens/projects/project_detail_screen.h"
#include "screens/projects/report/project_pdf_export.h"

#include <QRandomGenerator>

namespace dizur {

class HeavyProjectFiles : public UiTest {
protected:
    ProjectWorkspace& openProject()
    {
        auto* screen = show<ProjectDetailScreen>(settings, Project(workshop.table("projects").row(2)));
        waitUntil([&] { return !screen->workspace().isLoading(); });
        settle();
        return screen->workspace();
    }

    static QByteArray noise(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // Fills whole 32-bit words, so size must be a multiple of 4 or the last bytes stay
        // uninitialized. The fixed seed gives the same bytes on every call.
        QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        return bytes;
    }

    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

TEST_F(HeavyProjectFiles, AReportOf300EntriesAnd200Photos)
{
    // Enlarged noise packs about as well as a photo does.
    const QByteArray pixels = noise(160 * 120 * 3);
    // The image only refers to the bytes of pixels, which must therefore outlive it. A row is 160
    // * 3 = 480 bytes, a multiple of 4 as this constructor requires.
    const QImage grain(reinterpret_cast<const uchar*>(pixels.constData()), 160, 120, QImage::Format_RGB888);
    const QByteArray photo = encodeJpeg(grain.scaled(1400, 1050, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 75);
    for (int i = 0; i < 300; ++i) {
        const QString text = u"Mätte 12,1 V över R12 med lasten inkopplad. "_s.repeated(1 + i % 20);
        const Json entry = workshop.table("journal").add(Json::object({{"project_id", 2}, {"text", text}}));
        if (i < 200)
            workshop.table("project_images")
                .addFile(Json::object({{"project_id", 2}, {"log_entry_id", entry["id"]}}), photo);
    }
    ProjectWorkspace& workspace = openProject();
    const QString path = sandbox.path("rapport.pdf");
    sandbox.pickers.willPick(path);

    double stall = 0;
    const double before = residentMiB();
    // addedMemoryOf gives only the growth, so the level before the export is added to get the
    // peak.
    const double added = addedMemoryOf([&] { stall = longestStallOf([&] { await(exportProjectPdf(workspace)); }); });
    budget("Peak memory of the export", before + added, 500, "MiB");
    budget("Longest stall of the export", stall, 25);
    // All entries share one photo, yet the report must hold 200 images, one for each entry that
    // has a picture.
    EXPECT_EQ(readFile(path).count("/Subtype /Image"), 200);
}

TEST_F(HeavyProjectFiles, CheckingABundleOf64MiB)
{
    SampleBundle bundle;
    // Three files of 21 MiB make 63 MiB, nearly all of the bundle.
    for (const char* path : {"media/a.pdf", "media/b.pdf", "media/c.pdf"})
        bundle.files[path] = noise(21 << 20);
    sandbox.pickers.willPick(sandbox.makeFile("paket.zip", bundle.zip()));
    ProjectWorkspace& workspace = openProject();

    const auto check = [&] {
        workspace.page.run(workspace.area<RepairImports>().openRepairBundlePreview());
        see("Importera 3 valda journalposter");
    };
    budget("Longest stall until the preview shows", longestStallOf(check), 25);
}

} // namespace dizur
