/*
 * Puts the document library under large loads: 200,000 local copies, long lists, 500 PDFs kept
 * offline and one PDF of the largest size. Copies are mostly written straight into the document
 * folder, so that the tests start from a filled folder without downloading it first. What the UI
 * does is held to a longest stall or a frame, while synchronizing and searching are compared with
 * the time it takes to hash the same PDFs.
 */
#include "budget.h"
#include "core/sha256.h"
#include "driver/ui_test.h"
#include "firehose_server.h"
#include "screens/documents/document_library_screen.h"
#include "services/documents/document_folder.h"
#include "services/documents/document_sync_preferences.h"
#include "support/fake_document_library.h"
#include "widgets/kit/scrolling.h"

namespace dizur {
namespace {

// The searches below depend on these words: "mät" opens the sentence, and "natdelen" has to find
// "nätdelen" without its dots. A change here changes the expected hits.
const QString prose = u"Mät spänningen över kondensatorn C12 innan nätdelen öppnas. "_s;

bool always()
{
    return true;
}

class Documents : public UiTest {
protected:
    // Clicks through the pages of 50 until the total is shown: 99 clicks for 5,000. Each click
    // waits for the count of the page before, so none falls while a page is still on its way. It
    // ends at the top of the list, where the scrolling is then measured from.
    void fetchAll(const Target& button, const std::function<QString(int)>& countLine, int total)
    {
        for (int fetched = 50; fetched < total; fetched += 50) {
            see(containing(countLine(fetched)));
            click(button);
        }
        see(containing(countLine(total)));
        settle();
        widget<Scroller>()->scrollTo(0);
    }

    // The members are built from one another, the settings from the server's address and the
    // service and cache from the settings, so their order must be kept.
    StandInServer server;
    FakeDocumentLibrary library{server, 7};
    const AppSettings settings{.mode = StorageMode::Server, .serverUrl = server.url(), .userId = 7};
    const ApiService api{settings};
    const OfflineTechnicalDocumentCache cache{settings};
};

/// Writes the copy of a document straight into the folder, as a sync would have left it.
void storeCopy(const DocumentFolder& folder, int number)
{
    // The number is part of the content, so each copy has a hash of its own.
    const QByteArray pdf = "%PDF-1.4 " + QByteArray::number(number);
    const DocumentVersion version{number, sha256(pdf)};
    // Every fourth document is a service manual and every thousandth is from Elkon, which makes
    // 200 among 200,000. Models repeat after 977 numbers: number 978 is NK-1 again. The search
    // test works out its expected count from these same rules.
    const Json metadata = Json::object({{"id", number}, {"sha256", version.sha256}, {"size_bytes", pdf.size()},
        {"title", u"Datablad nr "_s + intText(number)}, {"document_type", number % 4 ? "datasheet" : "service_manual"},
        {"manufacturer", number % 1000 ? "Nordkomp" : "Elkon"}, {"model", u"NK-"_s + intText(number % 977)},
        {"language", "sv"}, {"revision", "B"}});
    for (const auto& [path, bytes] : {std::pair(folder.pdfPath(version), pdf),
             std::pair(folder.pathOf(version, Sidecar::metadata), metadata.toUtf8())}) {
        QFile file(path);
        // ASSERT_TRUE leaves only this function; the loop that calls it goes on, with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    }
}

} // namespace

TEST_F(Documents, TwoHundredThousandLocalCopies)
{
    constexpr int count = 200'000;
    const DocumentFolder folder(settings);
    for (int number = 1; number <= count; ++number)
        storeCopy(folder, number);
    show<DocumentLibraryScreen>(settings);
    see(containing(u" hämtade dokument"_s));
    settle();
    const QString all = u"200000 av 200000 lokala dokumentversioner"_s;
    const double read = longestStallOf([&] {
        click("Lokala dokument (offline)");
        see(all);
        settle();
    });
    budget("Longest stall while 200,000 local copies are listed", read, 16);
    const double again = longestStallOf([&] {
        click("Uppdatera lokalt");
        see(all);
        settle();
    });
    budget("Longest stall while they are listed again", again, 16);

    type("Sök i lokal dokumentförteckning", "");
    // Each key up to the model matches all but the 200 of another maker.
    budget("Key to painted result among 200,000 local copies", slowestKeyOf("nordkomp nk-97"), 16);
    // Counts what storeCopy wrote: documents not from Elkon whose model begins with nk-97, which
    // the remainders 97 and 970 to 976 give. The rules here and there must change together.
    const auto found = std::ranges::count_if(std::views::iota(1, count + 1),
        [](int number) { return number % 1000 && (u"nk-"_s + intText(number % 977)).contains(u"nk-97"); });
    see(intText(found) + u" av 200000 lokala dokumentversioner"_s);
}

TEST_F(Documents, LongLists)
{
    // Each document has two pages, and both hold the word searched for below, so 5,000 documents
    // give 10,000 hits. The second page repeats the sentence one to six times, so the texts differ
    // in length.
    for (int number = 1; number <= 5000; ++number)
        library.add(u"Dokument "_s + intText(number), {prose, prose.repeated(number % 6 + 1)});
    show<DocumentLibraryScreen>(settings);
    fetchAll("Hämta fler dokument", [](int count) { return u"av "_s + intText(count) + u" hämtade"_s; }, 5000);
    budget("A scrolled frame of 5,000 documents", scrolledFrameTime(widget<Scroller>()), 16);

    click("Sök i innehåll");
    type("Sök i dokumentens innehåll", u"mät"_s);
    click("Sök");
    fetchAll("Hämta fler träffar", [](int count) { return intText(count) + u" hämtade sidträffar"_s; }, 10'000);
    budget("A scrolled frame of 10,000 hits", scrolledFrameTime(widget<Scroller>()), 16);
}

TEST_F(Documents, FiveHundredOfflinePdfs)
{
    const DocumentFolder folder(settings);
    QStringList paths;
    for (int number = 1; number <= 500; ++number) {
        // Padded with spaces to 5 MB; the number in front keeps the hashes apart.
        const QByteArray pdf = QByteArray::number(number).leftJustified(5'000'000);
        const TechnicalDocument document(
            library.add(intText(number), QStringList(50, prose.repeated(33)), u"sds"_s, pdf));
        // The bytes go to the folder instead. Kept here as well, 500 PDFs would hold 2.5 GB of
        // memory.
        library.documents[number].pdf.clear();
        paths.append(folder.pdfPath(document.version()));
        writeFile(paths.last(), pdf);
    }
    DocumentSyncPreferences(true, true, {}).save(settings, always);
    const auto synchronize = [&] {
        Task<QString> pass = cache.synchronize(api, always, always);
        while (!eventually([&] { return pass.isDone(); })) {
        }
        EXPECT_TRUE(await(std::move(pass)).startsWith(u"Genomgång avslutad: PDF 500"));
    };
    // An untimed first pass brings the cache up to date, so that the timed ones find nothing
    // changed.
    synchronize();

    const double hashing = millisecondsOf([&] { std::ranges::for_each(paths, sha256OfFile); }, 3);
    budget("An unchanged pass, against hashing its PDFs", millisecondsOf(synchronize, 3) / hashing, 1.5, "times");
    // 500 documents of 50 pages, with the word on each page, make 25,000 hits.
    const auto search = [&] { EXPECT_EQ(await(cache.searchLocal(u"natdelen"_s, always)).total, 25'000); };
    budget("A word search, against hashing its PDFs", millisecondsOf(search, 3) / hashing, 1.5, "times");
    budget("The longest stall in either", std::max(longestStallOf(synchronize), longestStallOf(search)), 16);
}

TEST_F(Documents, TheLargestPdf)
{
    const QByteArray piece(1 << 20, 'x');
    // The hash is built from one mebibyte used again and again, so the whole PDF never lies in
    // memory. Only whole pieces are counted, so maxPdfBytes must be a multiple of a mebibyte for
    // the hash to cover it all.
    const qint64 pieces = maxPdfBytes / piece.size();
    Sha256 digest;
    for (qint64 i = 0; i < pieces; ++i)
        digest.add(piece);
    const DocumentVersion version{1, digest.finish()};
    library.add(u"Stor"_s);
    // The record must describe the large file that will arrive, not the one that the library made
    // up for the document.
    library.documents[1].record.set("sha256", version.sha256).set("size_bytes", maxPdfBytes);
    FirehoseServer files(maxPdfBytes);
    server.on(library.route("GET", "/1/file"), ServerAnswer::error(302).withHeader("Location", files.url().toLatin1()));

    const double added = addedMemoryOf([&] { EXPECT_TRUE(await(cache.save(api, version, always, true))); });
    budget("Memory added by storing 250 MiB", added, 32, "MiB");
}

} // namespace dizur
