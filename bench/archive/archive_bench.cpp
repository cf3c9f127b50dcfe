/*
 * Measures the export of a whole archive against a plain download of the same files, and the
 * review of a batch import against a large stock. Both run on a sample workshop whose routes are
 * overridden with generated answers. The plain download comes first, because its time is the
 * yardstick that the export is divided by; the budget is thus a ratio and depends less on the
 * machine.
 */
#include "archive/import_files.h"
#include "budget.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "driver/ui_test.h"
#include "large_stock.h"
#include "sample/sample_workshop.h"
#include "screens/archive/inventory_combined_import_screen.h"
#include "services/archive/inventory_full_archive_export.h"

#include <QRandomGenerator>

namespace dizur {
namespace {

// Random bytes do not compress, so a file stays as large however it is packed. The size counts
// only the random part: a picture of 250,000 bytes becomes 250,004 with its two marks of two bytes
// each.
QByteArray noise(const QByteArray& start, qsizetype size, const QByteArray& end)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::ranges::generate(bytes, [] { return char(QRandomGenerator::global()->generate()); });
    return start + bytes + end;
}

class ArchiveBench : public UiTest {
protected:
    /// The list is encoded once, so that the server's share of the time is small.
    JsonList serveLots(int count)
    {
        const JsonList lots = Json::arrayOf(LargeStock(count).lots).items();
        workshop.on("GET /api/workshops/*/inventory", ServerAnswer(lots));
        return lots;
    }

    /// A picture for each of the first 3,000 lots and a PDF for the first 200: about 1 GB.
    void serveAttachments()
    {
        // 200 of these come to 250 MB, and 3,000 pictures of 250 kB to 750 MB. The record below
        // carries the hash of the very bytes that are served, so the two must be made from the
        // same array.
        const QByteArray pdf = noise("%PDF-", 1'250'000, {});
        const Json sheet = Json::object({{"id", 1}, {"sha256", sha256(pdf)}});
        // The comparison is used as the length of the list: 1 for ids up to 3000, and 0, an empty
        // list, beyond them. The datasheets below do the same with 200.
        workshop.on("GET /api/inventory/*/images",
            [](const ServerRequest& request) { return JsonList(request.id(0) <= 3000, R"({"id": 1})"_json); });
        workshop.on("GET /api/inventory/*/datasheets",
            [sheet](const ServerRequest& request) { return JsonList(request.id(0) <= 200, sheet); });
        workshop.on("GET /api/inventory/*/images/*/file", ServerAnswer::bytes(noise("\xFF\xD8", 250'000, "\xFF\xD9")));
        workshop.on("GET /api/inventory/*/datasheets/*/file", ServerAnswer::bytes(pdf));
    }

    /// The same two readings and the same files, hashed and written one after the other into one file.
    Task<> downloadWithoutArchive()
    {
        const StockApi stock = ApiService(settings).stock();
        FileWriter file(sandbox.path("plain.bin"));
        const auto keep = [&](const QByteArray& bytes) {
            // The hash is thrown away; only the time it takes matters here.
            sha256(bytes);
            file.write(bytes);
        };
        // The first round reads the lists and the files, the second the lists alone. The test of
        // isFirst stands after the awaited list on purpose: put in front, it would skip the second
        // reading of the lists.
        for (const bool isFirst : {true, false}) {
            for (const StockLot& lot : co_await stock.listInventory(settings.workshopId())) {
                if (!(co_await stock.listInventoryImages(lot.id())).isEmpty() && isFirst)
                    keep(co_await stock.inventoryImageBytes(lot.id(), 1));
                if (!(co_await stock.listInventoryDatasheets(lot.id())).isEmpty() && isFirst)
                    keep(co_await stock.inventoryDatasheetBytes(lot.id(), 1));
            }
        }
        file.finish();
    }

    // One call of eventually may give up before a long task is done, so it is repeated until the
    // task has finished; await then only has to take the result.
    template <class T>
    T awaitLong(Task<T> task)
    {
        while (!eventually([&] { return task.isDone(); })) {
        } // a slow disk needs longer than one wait allows
        workshop.forgetRequests();
        return await(std::move(task));
    }

    // The settings below come from signing in to this workshop, so it must be declared before
    // them.
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    const AppSettings settings = workshop.signIn();
};

TEST_F(ArchiveBench, ExportingAGigabyte)
{
    serveLots(5000);
    serveAttachments();
    const double plain = millisecondsOf([&] { awaitLong(downloadWithoutArchive()); });
    removeFile(sandbox.path("plain.bin"));

    sandbox.pickers.willPick(sandbox.folders.documents());
    InventoryFullArchiveResult result;
    const auto archive = [&] {
        result = awaitLong(InventoryFullArchiveExport(settings).exportOnline(ApiService(settings), false)).value();
    };
    double time = 0;
    double stall = 0;
    // Read before the export starts. Added to the growth measured next, it makes the 300 MiB a
    // bound on the whole process and not just on what the export adds.
    const double resident = residentMiB();
    // One run gives all three figures: the innermost call takes the time, the one around it the
    // longest stall, and the outermost the memory.
    const double added = addedMemoryOf([&] { stall = longestStallOf([&] { time = millisecondsOf(archive); }); });
    budget("Archive export against a plain download", time / plain, 2, "times");
    budget("Memory during the export", resident + added, 300, "MiB");
    budget("Longest stall during the export", stall, 16);
    // 3,000 pictures and 200 PDFs, as serveAttachments hands them out.
    EXPECT_EQ(result.images + result.storedPdfs, 3200);
    EXPECT_EQ(result.partPaths.size(), 4);
}

TEST_F(ArchiveBench, ReviewingALargeBatch)
{
    const JsonList items = mapped(serveLots(10'000).first(500),
        [](const Json& lot) { return imports::item(lot, R"({"gender": "Hona"})"_json, imports::aiValue()); });
    // Every item sent comes back as a candidate under its own lot_id, so the preview turns none of
    // them down.
    workshop.on("POST /api/workshops/*/inventory/*/batch-preview", [](const ServerRequest& request) {
        const auto candidate = [](const Json& item) {
            return R"({"status": "candidate", "changes": [{"field": "gender", "new": "Hona"}]})"_json.with(
                "lot_id", item["lot_id"]);
        };
        return Json::object({{"items", mapped(request.json["items"].items(), candidate)}});
    });
    workshop.refuse("GET /api/inventory/*/images/**", 404);

    // Calling repaint paints at once instead of leaving it to the event loop, so the painting is
    // part of the measured time.
    budget("Review of 500 items against 10,000 lots", millisecondsOf([&] {
        show<InventoryCombinedImportScreen>(settings, imports::document(imports::batchFormat, items));
        see("Markera alla säkra (1000)");
        rootWidget().repaint();
    }),
        150);
    // Work left over from opening the screen is finished here, so that it is not counted against
    // the marking.
    settle();
    budget("Marking all", millisecondsOf([&] {
        click("Markera alla säkra (1000)");
        see("Markerade: 1000");
        rootWidget().repaint();
    }),
        50);
}

} // namespace
} // namespace dizur
