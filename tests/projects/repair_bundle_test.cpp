/*
 * Checks, without any screen or server, how a repair bundle is read and how its dialogue texts are
 * split. `SampleBundle` yields a bundle that is accepted, and each refusal case spoils one thing
 * in it and compares the message. Faults in the archive are made by overwriting bytes after
 * packing, while faults in the documents are made before packing, so that the archive itself stays
 * readable and the intended check is reached. The dialogue tests compare whole results for short
 * texts.
 */
#include "core/lists.h"
#include "core/portable_name.h"
#include "core/sha256.h"
#include "models/projects/repair_bundle_inspector.h"
#include "models/projects/repair_dialogue.h"
#include "sample/sample_bundle.h"
#include "support/testing.h"

#include <QtEndian>

namespace dizur {
namespace {

// The result of `inspect` is dropped, as only the error's message matters. An accepted archive
// gives "(no error)", which lets a table of refusals also hold a case that must pass.
QString refusal(const QByteArray& zip)
{
    return errorOf([&] { RepairBundleInspector::inspect(zip); }).message();
}

// Overwrites `length` bytes with the low bytes of `value`, lowest first, as ZIP stores its
// numbers: 12 with length 2 becomes 0C 00. The archive keeps its size, so offsets worked out
// beforehand still hold, and the caller's copy is unchanged. `length` may be at most 4, the size
// of `stored`.
QByteArray patched(QByteArray zip, qsizetype position, quint32 value, int length = 4)
{
    const quint32 stored = qToLittleEndian(value);
    return zip.replace(position, length, reinterpret_cast<const char*>(&stored), length);
}

} // namespace

TEST(RepairBundle, IsSummedUp)
{
    SampleBundle bundle;
    // A byte order mark in front of the JSON must be accepted. The next line adds an empty file at
    // the greatest folder depth used here; one folder more is refused in the test of paths.
    bundle.files["journal.json"] = "\xEF\xBB\xBF" + bundle.journal.toUtf8();
    bundle.files["raw/a/b/c/d/å.md"] = "";
    bundle.files["origin.json"] = "{}";
    bundle.files["data/assets.json"] =
        Json::array({Json::object({{"id", "a"}, {"path", "media/schema.svg"}, {"sha256", sha256("<svg/>")}})}).toUtf8();
    const QByteArray zip = bundle.zip(ZipWriter::Method::Deflate);

    const RepairBundlePreview preview = RepairBundleInspector::inspect(zip);
    EXPECT_EQ(preview.zipSha256, sha256(zip));
    // The entries come in journal order, and a file's kind is judged without regard to case:
    // `Kort.PNG` is the one image and `schema.svg` the one diagram.
    EXPECT_EQ(mapped(preview.entries, &RepairPreviewEntry::id), QStringList({"symptom", "rippel", "byte"}));
    EXPECT_EQ(mapped(preview.media, &RepairPreviewMedia::path), QStringList({"media/Kort.PNG", "media/schema.svg"}));
    EXPECT_EQ(std::tuple(preview.imageCount(), preview.diagramCount(), preview.pdfCount()), std::tuple(1, 1, 0));
    EXPECT_EQ(preview.dataCounts.size(), 6);
    EXPECT_EQ(preview.dataCounts["measurements"], 2);
    // The plain sample holds 11 files. The note under `raw`, `origin.json` and `data/assets.json`
    // are added here, while `journal.json` is only replaced, which makes 14.
    EXPECT_EQ(preview.fileCount, 14);
    EXPECT_EQ(preview.expandedBytes, bundle.allFiles().values().join().size());
}

TEST(RepairBundle, ADamagedOrLyingArchiveIsRefused)
{
    const QByteArray zip = SampleBundle().zip(ZipWriter::Method::Deflate);
    // The three positions follow from the fixed parts of the ZIP format. The end record is 22
    // bytes when it has no comment, a central header has 46 bytes before the name, and a local
    // header 30. The last occurrence of the name is therefore the central one and the first the
    // local one.
    const qsizetype end = zip.size() - 22;
    const qsizetype header = zip.lastIndexOf("journal.json") - 46;
    const qsizetype local = zip.indexOf("journal.json") - 30;
    const char* const unsafe = "Osäker komprimering, filstorlek eller ZIP-post.";
    // From `end`, +8 covers both entry counts: 12 is one more than there are, and 10 leaves one
    // over. From `header`, +8 holds the flags, +10 the method, +16 the checksum, +20 the packed
    // size, +24 the real size, +38 the attributes and +42 the local offset. The attribute value
    // marks a symbolic link. A changed local name must be noticed because it no longer agrees with
    // the central one.
    const std::pair<QByteArray, QString> cases[] = {
        {zip.left(21), "ZIP-filen är tom, för stor eller ogiltig (max 64 MiB)."},
        {zip + "x", "ZIP saknar giltig centralkatalog."},
        {"PK\5\6" + QByteArray(18, 0), "Ogiltigt, flerdelat eller ZIP64-arkiv."},
        {patched(zip, end + 16, 0xFFFFFFFF), "Ogiltigt, flerdelat eller ZIP64-arkiv."},
        {patched(zip, end + 8, 0x000C000C), "Skadad central ZIP-filpost."},
        {patched(zip, end + 8, 0x000A000A), "ZIP-katalog och manifest saknas eller avviker."},
        {patched(zip, header + 8, 1, 2), unsafe}, {patched(zip, header + 10, 12, 2), unsafe},
        {patched(zip, header + 24, 20 << 20), unsafe}, {patched(zip, header + 42, 0xFFFFFFFF), unsafe},
        {patched(zip, header + 46, 0xFF, 1), "Filnamn i ZIP måste vara UTF-8."},
        {patched(zip, header + 38, 0xA1FF0000), "Otillåten filsökväg, länk eller dubblett: journal.json"},
        {patched(zip, local + 30, 'x', 1), "Osäker fil i reparationspaketet."},
        {patched(zip, header + 20, 1 << 24), "ZIP-filens innehåll saknas: journal.json"},
        {patched(zip, header + 24, 10), "ZIP-filens verkliga storlek avviker: journal.json"},
        {patched(zip, header + 16, 1), "(no error)"}, // the digests stand in for the CRC
    };
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(refusal(bytes), message);
}

TEST(RepairBundle, OnlyKnownPathsAreAccepted)
{
    // Among the refused names are folders that climb upwards, wrong case, too great a depth,
    // unlisted file types, and names that Windows reserves or cannot store, such as `CON.png` or a
    // folder ending in a dot or a blank. The files are empty, which is allowed in itself, so the
    // path alone causes the refusal.
    for (const QString path : {"media/", "raw/../journal.json", "media/a\\b.png", "media/c:.png", "Media/foto.jpg",
             "data/extra.json", "notes.txt", "raw/a/b/c/d/e/f.md", "media/run.exe", "media//a.png", "raw/md",
             "media/CON.png", "media/aux.tar.jpg", "raw/lpt².md", "media/mapp./a.png", "media/a?.png", "media/a|b.pdf",
             "raw/a\tb.txt", "media/mapp /a.png"}) {
        SampleBundle bundle;
        bundle.files[path] = "";
        EXPECT_EQ(refusal(bundle.zip()), u"Otillåten filsökväg, länk eller dubblett: "_s + shownName(path));
    }
    // A control character is written out, as the ZIP reader writes it, rather than hidden or cutting the name short.
    const std::pair<QByteArray, QString> hidden[] = {
        {"media/a\x01"
         "b.txt",
            "media/a\\x01b.txt"},
        {QByteArray("media/a\0b.txt", 13), "media/a\\x00b.txt"},
    };
    // The bundle is packed under a harmless name, which is then exchanged in the finished bytes.
    // Both names are 13 bytes long, so sizes and offsets in the archive stay right and only the
    // control character is left to object to.
    for (const auto& [raw, shown] : hidden) {
        SampleBundle bundle;
        bundle.files["media/a_b.txt"] = "";
        EXPECT_EQ(refusal(bundle.zip().replace("media/a_b.txt", raw)),
            u"Otillåten filsökväg, länk eller dubblett: "_s + shown);
    }
}

TEST(RepairBundle, EachDocumentIsChecked)
{
    using B = SampleBundle;
    // Takes the file list that the bundle would produce, changes one value in its first item and
    // sets the list in the manifest, so that it stands in place of the produced one. The first
    // item is `data/components.json`, the file named in `badListing`.
    const auto changeListed = [](B& b, const char* key, const Json& value) {
        JsonList list = Json::parse(b.allFiles()["manifest.json"])["files"].items();
        list.first().set(key, value);
        b.manifest.set("files", list);
    };
    const char* const badEntry = "Ogiltig journalpost eller bilagereferens: Rippelmätning";
    const char* const badListing = "Storlek eller SHA-256 avviker för data/components.json";
    // Several rows concern form rather than value: 14.0 and 2.0 are refused where whole numbers
    // are wanted, and a digest in upper case does not match. `setInEntry` works on the entry
    // "Rippelmätning", which is why most of its rows share `badEntry`.
    const std::pair<std::function<void(B&)>, QString> cases[] = {
        {[](B& b) { b.manifest.set("format", "annat/2"); }, "Reparationsformatet stöds inte (kräver /1)."},
        {[](B& b) { b.manifest.set("bundle_id", " "); }, "Felaktigt textfält: bundle_id"},
        {[](B& b) { b.manifest.remove("origin"); }, "Projektledtråd eller källuppgift saknas."},
        {[](B& b) { b.manifest.set("files", Json::array()); }, "Manifestets filantal avviker från ZIP."},
        {[&](B& b) { changeListed(b, "path", "media/annan.png"); }, "Manifestet har dubbla eller saknade filposter."},
        {[&](B& b) { changeListed(b, "size", 14.0); }, badListing},
        {[&](B& b) { changeListed(b, "sha256", sha256(b.files.first()).toUpper()); }, badListing},
        {[](B& b) { b.files.remove("data/decisions.json"); },
            "Obligatoriska filer saknas eller ZIP innehåller olistade filer."},
        {[](B& b) { b.journal.set("bundle_id", "annat"); }, "Journalformat eller paket-ID stämmer inte."},
        {[](B& b) { b.journal.set("entries", Json::array()); }, "Journal eller täckningsrapport saknas."},
        {[](B& b) { b.setInCoverage("missing_sources", Json::array({1})); },
            "Felaktig käll-/lucklista: missing_sources"},
        {[](B& b) { b.setInCoverage("complete", true); }, "Paketet är samtidigt komplett och har källluckor."},
        {[](B& b) { b.setInEntry("title", QString(301, u'x')); }, "Felaktigt textfält: entry.title"},
        {[](B& b) { b.setInEntry("order", 1); }, "Ogiltig journalpost eller bilagereferens: Symptom"},
        {[](B& b) { b.setInEntry("order", 2.0); }, badEntry},
        {[](B& b) { b.setInEntry("kind", "photo"); }, badEntry},
        {[](B& b) { b.setInEntry("source_refs", Json::array({1})); }, badEntry},
        {[](B& b) { b.setInEntry("attachments", Json::array({"raw/transcript.md"})); }, badEntry},
        {[](B& b) { b.setInEntry("id", "annat"); }, "Felaktigt ID eller journalreferens i data/measurements.json"},
        {[](B& b) { b.files["data/decisions.json"] = "{}"; }, "data/decisions.json måste vara en JSON-array."},
        {[](B& b) { b.files["origin.json"] = "{\"a\": \"\xFF\"}"; }, "origin.json innehåller ogiltig UTF-8/JSON: "},
        {[](B& b) { b.files["data/assets.json"] = R"([{"id": "a", "path": "journal.json", "sha256": "0"}])"; },
            "Ogiltigt bilageregister i assets.json"},
        {[](B& b) { b.files["raw/transcript.md"] = "\xC3"; }, "raw/transcript.md är inte giltig UTF-8."},
    };
    for (const auto& [spoil, message] : cases) {
        SampleBundle bundle;
        spoil(bundle);
        // Only the beginning is compared, as the message about invalid JSON goes on with the
        // parser's own words, which the table leaves out.
        EXPECT_EQ(refusal(bundle.zip()).left(message.size()), message);
    }
}

TEST(RepairDialogue, IsSplitAtItsMarkerLines)
{
    const QString user = "**Användarens originaltext:**";
    const QString quote = "**Assistentens ordagranna utdrag (historik):**";
    const QString retold = "**Utökad återgivning av assistentens historiska svar**";
    const QString unmarked = "Importerad källtext · roller ej verifierade";
    // A marker must fill its line. A blank before it or words after it make it ordinary text, but
    // trailing blanks, Windows line ends and "(del 2)" after the retelling marker are accepted.
    // The `[ChatGPT · A]` line is removed. Text before the first marker becomes background, the
    // `---` lines around an excerpt go, and a marker without text gives no section, so the last
    // row yields an empty list.
    const std::pair<QString, QList<DialogSection>> cases[] = {
        {"[ChatGPT · A] \n\n " + user + "\n", {{unmarked, " " + user + "\n"}}},
        {user + " sa jag", {{unmarked, user + " sa jag"}}},
        {"[ChatGPT · A]\r\n" + user + "  \r\nHej", {{"Du · originaltext", "Hej", true}}},
        {"Förr\n" + user + "\n" + quote + "\n---\nMät\n---\n" + retold + " (del 2)\nByt",
            {{"Bakgrund/källanteckning", "Förr"}, {"AI · historiskt utdrag", "Mät"},
                {"AI · utökad manuell återgivning", "Byt"}}},
        {user + "\n\n" + quote, {}},
    };
    for (const auto& [text, sections] : cases)
        EXPECT_EQ(explicitSections(text), sections) << text;
}

TEST(RepairDialogue, OnlyHeadingsAndDoubleAsterisksAreBold)
{
    // A heading is bold in full, but its starred part is a stretch of its own, hence "Ett" and "
    // två". Four number signs make no heading here and stay in the text, as do single asterisks.
    // An unclosed pair ends with its line, so "fyra" is bold and "fem" is not.
    const ReadableMarkdown readable(u"## **Ett** två\nVärde **10 kΩ** mätt\n#### *tre* **fyra\nfem"_s);
    EXPECT_EQ(readable.text, "Ett två\nVärde 10 kΩ mätt\n#### *tre* fyra\nfem");
    // The stretches are positions in the readable text, after the marks are removed, and not in
    // the source.
    EXPECT_EQ(mapped(readable.bold, [&](auto stretch) { return readable.text.mid(stretch.start, stretch.length); }),
        QStringList({"Ett", " två", "10 kΩ", "fyra"}));
}

} // namespace dizur
