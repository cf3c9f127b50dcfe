/*
 * Runs the full stock export against a small fake workshop and checks the ZIP parts and index it
 * leaves in a chosen folder. The server's tables are filled first, then the folder picker is given
 * its answer, and the export then reads the stock, checks it and writes. Command line tools read
 * the result back, so a mistake shared by the program's own ZIP writing and reading would still
 * show. The failure tests spoil one thing at a time, and expect an exact message and a folder that
 * holds only the file that was there before. The last tests drive the writer, the part planner and
 * the stock limit directly.
 */
#include "core/lists.h"
#include "core/sha256.h"
#include "core/zip.h"
#include "models/archive/archive_checks.h"
#include "models/archive/inventory_archive_part_planner.h"
#include "sample/sample_stock.h"
#include "services/api/api_service.h"
#include "services/archive/archive_writer.h"
#include "services/archive/inventory_full_archive_export.h"
#include "support/pouring_server.h"
#include "support/sandbox.h"

#include <QProcess>

namespace dizur {
namespace {

// The datasheet list of lot 2, the last lot. Holding back its answer stops the export at a point
// where the data of lot 1 has been read once but not yet compared with a second reading.
const QString lastRead = "GET /api/inventory/2/datasheets";
// Padded with spaces to 64 bytes, the smallest size these tests show being accepted: the same
// content cut to 63 bytes is refused even when its record matches it.
const QByteArray pdf = QByteArray("%PDF-1.4").leftJustified(64);

// Runs a command line tool and returns what it printed. A tool that cannot start, does not finish
// within Qt's default wait or exits with an error fails the test but does not stop it, since a
// fatal assertion cannot be used in a function that returns a value.
QByteArray outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished() && process.exitCode() == 0) << program << ' ' << arguments.join(u' ');
    return process.readAllStandardOutput();
}

QByteArray entryOf(const QString& zip, const QString& name)
{
    // With -p, unzip prints the bare content of the entry, without file names or headings, so the
    // bytes can be hashed and parsed as they are.
    return outputOf("unzip", {"-p", zip, name});
}

// Hash and size are worked out from the content given here, which lets a test pair a sound record
// with other bytes, or change one member, to get exactly one mismatch.
Json sheetRecord(const QByteArray& content)
{
    return Json::object({{"lot_id", 1}, {"sha256", sha256(content)}, {"size_bytes", content.size()}});
}

/// Lot 1 has a picture and a stored datasheet, lot 2 only a link, and tool 1 a picture.
struct SmallWorkshop : SampleWorkshop {
    // The order of the additions matters, because the paths and messages in the tests count on the
    // lots getting ids 1 and 2.
    SmallWorkshop() : SampleWorkshop(Content::Empty)
    {
        // The note and the cost are the private values that an export without private fields must
        // not contain.
        sample::addLot(
            *this, R"({"name": "Relä", "voltage_rating_v": 12.0, "notes": "Hemligt", "unit_cost": 18})"_json);
        // The space before the link is deliberate: the archive has to repeat the source as stored,
        // not a trimmed form.
        sample::addLot(*this, R"({"name": "Diod", "datasheet_url": " https://example.com/d.pdf"})"_json);
        sample::addLotImage(*this, 1, sampleJpeg());
        table("datasheets").addFile(sheetRecord(pdf), pdf);
        table("tools").add(R"({"name": "Tång", "notes": "Hemligt"})"_json);
        table("tool_images").addFile(R"({"item_id": 1})"_json, sampleJpeg({20, 20}));
        // The rows are given out of order, and the archive lists them sorted by URL. The queued
        // row names a document 9 that is not stored, which the archive turns into null, and its
        // primary is the number 1, which does not count as true.
        setPdfStatus(R"([{"url": "https://z", "state": "stored", "document_id": 1, "preferred": true},
                         {"url": "https://a", "state": "queued", "document_id": 9, "primary": 1}])"_json);
    }

    // Sets the server's answer with the PDF sources of lot 1, replacing an earlier one. The
    // identity has to agree with the lot, name included, or the export stops.
    void setPdfStatus(const Json& status)
    {
        const Json identity =
            R"({"owner_id": 7, "section": "components", "item_id": 1, "component_id": 101, "source_name": "Relä"})"_json;
        on("GET /api/workshops/7/library/components/1", Json::object({{"identity", identity}, {"pdf_status", status}}));
    }

    // Signs in and starts the export. The result is empty when the user cancels the folder picker,
    // while failures arrive as errors.
    Task<std::optional<InventoryFullArchiveResult>> exportAll(bool includePrivate = true)
    {
        const AppSettings settings = signIn();
        return InventoryFullArchiveExport(settings).exportOnline(ApiService(settings), includePrivate);
    }
};

class ArchiveExport : public testing::Test {
protected:
    ArchiveExport() { writeFile(joinPath(folder, "mitt.txt"), "mitt"); }

    QStringList folderNames() const { return mapped(listFolder(folder), &FolderEntry::name); }
    // The pick is prepared before the export starts, because the export asks for the folder while
    // it runs.
    auto exportFrom(SmallWorkshop& workshop, bool includePrivate = true)
    {
        sandbox.pickers.willPick(folder);
        return workshop.exportAll(includePrivate);
    }

    // Has to stay declared before the folder, whose initial value is asked of it. Members are
    // initialised in the order they are declared.
    Sandbox sandbox;
    const QString folder = sandbox.path("arkiv");
    // What the folder must list after an export that failed: the user's own file and no part,
    // index or leftover.
    const QStringList untouched = {"mitt.txt"};
};

TEST_F(ArchiveExport, OtherToolsCanVerifyEveryPartAndEveryFile)
{
    SmallWorkshop workshop;
    const InventoryFullArchiveResult result = await(exportFrom(workshop)).value();

    const Json index = Json::parse(readFile(result.indexPath));
    ASSERT_EQ(result.partPaths.size(), 2);
    // Cuts off "_INDEX.json", which is 11 characters, leaving the stem that the names of all parts
    // begin with.
    const QString base = baseName(result.indexPath).chopped(11);
    // The time in the name is the export time from the index with all but its digits removed,
    // followed by an underscore and a further part that is not checked here.
    EXPECT_TRUE(
        base.startsWith("DIZUR_LAGERARKIV_" + index["exported_at_utc"].text().remove(QRegularExpression("\\D")) + '_'));
    EXPECT_EQ(folderNames(),
        (QStringList{base + "_DEL_000_METADATA.zip", base + "_DEL_001.zip", base + "_INDEX.json", "mitt.txt"}));
    qint64 total = 0;
    for (const Json& part : index["parts"].items()) {
        const QString path = joinPath(folder, part["filename"].asString());
        outputOf("unzip", {"-t", path});
        // sha256sum prints the 64 hex digits first and then the file name, so only the start is
        // compared.
        EXPECT_EQ(QString(outputOf("sha256sum", {path}).left(64)), part["sha256"].text());
        EXPECT_EQ(part["bytes"], fileSize(path));
        total += fileSize(path);
    }
    // The total covers the two ZIP parts and not the index file. The outer parentheses keep the
    // commas inside the braces from being read as separate macro arguments.
    EXPECT_EQ((QList{result.components, result.otherItems, result.images, result.storedPdfs,
                  result.linkedOnlyDatasheets, result.totalPartBytes}),
        (QList<qint64>{2, 1, 2, 1, 1, total}));
    // Both PDF sources of lot 1 count as approved, and the queued one is the source without a PDF.
    // The bare link of lot 2 is counted apart from them, as linked only.
    EXPECT_EQ(index["counts"].encode(),
        R"({"components":2,"tools":1,"consumables":0,"materials":0,"images":2,"stored_pdfs":1,)"
        R"("linked_only_datasheets":1,"approved_datasheet_sources":2,"approved_sources_without_pdf":1})");

    const JsonList files = Json::parse(entryOf(result.partPaths[0], "manifest.json"))["files"].items();
    ASSERT_EQ(files.size(), 4);
    for (const Json& file : files)
        EXPECT_EQ(file["sha256"], sha256(entryOf(joinPath(folder, file["part"].text()), file["path"].text())));
    // The -Z1 option lists just the names, in archive order: the media of the lot, then the tool's
    // picture, and last the part's own manifest. Tools use a lot_ folder as well, numbered by the
    // tool's id.
    EXPECT_EQ(outputOf("unzip", {"-Z1", result.partPaths[1]}),
        "bilder/components/lot_1/image_1.jpg\ndatablad/lot_1/document_1.pdf\nbilder/tools/lot_1/image_1.jpg\n"
        "del_manifest.json\n");
    // The part's manifest repeats the entries of the main one, except the first, which does not
    // belong to the media part.
    EXPECT_EQ(Json::parse(entryOf(result.partPaths[1], "del_manifest.json"))["files"], Json(files.mid(1)));

    const Json stock = Json::parse(entryOf(result.partPaths[0], "lager.json"));
    EXPECT_EQ(stock["export_id"], index["export_id"]);
    EXPECT_EQ(stock["sections"]["components"].at(0).encode(), sample::lot(workshop, 1).encode());
    EXPECT_EQ(stock["datasheets"].at(1).encode(),
        R"({"lot_id":2,"component_id":102,"status":"linked_not_stored","source_url":" https://example.com/d.pdf"})");
    // Only the stored source gets a path, and it is the path of the PDF inside the archive.
    EXPECT_EQ(stock["datasheet_sources_v1"], R"([
        {"lot_id": 1, "component_id": 101, "url": "https://a", "state": "queued", "source_primary": false,
         "primary": false, "preferred": false, "document_id": null},
        {"lot_id": 1, "component_id": 101, "url": "https://z", "state": "stored", "source_primary": false,
         "primary": false, "preferred": true, "document_id": 1, "path": "datablad/lot_1/document_1.pdf"}])"_json);
}

TEST_F(ArchiveExport, PrivateFieldsAreNeitherFetchedNorWrittenUnlessAskedFor)
{
    SmallWorkshop workshop;
    // With no pictures or PDFs left there is no media part, so the metadata ZIP must be the only
    // one.
    for (const char* table : {"lot_images", "tool_images", "datasheets"})
        workshop.table(table).rows.clear();
    const InventoryFullArchiveResult result = await(exportFrom(workshop, false)).value();

    ASSERT_EQ(result.partPaths.size(), 1);
    const QByteArray stock = entryOf(result.partPaths[0], "lager.json");
    EXPECT_TRUE(
        stock.contains("\"name\": \"Tång\"") && stock.contains("\"datasheet_sources_omitted_for_privacy\": true"));
    EXPECT_FALSE(stock.contains("Hemligt") || stock.contains("unit_cost"));
    // Leaving the private data out of the file is not enough: the requests for the datasheet
    // sources must not be made either.
    EXPECT_EQ(
        workshop.count("GET /api/workshops/7/library/**") + workshop.count("GET /api/workshops/7/library-snapshot"), 0);
}

// Goes through the requirements in the order the export meets them: account, server, folder.
// Cancelling the picker is the one case that is not an error.
TEST_F(ArchiveExport, NeedsAnAccountAServerAndAFolder)
{
    SmallWorkshop workshop;
    EXPECT_EQ(errorOf(InventoryFullArchiveExport({}).exportOnline(ApiService(workshop.url()), true)).message(),
        "Komplett lagerarkiv kräver Windows och ett inloggat serverkonto.");
    // Fails a single health check, so the exports further down get past this point and reach the
    // folder picker.
    workshop.once("GET /health", ServerAnswer::error(503));
    EXPECT_EQ(
        errorOf(workshop.exportAll()).message(), "Servern är offline. Fullständig ZIP-export kräver onlineanslutning.");
    sandbox.pickers.willCancel();
    EXPECT_FALSE(await(workshop.exportAll()));
    sandbox.pickers.willPick(sandbox.path("borta"));
    EXPECT_EQ(errorOf(workshop.exportAll()).message(), "Den valda exportmappen finns inte längre.");
}

using Change = std::pair<std::function<void(SmallWorkshop&)>, QString>;

TEST_F(ArchiveExport, AChangeBetweenTheTwoReadingsStopsIt)
{
    const std::vector<Change> cases = {
        {[](auto& w) { sample::book(w, 1, 3); },
            "Lagret eller AI-värdena ändrades under exporten. Prova igen när lagret är stilla."},
        {[](auto& w) { sample::addLotImage(w, 1, sampleJpeg()); }, "Bildlista ändrades under exporten: components/1"},
        {[](auto& w) { w.setPdfStatus(JsonList()); }, "Databladskällor eller primärval ändrades: 1"},
        {[](auto& w) { w.table("datasheets").addFile(sheetRecord(pdf), pdf); },
            "Datablad ändrades under exporten: lagerpost 1"},
    };
    for (const auto& [change, message] : cases) {
        SmallWorkshop workshop;
        workshop.hold(lastRead);
        auto running = exportFrom(workshop);
        // The change has to wait until the export has reached the held request. Made earlier, it
        // could be part of the first reading, and the two readings would then agree.
        workshop.waitFor(lastRead);
        change(workshop);
        workshop.release();
        EXPECT_EQ(errorOf(std::move(running)).message(), message);
        EXPECT_EQ(folderNames(), untouched);
    }
}

TEST_F(ArchiveExport, UnsoundDataStopsIt)
{
    // Adds a second datasheet to lot 1, hence the 2 in the messages. The inner lambda captures by
    // value because it runs after the arguments, often temporaries, are gone.
    const auto sheet = [](const Json& record, const QByteArray& content) {
        return [=](SmallWorkshop& w) { w.table("datasheets").addFile(record, content); };
    };
    const auto status = [](const Json& row) { return [=](SmallWorkshop& w) { w.setPdfStatus(Json::array({row})); }; };
    const QString damaged = "Datablad 2 för lagerpost 1 saknas eller har fel integritet.";
    // One byte over the limit: 2 + (18 MiB - 3) + 2 is 18 MiB + 1. The JPEG start and end markers
    // are in place, so that size is the only thing wrong with it.
    const QByteArray huge = "\xFF\xD8" + QByteArray((18 << 20) - 3, 'x') + "\xFF\xD9";
    // Each entry breaks one rule in an otherwise sound workshop. A lot_id of 7.5 is refused as not
    // whole, while 1.0 is accepted as lot 1, so two such rows are reported as duplicates. The
    // three damaged sheets differ in hash, in stated size (65 for 64 bytes) and in being 63 bytes
    // long.
    const std::vector<Change> cases = {
        {[](auto& w) { w.table("tools").add(R"({"id": 1})"_json); }, "Dubblett-ID 1 i tools"},
        {[](auto& w) { w.table("ai_values").add(R"({"lot_id": 7.5})"_json); },
            "Ogiltigt AI-värdets lot_id (7.5) – exporten avbröts."},
        {[](auto& w) { w.table("ai_values").rows = JsonList(2, R"({"lot_id": 1.0})"_json); },
            "Dubbla AI-värden för lagerpost 1"},
        {[](auto& w) { sample::addLotImage(w, 2, sampleJpeg().chopped(1)); },
            "Originalbild components/2/2 är inte giltigt JPEG."},
        {[&](auto& w) { sample::addLotImage(w, 2, huge); },
            "Enskild fil över gränsen 18 MiB: bilder/components/lot_2/image_2.jpg. Ingen data ändrades."},
        {sheet(sheetRecord(pdf).with("sha256", "abc"), pdf), "Ogiltig SHA för datablad 2"},
        {sheet(sheetRecord(pdf), pdf.chopped(1) + '!'), damaged},
        {sheet(sheetRecord(pdf).with("size_bytes", 65), pdf), damaged},
        {sheet(sheetRecord(pdf.chopped(1)), pdf.chopped(1)), damaged},
        {[](auto& w) { w.table("lots").update(1, R"({"name": "Annat"})"_json); }, "Databladets identitet avviker: 1"},
        {status(R"({"url": "", "state": "queued"})"_json), "Ogiltig eller dubbel PDF-status: 1"},
        {status(R"({"url": "u", "state": "stored", "document_id": 4})"_json),
            "Lagrad PDF saknas i dokumentlistan: 1/4"},
        {status(R"({"url": "u", "state": "queued", "preferred": true})"_json), "Primärval saknar lagrad PDF: 1"},
    };
    for (const auto& [spoil, message] : cases) {
        SmallWorkshop workshop;
        spoil(workshop);
        EXPECT_EQ(errorOf(exportFrom(workshop)).message(), message);
        EXPECT_EQ(folderNames(), untouched);
    }
}

// A picture or a datasheet past the archive's limit is refused as it always was, without being received whole.
TEST_F(ArchiveExport, AFilePastItsLimitIsNotReceivedWhole)
{
    constexpr qint64 mebibyte = 1 << 20;
    const struct {
        QString route;
        qint64 limit;
        QString told;
    } cases[] = {
        {"GET /api/inventory/1/images/1/file", maxArchivedImageBytes,
            "Enskild fil över gränsen 18 MiB: bilder/components/lot_1/image_1.jpg. Ingen data ändrades."},
        {"GET /api/workshop-items/tool/1/images/1/file", maxArchivedImageBytes,
            "Enskild fil över gränsen 18 MiB: bilder/tools/lot_1/image_1.jpg. Ingen data ändrades."},
        {"GET /api/inventory/1/datasheets/1/file", maxArchivedPdfBytes,
            "Datablad 1 för lagerpost 1 saknas eller har fel integritet."},
    };
    for (const auto& [route, limit, told] : cases) {
        SmallWorkshop workshop;
        // Whole, the picture would be a JPEG.
        PouringServer pouring(
            "\xFF\xD8", QByteArray(mebibyte, 'x'), (limit + PouringServer::inFlight) / mebibyte + 16, "\xFF\xD9");
        workshop.on(route, pouring.redirect());
        EXPECT_EQ(errorOf(exportFrom(workshop)).message(), told) << route;
        // The whole body is more than 15 MiB larger than this bound, so receiving all of it would
        // fail here. inFlight leaves room for bytes already sent when the client stops reading.
        EXPECT_LT(pouring.poured(), limit + PouringServer::inFlight) << route;
        EXPECT_EQ(folderNames(), untouched) << route;
    }
}

// A datasheet listed under lot 2 that names lot 1 would be archived as lot 2's, with or without the private fields.
TEST_F(ArchiveExport, ADatasheetListedUnderAnotherLotStopsIt)
{
    for (const bool includePrivate : {true, false}) {
        SmallWorkshop workshop;
        // Answers for lot 2 with the one stored datasheet, whose record says lot 1.
        workshop.on(lastRead, workshop.table("datasheets").rows);
        EXPECT_EQ(errorOf(exportFrom(workshop, includePrivate)).message(),
            "Datablad 1 i listan för lagerpost 2 hör till en annan lagerpost.")
            << includePrivate;
        EXPECT_EQ(folderNames(), untouched);
    }
}

TEST_F(ArchiveExport, ADiskThatFailsAtAnyStepLeavesTheFolderAsItWas)
{
    SmallWorkshop workshop;
    int failAt = 0;
    // Each round lets the disk fail one step later than the round before, until a round has fewer
    // steps than failAt and the export succeeds. Every step is thus tried as the point of failure,
    // without the test knowing how many there are.
    for (bool failed = true; failed; ++failAt) {
        int steps = 0;
        const DiskObserver disk([&](DiskStep step, const QString& path) {
            // Removals are neither counted nor made to fail, since the export needs them to clean
            // up after itself. The counter moves only for steps inside the export folder.
            if (step != DiskStep::Remove && isInside(folder, path) && steps++ == failAt)
                throw Error("Disken är full");
        });
        const QString outcome = errorOf(exportFrom(workshop)).message();
        failed = steps > failAt;
        ASSERT_EQ(outcome, failed ? "Disken är full" : "(no error)") << failAt;
        // One file is the user's own. Four are that file, two parts and the index.
        ASSERT_EQ(folderNames().size(), failed ? 1 : 4) << failAt;
    }
    // Guards against a loop that ends early because the observer saw next to nothing: at least ten
    // steps must have been made to fail.
    EXPECT_GT(failAt, 10);
}

TEST_F(ArchiveExport, AnotherProgramsFileIsNeverOverwritten)
{
    const ArchiveIdentity identity{7, nowUtc(), "a", "b"};
    ArchiveWriter writer(folder, identity);
    writer.begin();
    // A second writer with the same identity would use the same names, so it is refused as soon as
    // it begins.
    EXPECT_EQ(errorOf([&] { ArchiveWriter(folder, identity).begin(); }).message(),
        "Exportens namn är redan upptaget – ingen befintlig fil får skrivas över.");
    writer.addMedia("a.pdf", Attachment(pdf), pdf.size());
    // Another program takes the name of the first media part after the content was added but
    // before the writer finishes.
    writeFile(joinPath(folder, identity.mediaName(1)), "deras");

    StockSnapshot empty;
    for (const StockSection section : stockSections)
        empty.sections[section] = {};
    EXPECT_EQ(errorOf([&] { writer.finish(ArchiveContents(empty)); }).message(),
        "Exportfil finns redan: " + identity.mediaName(1));
    writer.discard();
    // Discarding removes what the writer made and leaves the foreign file, although it bears a
    // name from the writer's own series.
    EXPECT_EQ(folderNames(), (QStringList{identity.mediaName(1), "mitt.txt"}));
    EXPECT_EQ(readFile(joinPath(folder, identity.mediaName(1))), "deras");
}

TEST(ArchiveLimits, PartsFillInOrderAndTheStockIsBounded)
{
    InventoryArchivePartPlanner planner;
    const qint64 limit = planner.limit;
    // The first two sizes fill part 1 exactly to its limit, and the next byte opens part 2. The
    // full-size file does not fit beside it and takes part 3, and the last byte goes to part 4,
    // although part 2 still has room: earlier parts are not reopened.
    EXPECT_EQ(mapped(QList<qint64>{limit - 1, 1, 1, limit, 1}, [&](qint64 size) { return planner.accept(size); }),
        (QList{1, 1, 2, 3, 4}));
    EXPECT_EQ(errorOf([&] { planner.accept(limit + 1); }).kind(), Error::Kind::Argument);

    StockSnapshot stock;
    for (int id = 1; id <= 10'000; ++id)
        stock.sections[StockSection::Tools].append(Json::object({{"id", id}}));
    checkedSnapshot(stock);
    // The bound of 10,000 is for all sections together. The tools alone just fit, and a single
    // material takes the stock past it.
    stock.sections[StockSection::Materials].append(Json::object({{"id", 1}}));
    EXPECT_TRUE(errorOf([&] { checkedSnapshot(stock); }).message().startsWith("Fler än 10000 poster."));
}

} // namespace
} // namespace dizur
