/*
 * Saves one document's PDF, record, page text and revision history to disk and checks what is left
 * when a step fails, a file is damaged or space runs out. The PDF comes first, since page text and
 * history are refused without a verified local copy. The three smaller files are replaced when
 * their content changes and keep their former version beside them, which the readers fall back on.
 * Disk observers, held server answers and a clock moved by hand put each failure at a chosen
 * point.
 */
#include "offline_store_test.h"

#include "core/disk_steps.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {
namespace {

constexpr qint64 mebibyte = 1024 * 1024;

class OfflineStore : public OfflineStoreTest {
protected:
    // With refresh false a stored copy is enough, even if the server has a newer one.
    Task<bool> save(bool refresh = true) const { return cache.save(api, manual, always, refresh); }
    Task<bool> saveText(bool refresh = true) const { return cache.savePageText(api, manual, always, refresh); }
    Task<bool> saveRevisions() const { return cache.saveRevisions(api, manual, always); }

    // The order counts: the two later saves need the PDF that the first one stores.
    void saveAll() const { EXPECT_TRUE(await(save()) && await(saveText()) && await(saveRevisions())); }

    // Leaves the PDF alone, so the document keeps its identity and only its describing files
    // become outdated.
    void changeOnServer(const QString& text)
    {
        library.documents[1].record.set("title", text);
        library.documents[1].pages = QStringList{text};
    }

    /// The title, the first page and the title in the revision history, as the readers give them.
    QStringList readBack() const
    {
        return {await(cache.listLocal()).documents.first().title(),
            await(cache.readPageText(manual))->pages().first().text(),
            await(cache.readRevisions(manual))->members().first().title()};
    }
};

} // namespace

TEST_F(OfflineStore, StoresOnceAndThenOnlyWhatHasChanged)
{
    saveAll();
    EXPECT_EQ(storedNames().join(u' '), "1.json 1.pages.json 1.pdf 1.revisions.json");
    EXPECT_EQ(readFile(await(cache.verifiedFile(manual)).value()), library.documents[1].pdf);

    {
        // Any disk step within this scope fails the test, so saving the same content again must
        // not touch the disk.
        const DiskObserver noWrites([](DiskStep, const QString& path) { ADD_FAILURE() << path; });
        saveAll();
        changeOnServer(u"Ny"_s);
        EXPECT_TRUE(await(save(false)) && await(saveText(false)));
    }
    // The second saveAll asked for a refresh, and still the unchanged page text was not fetched
    // again.
    EXPECT_EQ(server.count(library.route("GET", "/1/page-text")), 1);

    saveAll();
    EXPECT_EQ(server.count(library.route("GET", "/1/file")), 1);
    EXPECT_EQ(readBack().join(u'|'), "Ny|Ny|Ny");
    EXPECT_EQ(storedNames().join(u' '),
        "1.json 1.json.previous 1.pages.json 1.pages.previous.json 1.pdf 1.revisions.json 1.revisions.json.previous");

    // With the current files broken, the readers give the former versions, which hold the first
    // titles and text.
    for (const Sidecar& sidecar : {Sidecar::metadata, Sidecar::pageText, Sidecar::revisions})
        writeFile(folder().pathOf(manual, sidecar), "{");
    EXPECT_EQ(readBack().join(u'|'), "Manual|Byt säkringen|Manual");
}

TEST_F(OfflineStore, EveryFailedDiskStepLeavesTheOldOrTheNewCopy)
{
    saveAll();
    // Moves the failure one disk step further each round. Steps starts at 1 merely to enter the
    // loop and is counted anew in each round; the loop ends after the first round in which failAt
    // equals the count, which means that nothing failed.
    for (int failAt = 0, steps = 1; failAt <= steps; ++failAt) {
        const QStringList before = readBack();
        const QString after = u"Utgåva "_s + intText(failAt);
        changeOnServer(after);
        {
            steps = 0;
            const DiskObserver failing([&](DiskStep step, const QString& path) {
                if (step != DiskStep::Remove && steps++ == failAt)
                    throw Error::fileSystem(u"Fel"_s, path);
            });
            // Failure is accepted but not demanded, as at most one of the three saves meets the
            // failing step.
            await(failureOf(save()));
            await(failureOf(saveText()));
            await(failureOf(saveRevisions()));
        }
        const QStringList now = readBack();
        for (qsizetype i = 0; i < now.size(); ++i)
            EXPECT_TRUE(now[i] == before[i] || now[i] == after) << failAt << ": " << now[i];
        // One save fails and two get through, except in the last round, where all three do.
        EXPECT_EQ(now.count(after), failAt < steps ? 2 : 3) << failAt;
        // A name with a leading dot would be a leftover working file, and would sort before the
        // digits.
        EXPECT_FALSE(storedNames().first().startsWith(u'.')) << failAt;
    }
}

TEST_F(OfflineStore, AWrongPdfIsNeverStored)
{
    library.documents[1].pdf[20] = '!';
    EXPECT_EQ(errorOf(save()).message(), "PDF-integritetsfel");
    // This size is refused before the download, so the count below stays at the one request made
    // for the altered PDF.
    library.documents[1].record.set("size_bytes", maxPdfBytes + 1);
    EXPECT_EQ(errorOf(save()).message(), "Dokumentidentiteten har ändrats");
    EXPECT_EQ(server.count(library.route("GET", "/1/file")), 1);
    EXPECT_EQ(storedNames(), QStringList());
}

TEST_F(OfflineStore, CorruptFilesAreLeftAlone)
{
    saveAll();
    writeFile(folder().pathOf(manual, Sidecar::metadata), QByteArray(163'841, ' '));
    EXPECT_EQ(errorOf(save()).message(), "Ogiltig lokal dokumentförteckning");
    writeFile(folder().pathOf(manual, Sidecar::pageText), "{");
    EXPECT_EQ(errorOf(saveText()).message(), "Ogiltig lokal sidtext");
    // Without a change there would be nothing to write, and the folder standing in the place of
    // the backup would not matter.
    changeOnServer(u"Ny"_s);
    createFolder(folder().backupPathOf(manual, Sidecar::revisions));
    EXPECT_EQ(errorOf(saveRevisions()).message(), "Ogiltig revisionsfil");

    writeFile(folder().pdfPath(manual), "skadad");
    EXPECT_EQ(errorOf(saveText()).message(), "Verifierad lokal PDF krävs");
    EXPECT_EQ(errorOf(saveRevisions()).message(), "Lokal PDF krävs");
    EXPECT_EQ(readFile(folder().pdfPath(manual)), "skadad");
    // The readers answer a damaged PDF with nothing, where the saves throw.
    EXPECT_FALSE(await(cache.verifiedFile(manual)) || await(cache.readRevisions(manual)));
    removeFile(folder().pdfPath(manual));
    createFolder(folder().pdfPath(manual));
    EXPECT_EQ(errorOf(save()).message(), "Befintlig offlinefil är ogiltig");
}

TEST_F(OfflineStore, ADamagedPdfIsReplacedByACheckedCopyAndKeptUntilTheSwap)
{
    saveAll();
    QByteArray damaged = readFile(folder().pdfPath(manual));
    // Flips a single bit, so the length stays right and the checksum alone can tell.
    damaged[20] = char(damaged[20] ^ 1);
    writeFile(folder().pdfPath(manual), damaged);
    {
        const DiskObserver failing([](DiskStep step, const QString& path) {
            // Failing the rename stops the save after the new copy is written and before it takes
            // the old one's place.
            if (step == DiskStep::Rename)
                throw Error::fileSystem(u"Fel"_s, path);
        });
        EXPECT_EQ(errorOf(save()).kind(), Error::Kind::FileSystem);
    }
    EXPECT_EQ(readFile(folder().pdfPath(manual)), damaged);
    EXPECT_TRUE(await(save()));
    EXPECT_EQ(readFile(folder().pdfPath(manual)), library.documents[1].pdf);
    // Neither a working file nor a backup of the damaged PDF remains.
    EXPECT_EQ(storedNames().join(u' '), "1.json 1.pages.json 1.pdf 1.revisions.json");
    EXPECT_TRUE(await(cache.verifiedFile(manual)));
}

TEST_F(OfflineStore, TheReserveIsKeptBeforeAndAfterTheDownload)
{
    const qint64 needed = library.documents[1].pdf.size() + 327'680 + 512 * mebibyte;
    // One byte too few, and a free space that cannot be told: both are refused before the
    // download.
    for (const std::optional<qint64> free : {std::optional(needed - 1), std::optional<qint64>()}) {
        sandbox.diskSpace.available = free;
        EXPECT_THROW(await(save()), DocumentDiskSpaceException);
    }
    EXPECT_EQ(server.count(library.route("GET", "/1/file")), 0);

    sandbox.diskSpace.available = needed;
    server.hold(library.route("GET", "/1/file"));
    Task<bool> saving = save();
    server.waitFor(library.route("GET", "/1/file"));
    // The space shrinks during the download. What is left equals the bare reserve, so the second
    // check, made before storing, has to refuse.
    sandbox.diskSpace.available = 512 * mebibyte;
    server.release();
    EXPECT_THROW(await(std::move(saving)), DocumentDiskSpaceException);
    EXPECT_EQ(storedNames(), QStringList());

    sandbox.diskSpace.available = needed;
    EXPECT_TRUE(await(save()));
    // A reserve of 4096 MiB exceeds the free space, and the save is refused although the document
    // is already stored.
    sandbox.preferences.set(DocumentSyncPreferences::key(settings) + u"_reserve_mib"_s, 4096);
    EXPECT_THROW(await(save()), DocumentDiskSpaceException);
}

TEST_F(OfflineStore, OneWriteAtATimeAndNoneOnceUnwanted)
{
    bool wanted = true;
    server.hold(library.route("GET", "/1/file"));
    Task<bool> saving = cache.save(api, manual, [&] { return wanted; }, true);
    server.waitFor(library.route("GET", "/1/file"));
    EXPECT_EQ(errorOf(save()).message(), "En dokumenthämtning pågår redan");
    EXPECT_EQ(errorOf(saveText()).message(), "En dokumenthämtning pågår redan");
    // Answers false where the other two throw.
    EXPECT_FALSE(await(saveRevisions()));

    // The wish is asked for again after the download; withdrawing it gives false, not an error,
    // and stores nothing.
    wanted = false;
    server.release();
    EXPECT_FALSE(await(std::move(saving)));
    EXPECT_EQ(storedNames(), QStringList());
}

TEST_F(OfflineStore, ADownloadThatTimesOutWritesNothingLater)
{
    server.hold(library.route("GET", "/1/file"));
    Task<bool> saving = save();
    server.waitFor(library.route("GET", "/1/file"));
    sandbox.clock.advance(120s);
    EXPECT_EQ(errorOf(std::move(saving)).kind(), Error::Kind::Timeout);
    server.release();
    // The time-out has also given up the hold on writing, or this save would be refused as a
    // second one.
    EXPECT_TRUE(await(save()));
    EXPECT_EQ(storedNames().join(u' '), "1.json 1.pdf");
}

TEST_F(OfflineStore, AWriteAndALibraryMoveExcludeEachOther)
{
    const QString elsewhere = createFolder(sandbox.path(u"disk"_s));
    Task<bool> saving = save();
    EXPECT_EQ(errorOf(OfflineLibraryStorage::moveToFolder(elsewhere)).message(),
        "Dokumenthämtning pågår. Avbryt eller slutför den före flytt.");
    EXPECT_TRUE(await(std::move(saving)));

    auto moving = OfflineLibraryStorage::moveToFolder(elsewhere);
    EXPECT_EQ(errorOf(saveText()).message(), "Offlinebiblioteket flyttas. Försök igen efter flytten.");
    await(std::move(moving));
    EXPECT_TRUE(await(saveText()));
    // The store follows the move, and the PDF saved before it is found in the new folder.
    EXPECT_TRUE(isInside(elsewhere, await(cache.verifiedFile(manual)).value()));
}

TEST_F(OfflineStore, RefusesAForeignIdentityOrServerBeforeAnythingElse)
{
    const QString invalid = u"Ogiltig dokument- eller kontoidentitet"_s;
    // Replaces three characters by three, so the length is right and the characters themselves
    // must be checked.
    EXPECT_EQ(errorOf(cache.save(api, {1, u"../"_s + manual.sha256.mid(3)}, always, true)).message(), invalid);
    EXPECT_EQ(errorOf(cache.verifiedFile({1, manual.sha256 + u'\n'})).message(), invalid);
    EXPECT_EQ(errorOf(OfflineTechnicalDocumentCache({.mode = StorageMode::Local}).listLocal()).message(), invalid);
    EXPECT_EQ(errorOf(cache.save(ApiService(u"http://annan"_s), manual, always, true)).message(),
        "Fel server för offlinebiblioteket");
    EXPECT_EQ(server.count(), 0);
    // Not even the library's folder was made.
    EXPECT_FALSE(folderExists(OfflineLibraryStorage::currentRoot()));
}

TEST_F(OfflineStore, ListsByTitleAndSearchesById)
{
    library.add(u"alfa"_s, QStringList(101, u"SÄKRINGEN"_s));
    library.add(u"Alfa"_s, {});
    const DocumentVersion damaged = versionOf(library.add(u"Skadad"_s, {u"säkringen"_s}));
    await(cache.saveGroup(api, always, [](const auto&) {}, {}));
    writeFile(folder().pdfPath(damaged), "skadad");

    // Plain character order puts capitals before small letters; the damaged document is left out.
    EXPECT_EQ(mapped(await(cache.listLocal()).documents, &TechnicalDocument::title).join(u' '), "Alfa Manual alfa");
    const LocalSearchResult result = await(cache.searchLocal(u"sakringen"_s, always));
    // One page of the manual and 101 of "alfa" give 102 hits, of which 100 are returned. Two
    // documents have text, and three count as local without the damaged one. The query has neither
    // the dots nor the capitals of the stored text.
    EXPECT_EQ(std::tuple(result.total, result.hits.size(), result.indexedDocuments, result.localDocuments),
        std::tuple(102, 100, 2, 3));
    EXPECT_EQ(result.hits.first(), (DocumentHit{manual, u"Manual"_s, 1, u"Byt säkringen"_s}));
    EXPECT_EQ(errorOf(cache.searchLocal(u"byt"_s, [] { return false; })).message(), "Sökning avbruten");
}

TEST_F(OfflineStore, TheStorageReportSortsFilesIntoClasses)
{
    // Doubling sizes make each sum tell which files went into it: 4 + 8 can be nothing but a.json
    // and a.revisions.json.
    qsizetype size = 1;
    for (const char* name : {"a.pdf", "a.pages.json", "a.json", "a.revisions.json", "a.json.previous",
             "a.pages.previous.json", "a.txt", ".pages-x/pages.json"}) {
        writeFile(joinPath(folder().path(), QString::fromLatin1(name)), QByteArray(size, 'x'));
        size *= 2;
    }
    const DocumentStorageReport report = await(cache.storageReport());
    EXPECT_EQ((QList{report.pdf, report.text, report.metadata, report.backup, report.other, report.total()}),
        (QList<qint64>{1, 2, 4 + 8, 16 + 32, 64 + 128, 255}));
    EXPECT_EQ(report.free, sandbox.diskSpace.available);
}

} // namespace dizur
