/*
 * Downloads the sample workshop into the offline copy and checks both what each run reports and
 * what it leaves on disk. Many tests run several downloads in a row, where a later run builds on
 * the copy, pictures and PDFs of the earlier one, so their order matters. An answer set with on
 * stays until it is replaced, while once covers a single request ahead of it. Warnings are
 * compared as whole texts, so a changed wording fails here.
 */
#include "small_stock.h"

#include "core/lists.h"
#include "services/offline/inventory_datasheet_cache.h"
#include "services/offline/offline_project_media_cache.h"
#include "support/picture_checks.h"
#include "support/pouring_server.h"

namespace dizur {
namespace {

using StockDownload = OfflineStockTest;
using enum StockSection;

const QByteArray pdf = QByteArray("%PDF-").leftJustified(64, '.');

QByteArray lotPicture()
{
    return samplePng({64, 48}, Qt::darkRed);
}

QByteArray toolPicture()
{
    return sampleJpeg();
}

TEST_F(StockDownload, ImagesAreFetchedOnlyWhenNewChangedOrDamaged)
{
    server.on("GET /api/inventory/1/images", R"([{"id": 4, "created_at": "a"}, {"id": 5}, {"id": 0}])"_json);
    server.on("GET /api/inventory/1/images/*/file", ServerAnswer::bytes(lotPicture()));
    server.on("GET /api/workshops/7/tools", R"([{"id": 3, "thumbnail_image_id": 17}])"_json);
    server.on("GET /api/workshop-items/tool/3/images/17/file", ServerAnswer::bytes(toolPicture()));
    // The first request for image 5 gets an empty file, and later ones get the picture from the
    // wildcard route above.
    server.once("GET /api/inventory/1/images/5/file", ServerAnswer::bytes(""));
    QStringList steps;
    const auto first = download({Components, Tools}, {.progress = [&](const QString& text, qint64 done, qint64 total) {
        steps.append(u"%1 %2/%3"_s.arg(text, intText(done), intText(total)));
    }});
    // The count starts over for each phase: 5 steps for the lists, 2 articles for pictures and 1
    // component for datasheets.
    EXPECT_EQ(steps,
        (QStringList{"Hämtar lagerplatser och lagerlistor 0/5", "Hämtade 1 artiklar: components 2/5",
            "Hämtade 1 artiklar: tools 3/5", "Bilder för components: 1 av 2 artiklar 1/2",
            "Bilder för tools: 2 av 2 artiklar 2/2", "Datablad: 1 av 1 komponenter 1/1"}));
    EXPECT_EQ(first.warnings, QStringList{"components:1 bild 5: Bad state: Tom bild eller fil över 80 MB."});
    // Image 5 stays listed although its file is missing, and the mark in place of its hash tells
    // the next run to fetch it. The entry with id 0 is dropped.
    EXPECT_EQ(copy().imageIds(Components, 1), (QList<Id>{4, 5}));
    EXPECT_EQ(copy().rawImageMetadata()["components:1:5"]["sha256"], "__retry__");
    EXPECT_FALSE(cache().imageFile(Components, 1, 5));
    EXPECT_EQ(readFile(cache().imageFile(Tools, 3, 17).value()), toolPicture());

    const auto second = download();
    // Image 5 is fetched now, while image 4 and the tool's image 17 are reused.
    EXPECT_EQ(std::pair(second.imagesDownloaded, second.imagesReused), std::pair(1LL, 2LL));
    EXPECT_EQ(copy().warningCount(), 0);

    // Two pictures are due: image 4 has a new created_at, and the bytes of image 17 on disk are no
    // longer those that were stored. Image 5 is reused.
    server.on("GET /api/inventory/1/images", R"([{"id": 4, "created_at": "b"}, {"id": 5}])"_json);
    writeFile(cache().imageFile(Tools, 3, 17).value(), "damaged");
    EXPECT_EQ(download().imagesDownloaded, 2);
    EXPECT_EQ(readFile(cache().imageFile(Tools, 3, 17).value()), toolPicture());

    // A list that cannot be read must not be taken for an empty one, or pictures that still work
    // offline would vanish from the copy.
    const OfflineInventorySnapshot before = copy();
    server.refuse("GET /api/inventory/1/images", 500, "Nej");
    EXPECT_EQ(download().warnings, QStringList{"components:1: Exception: Nej"});
    EXPECT_EQ(copy().rawImages(), before.rawImages());
    EXPECT_EQ(copy().rawImageMetadata(), before.rawImageMetadata());
}

TEST_F(StockDownload, APictureThatComesAsAPageOrCutShortIsNotKeptAndIsFetchedAgain)
{
    server.on("GET /api/inventory/1/images", R"([{"id": 4}])"_json);
    const QByteArray photo = sampleJpeg({320, 240});
    // An answer that ends when the connection closes carries no length to compare with, so the
    // missing 40 bytes must be noticed in the picture itself.
    const std::pair<ServerAnswer, QString> cases[] = {
        {ServerAnswer::bytes("<!doctype html><title>Logga in</title>", "text/html"), "Svaret är ingen bild."},
        {ServerAnswer::untilClosed(photo.chopped(40)), "Bilden kom inte fram hel: dess slut saknas."},
    };
    for (const auto& [answer, error] : cases) {
        // The server's list is the same in each round. The next round asks again because nothing
        // was kept from this one.
        server.once("GET /api/inventory/1/images/4/file", answer);
        EXPECT_EQ(download({Components}).warnings, QStringList{"components:1 bild 4: FormatException: " + error});
        EXPECT_FALSE(cache().imageFile(Components, 1, 4));
        EXPECT_EQ(copy().rawImageMetadata()["components:1:4"]["sha256"], "__retry__");
    }
    server.on("GET /api/inventory/1/images/4/file", ServerAnswer::bytes(photo));
    EXPECT_EQ(download({Components}).imagesDownloaded, 1);
    EXPECT_EQ(readFile(cache().imageFile(Components, 1, 4).value()), photo);
}

// Checking that a picture is whole reads its headers, which for a large one takes longer than a frame.
TEST_F(StockDownload, PicturesKeptForUseOfflineAreCheckedOffTheUiThread)
{
    server.on("GET /api/inventory/1/images", R"([{"id": 4}])"_json);
    server.on("GET /api/inventory/1/images/4/file", ServerAnswer::bytes(lotPicture()));
    server.on("GET /api/projects/7/images/5/file", ServerAnswer::bytes(lotPicture()));
    PictureChecks checks;
    EXPECT_EQ(download({Components}).imagesDownloaded, 1);
    EXPECT_TRUE(checks.allOffTheUiThread()) << "a lot's";
    const OfflineProjectMediaCache projects(settings);
    EXPECT_EQ(await(projects.prepareImages(api, 7, R"([{"id": 5}])"_json.items())).downloaded, 1);
    EXPECT_TRUE(checks.allOffTheUiThread()) << "a project's";
}

// What is kept offline is received no further than the limit that it is refused past, and is refused as before.
TEST_F(StockDownload, APictureOrDatasheetPastItsLimitIsNotReceivedWhole)
{
    constexpr qint64 mebibyte = 1 << 20;
    constexpr qint64 pictureLimit = 80 * mebibyte;
    // The declared size is also the limit for receiving this sheet, so its case below stops at 64
    // bytes rather than at 80 MiB.
    const Json sheet = Json::object({{"id", 2}, {"lot_id", 1}, {"size_bytes", 64}, {"sha256", sha256(pdf)}});
    server.on("GET /api/inventory/1/images", R"([{"id": 4}])"_json);
    server.on("GET /api/workshops/7/tools", R"([{"id": 3, "thumbnail_image_id": 17}])"_json);
    server.on("GET /api/workshops/7/library/components/1", libraryStatus(Json::array()));
    const OfflineProjectMediaCache projects(settings);
    // The picture list is emptied first. The route of image 4 answers 404 once its own case is
    // over, and that would add a second warning here.
    const auto datasheetOnly = [&] {
        server.on("GET /api/inventory/1/images", Json::array());
        server.on("GET /api/inventory/1/datasheets", Json::array({sheet}));
        return download({Components}).warnings;
    };
    const struct {
        QString route;
        qint64 limit;
        std::function<QStringList()> fetch;
        QString told;
    } cases[] = {
        {"GET /api/inventory/1/images/4/file", pictureLimit, [&] { return download({Components}).warnings; },
            "components:1 bild 4: Bad state: Tom bild eller fil över 80 MB."},
        {"GET /api/workshop-items/tool/3/images/17/file", pictureLimit, [&] { return download({Tools}).warnings; },
            "tools:3 bild 17: Bad state: Tom bild eller fil över 80 MB."},
        {"GET /api/projects/7/images/5/file", pictureLimit,
            [&] { return await(projects.prepareImages(api, 7, R"([{"id": 5}])"_json.items())).errors; },
            "Bild 5: Bild större än 80 MB – hämtas inte automatiskt."},
        {"GET /api/inventory/1/datasheets/2/file", 64, datasheetOnly,
            "PDF lagerpost 1 dokument 2: FormatException: PDF-storlek eller SHA-256 avviker"},
    };
    for (const auto& [route, limit, fetch, told] : cases) {
        // The division rounds down and 16 is added, so over 15 MiB more is on offer than the bound
        // checked below. Without that surplus, a client that reads to the end could pass too.
        PouringServer pouring("", QByteArray(mebibyte, 'x'), (limit + PouringServer::inFlight) / mebibyte + 16);
        server.on(route, pouring.redirect());
        EXPECT_EQ(fetch(), QStringList{told}) << route;
        // What is already under way when the client stops has also left the server, so the bound
        // is the limit plus inFlight.
        EXPECT_LT(pouring.poured(), limit + PouringServer::inFlight) << route;
        // The pouring server is gone after this round, so the route must no longer lead to it.
        server.refuse(route, 404);
    }
}

TEST_F(StockDownload, WhatIsNotAskedForIsKept)
{
    server.on("GET /api/inventory/1/images", R"([{"id": 4}])"_json);
    server.refuse("GET /api/inventory/1/images/4/file", 500);
    server.on("GET /api/workshops/7/inventory/ai-values", R"([{"lot_id": 1}])"_json);
    // Two references are offered and one is stored, since the tools section is not part of this
    // download.
    server.once("GET /api/workshops/7/library-snapshot",
        R"({"owner_id": 7, "items": [{"section": "components"}, {"section": "tools"}]})"_json);
    download({Components});
    const OfflineInventorySnapshot before = copy();
    EXPECT_EQ(before.libraryReferences().size(), 1);

    server.forgetRequests();
    // The lot now differs on the server. A run that fetched components without being asked would
    // show 9 instead of 5.
    server.table("lots").update(1, Json::object({{"quantity", 9}}));
    download({Tools}, {.refreshImages = false});
    // Counted since forgetRequests, so a request made for a section that was not asked for fails
    // here.
    EXPECT_EQ(server.count(), 4);
    const OfflineInventorySnapshot after = copy();
    EXPECT_EQ(after.downloadedSections(), (StockSections{Components, Tools}));
    EXPECT_EQ(after.rows(Components), before.rows(Components));
    // The failed picture's warning belongs to components, so a run for tools alone must not clear
    // it.
    for (const char* key : {"images", "image_metadata", "pdf_status_v1", "ai_values_v1", "library_references_v2",
             "warnings", "warning_count"})
        EXPECT_EQ(after[key], before[key]) << key;
    EXPECT_EQ(after.json().keys().join(' '),
        "schema scope synced_at sections downloaded_sections locations images "
        "image_metadata pdf_status_v1 pdf_details_v1 ai_values_v1 library_references_v2 warnings warning_count "
        "booked_through");
}

TEST_F(StockDownload, DatasheetsAreVerifiedAndCounted)
{
    // The list holds document 2 twice, once more under lot 9, and a document 3 whose hash is not
    // that of the bytes sent.
    const Json good = Json::object({{"id", 2}, {"lot_id", 1}, {"size_bytes", 64}, {"sha256", sha256(pdf)}});
    server.on("GET /api/inventory/1/datasheets",
        Json::array({good, good, good.with("lot_id", 9), good.with("id", 3).with("sha256", sha256("other"))}));
    server.on("GET /api/inventory/1/datasheets/*/file", ServerAnswer::bytes(pdf));
    server.on("GET /api/workshops/7/library/components/1",
        libraryStatus(R"([{"url": "u", "state": "stored", "document_id": 2}, {"url": "v", "state": "pending"}])"_json));
    const InventorySyncResult first = download();
    EXPECT_EQ(first.warnings,
        (QStringList{"PDF för lagerpost 1 har ogiltig servermetadata",
            "PDF lagerpost 1 dokument 3: FormatException: PDF-storlek eller SHA-256 avviker"}));
    // The duplicate counts once, which leaves documents 2 and 3 on the server. One is stored, and
    // the failures are the entry for lot 9 and document 3.
    EXPECT_EQ(std::tuple(first.serverPdfs, first.pdfsDownloaded, first.pdfFailures), std::tuple(2, 1, 2));
    // Details follow the library's documents: the first points to document 2 and gets its hash,
    // the second has no document_id and gets none.
    EXPECT_EQ(copy().pdfDetails().at(0).sha256(), sha256(pdf));
    EXPECT_EQ(copy().pdfDetails().at(1)["sha256"], Json());

    server.on("GET /api/inventory/1/datasheets", Json::array({good}));
    // The 5 is not an object, so the status of the whole lot is refused and no details remain. The
    // PDF itself comes by another route and is still reused.
    server.on("GET /api/workshops/7/library/components/1", libraryStatus(R"([{"url": "u", "state": "x"}, 5])"_json));
    const InventorySyncResult second = download();
    EXPECT_EQ(second.warnings, QStringList{"PDF-status lagerpost 1: FormatException: Ogiltig dokumentstatus"});
    EXPECT_EQ(second.pdfsReused, 1);
    EXPECT_TRUE(copy().pdfDetails().isEmpty());

    server.on("GET /api/inventory/1/datasheets", Json::array());
    server.on("GET /api/workshops/7/library/components/1", libraryStatus(Json::array()));
    // A lot with a link but no PDF on the server counts as linkOnly and keeps the status from
    // being complete.
    server.table("lots").update(1, Json::object({{"datasheet_url", "https://example.org/a.pdf"}}));
    EXPECT_EQ(download().linkOnly, 1);
    EXPECT_EQ(copy().pdfStatus()["complete"], false);
}

TEST_F(StockDownload, OnlyASoundDatasheetIsStoredOrHandedOut)
{
    using Cache = InventoryDatasheetCache;
    // Each hash fits its bytes, so it is the content that is refused: 63 bytes where 64 pass, a
    // space where the header has its hyphen, and one byte more than maxBytes.
    for (const QByteArray& bad : {pdf.chopped(1), "%PDF " + pdf, pdf.leftJustified(Cache::maxBytes + 1)})
        EXPECT_EQ(errorOf(Cache::save(7, 1, sha256(bad), bad)).message(),
            "Ogiltig PDF eller SHA-256; inget lagrades offline");
    // The hash must be in lower case. This one names the same bytes and is still refused.
    EXPECT_EQ(errorOf(Cache::save(7, 1, sha256(pdf).toUpper(), pdf)).kind(), Error::Kind::State);
    EXPECT_EQ(errorOf(Cache::localFiles(0, 1)).message(), "Ogiltigt användar-ID eller lagerpost");

    const QString path = await(Cache::save(7, 1, sha256(pdf), pdf));
    EXPECT_EQ(await(Cache::localFiles(7, 1)), QStringList{path});
    // One added byte changes the hash. localFiles is given no hash to compare with, yet it must
    // also stop handing the file out.
    writeFile(path, pdf + "!");
    EXPECT_FALSE(await(Cache::verified(7, 1, sha256(pdf))));
    EXPECT_TRUE(await(Cache::localFiles(7, 1)).isEmpty());
}

TEST_F(StockDownload, AFailureKeepsTheEarlierCopy)
{
    // Goes to the cache directly, because download switches offline stock on first.
    EXPECT_EQ(errorOf(cache().prepare(api, {Tools})).message(), "Aktivera Lager och inventering offline först.");
    download();
    const QByteArray before = readFile(copyPath());
    server.once("GET /health", ServerAnswer::error(503));
    EXPECT_EQ(errorOf([&] { download(); }).message(), "Servern är offline. Den befintliga lagerkopian behålls.");
    {
        // Here the server answers and the write fails instead, so the earlier copy must survive a
        // run that got further than the health check.
        const FullDisk full("snapshot_v1");
        EXPECT_EQ(errorOf([&] { download(); }).kind(), Error::Kind::FileSystem);
    }
    EXPECT_EQ(readFile(copyPath()), before);
    // The copy is alone in its folder: the failed write left no partial file beside it.
    EXPECT_EQ(listFolder(parentPath(copyPath())).size(), 1);
}

TEST_F(StockDownload, ADownloadFollowsTheLibraryAndNeverRecreatesOneThatHasGone)
{
    server.on("GET /api/inventory/1/images", R"([{"id": 4}])"_json);
    server.on("GET /api/inventory/1/images/4/file", ServerAnswer::bytes(lotPicture()));
    const QString root = createFolder(sandbox.path("disk/library"));
    // Progress is reported while the download runs, so a callback can change the library in the
    // middle of it.
    const auto switchLibrary = [&](auto...) { sandbox.preferences.set("dizur_offline_media_root_v1", root); };
    download({Components}, {.progress = switchLibrary});
    EXPECT_EQ(copy().rows(Components).size(), 1);
    // The copy and its picture are looked up after the switch, so both must be found with the new
    // library in force.
    EXPECT_TRUE(cache().imageFile(Components, 1, 4));

    // Removes the folder above the library, as when a disk is unplugged. Creating the missing
    // folders again would start an empty library where the disk used to be, so the run must fail
    // instead.
    const auto unplug = [&](auto...) { removeFolder(parentPath(root)); };
    EXPECT_EQ(errorOf([&] { download({Components}, {.progress = unplug}); }).kind(), Error::Kind::FileSystem);
    EXPECT_FALSE(folderExists(parentPath(root)));
}

TEST_F(StockDownload, TheBackupIsReadOnlyWhenTheCopyIsMissingAndAForeignCopyNever)
{
    EXPECT_FALSE(await(cache().read()));
    download();
    const OfflineInventorySnapshot good = copy();
    // With the copy moved to the backup's name, reading must find the same content there.
    movePath(copyPath(), copyPath() + ".gammal");
    EXPECT_EQ(copy(), good);

    // The good backup is still in place, yet a copy that is malformed, of another schema or of
    // another scope gives an error. Falling back would hide the fault behind older numbers.
    // Reading also leaves the bad file as it was.
    for (const QByteArray& bad :
        {QByteArray("{"), good.json().with("schema", 2).toUtf8(), good.json().with("scope", "other").toUtf8()}) {
        writeFile(copyPath(), bad);
        EXPECT_EQ(errorOf(cache().read()).kind(), Error::Kind::Format);
        EXPECT_EQ(errorOf(cache().syncedAt()).kind(), Error::Kind::Format);
        EXPECT_EQ(readFile(copyPath()), bad);
    }
    removeFile(copyPath());
    // A download that succeeds clears the backup, so old content cannot come back later.
    download();
    EXPECT_FALSE(fileExists(copyPath() + ".gammal"));
}

TEST_F(StockDownload, AnUnreadableCopyIsKeptAsideAndDoesNotBlockTheNext)
{
    download({Components});
    const OfflineInventorySnapshot good = copy();
    movePath(copyPath(), copyPath() + ".gammal");
    writeFile(copyPath(), "{");
    // Unlike a read, a download goes on past an unreadable copy. It moves the file to a new name
    // with its bytes intact and reports where it went.
    const QStringList firstAside = download({Tools}).setAside;
    ASSERT_EQ(firstAside.size(), 1);
    EXPECT_TRUE(baseName(firstAside[0]).startsWith("snapshot_v1.json.skadad_")) << firstAside[0];
    EXPECT_EQ(readFile(firstAside[0]), "{");
    // Behind it the backup was still good, and its section is kept.
    EXPECT_EQ(copy().rows(Components), good.rows(Components));
    EXPECT_EQ(copy().downloadedSections(), (StockSections{Components, Tools}));
    EXPECT_TRUE(download().setAside.isEmpty());

    // With nothing readable behind it, what the copy held counts as never downloaded.
    const QByteArray foreign = copy().json().with("scope", "other").toUtf8();
    // The downloads above left no backup, so this time there is nothing to take components from.
    writeFile(copyPath(), foreign);
    const QStringList secondAside = download({Tools}).setAside;
    ASSERT_EQ(secondAside.size(), 1);
    EXPECT_EQ(readFile(secondAside[0]), foreign);
    EXPECT_EQ(copy().downloadedSections(), StockSections{Tools});
    EXPECT_TRUE(copy().rows(Components).isEmpty());
    // The three are the current copy and the two files set aside. The second must not overwrite
    // the first.
    EXPECT_EQ(filtered(listFolder(parentPath(copyPath())),
                  [](const FolderEntry& entry) { return entry.name.startsWith("snapshot_v1.json"); })
                  .size(),
        3);
}

} // namespace
} // namespace dizur
