/*
 * Feeds arbitrary bytes to the program's readers and checks what must hold for whatever they
 * accept. Each target returns when it has nothing to object to, lets an Error out when the input
 * is refused, and throws std::logic_error through expect() when a promise is broken. Many results
 * are dropped on purpose: the calls are there to run the code on values that came from the input.
 * Some targets wrap the bytes in a valid archive first, so that changed input still gets past the
 * container. fuzzTargets() gives each one the name by which its corpus is found.
 */
#include "fuzz/fuzz_targets.h"

#include "core/sha256.h"
#include "core/zip.h"
#include "models/archive/combined_batch.h"
#include "models/archive/inventory_import_bundle.h"
#include "models/bom/bom_check.h"
#include "models/bom/bom_table.h"
#include "models/kits/building_kit.h"
#include "models/kits/kit_archive.h"
#include "models/media/workshop_annotation.h"
#include "models/pcb/pcb_alignment.h"
#include "models/pcb/pcb_markers.h"
#include "models/pcb/quick_search.h"
#include "models/projects/repair_bundle_inspector.h"
#include "platform/delivered_pictures.h"
#include "platform/jpeg_scans.h"
#include "platform/picture_headers.h"
#include "platform/webp_decoding.h"
#include "services/api/http_answer_reader.h"

#include <random>
#include <stdexcept>
#include <string_view>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define DIZUR_COUNTS_HELD_BYTES
#endif
#endif

namespace dizur {
namespace {

// Throws something other than Error, so that neither the handlers below nor the corpus test take a
// broken promise for refused input.
void expect(bool holds, const char* promise)
{
    if (!holds)
        throw std::logic_error(promise);
}

void json(const QByteArray& bytes)
{
    const Json value = Json::parse(bytes);
    expect(Json::tryParse(value.toUtf8()) == value, "JSON survives a round trip");
    expect(Json::tryParse(value.sorted().toUtf8(2)) == value, "key order and indentation change nothing");
    value.rowText();
    value.parsedInt();
    value.parsedNumber();
}

void pictureHeaders(const QByteArray& bytes)
{
    // Refusals are swallowed here and in the loop, so one of them does not keep the other formats
    // and sizes from being tried. No Error leaves this target, whatever the input.
    try {
        takenFormat(bytes);
    } catch (const Error&) {
    }
    for (const char* format : {"bmp", "gif", "png", "jpeg"}) {
        for (const QSize size : {QSize(1, 1), QSize(64, 48), QSize(16000, 15000)}) {
            try {
                inspectPicture(bytes, format, size);
            } catch (const Error&) {
            }
        }
    }
}

void deliveredPictures(const QByteArray& bytes)
{
    if (undecodedPicture(bytes) != DeliveredPicture::Whole)
        return;
    try {
        requireWholeDeliveredPicture(bytes);
    } catch (const Error&) {
        // Turns a refusal into a broken promise: once undecodedPicture() has said Whole, the
        // stricter check may not disagree.
        expect(false, "a picture known whole by its structure is kept");
    }
}

void jpegScans(const QByteArray& bytes)
{
    const JpegScans scans = scansOfJpeg(bytes);
    // FF DA is JPEG's start-of-scan marker. The same two bytes can also stand inside other data,
    // so the count is an upper bound and not an equality.
    expect(scans.count <= bytes.count("\xFF\xDA"), "a scan is counted only at its marker");
    if (!scans.ends)
        throw Error::format(u"no end"_s);
}

void webp(const QByteArray& bytes)
{
    requireWholeWebp(bytes);
    const QSize size = webpSize(bytes);
    // Each side is cut on its own, without keeping the proportions: 200 by 30 becomes 48 by 30.
    const QSize thumbnail = size.boundedTo({48, 48});
    expect(decodeWebp(bytes, thumbnail).size() == thumbnail, "a picture comes at the size asked");
    // Full decoding stops at a million pixels, to keep one input from costing too much: 1000 by
    // 1000 is decoded, 1001 by 1000 is not. The product is taken in 64 bits, as two large sides
    // would overflow an int.
    if (qint64(size.width()) * size.height() <= 1'000'000)
        expect(decodeWebp(bytes, size).size() == size, "a picture comes at the size that it announces");
}

void timestamp(const QByteArray& bytes)
{
    const auto time = Timestamp::parse(QString::fromUtf8(bytes));
    if (!time)
        return;
    time->iso();
    time->localMinuteText();
    const auto again = Timestamp::parse(time->toUtc().iso());
    // A written time may fail to be read back, but if it is read, it must be the same time.
    expect(!again || again == time, "a written time never reads as another");
}

void repairBundle(const QByteArray& bytes)
{
    const RepairBundlePreview preview = RepairBundleInspector::inspect(bytes);
    preview.imageCount();
    for (const RepairPreviewEntry& entry : preview.entries)
        entry.evidenceLabel();
}

/// The input maps paths to contents. Unless the manifest brings a file list, it gets the true one.
void repairDocuments(const QByteArray& bytes)
{
    const Json files = Json::parse(bytes);
    ZipWriter zip;
    JsonList listed;
    for (const auto& [path, value] : files.members()) {
        // Left for last, since its file list needs the size and hash of all the others.
        if (path == u"manifest.json")
            continue;
        const QByteArray content = value.toUtf8();
        zip.addBytes(path, content, ZipWriter::Method::Store);
        // Computed from the very bytes stored above, so that changed documents still match their
        // hashes and reach the readers behind that check.
        listed.append(Json::object({{"path", path}, {"size", content.size()}, {"sha256", sha256(content)}}));
    }
    const Json& manifest = files["manifest.json"];
    zip.addBytes(u"manifest.json"_s, manifest.with("files", manifest["files"].orElse(listed)).toUtf8(),
        ZipWriter::Method::Store);
    repairBundle(zip.toBytes());
}

void kitArchive(const QByteArray& bytes)
{
    const BuildingKit kit{{}, {}, verifyKitArchive(bytes)};
    for (const KitPart& part : kit.bom())
        expect(part.quantity() > 0, "every part is needed");
    for (const BuildStep& step : kit.steps()) {
        if (const auto path = kit.previewPath(step))
            expect(isSafeAssetPath(*path), "a preview is an asset");
    }
}

/// The input is the manifest of an archive with one empty picture.
void kitManifest(const QByteArray& bytes)
{
    // With the archive built here, the fuzzer can change the manifest freely without breaking the
    // ZIP's structure or checksums.
    ZipWriter zip;
    zip.addBytes(u"manifest.json"_s, bytes, ZipWriter::Method::Store);
    zip.addBytes(u"assets/a.png"_s, "", ZipWriter::Method::Store);
    kitArchive(zip.toBytes());
}

void importPackage(const QByteArray& bytes)
{
    constexpr Id owner = 7;
    const Json file = Json::parse(bytes);
    const bool isPackage = importKindOf(file) == ImportKind::Package;
    const JsonList documents = isPackage ? InventoryImportBundle::parse(file, owner).documents() : JsonList{file};
    // A lone file goes to CombinedBatch::parse() whatever its kind, and is refused there if it
    // does not fit. Within a package, documents of other kinds are skipped instead.
    for (const Json& document : documents) {
        if (isPackage && importKindOf(document) != ImportKind::CombinedBatch)
            continue;
        for (const BatchItem& item : CombinedBatch::parse(document, owner).items)
            item.aiValueText();
    }
}

void bomList(const QByteArray& bytes)
{
    // Parsed once and shared by all runs, as it does not depend on the input. One lot has a value
    // and no cost, the other a part number and a cost, so that a requirement can meet either.
    static const BomStock stock(records<StockLot>(Json::parse(R"([
        {"id": 1, "name": "Motstånd 4k7", "category": "Motstånd", "value_number": 4.7, "value_unit": "kΩ", "quantity": 9},
        {"id": 2, "name": "BC547", "part_number": "BC547", "package": "TO-92", "quantity": 2, "unit_cost": 1.5}])")
            .items()));
    const QString text = QString::fromUtf8(bytes);
    const QList<BomRequirement> requirements = parseBomText(text);
    for (const BomRequirement& requirement : requirements)
        expect(!requirement.label.isEmpty(), "a requirement has a label");
    const BomResult result = BomCheck(requirements, stock).allocate({}, {});
    result.shortageText();
    result.qtyWithoutCost();
    Json(parseSimpleInventoryText(text)).toUtf8();
}

void bomCsv(const QByteArray& bytes)
{
    // Input without a table counts as accepted. A table is written out as list text by its own
    // proposed columns and read by the same parser as a typed list.
    if (const auto table = BomTable::parse(QString::fromUtf8(bytes)))
        parseBomText(table->listText(table->proposedColumns()));
}

void annotations(const QByteArray& bytes)
{
    const WorkshopAnnotations list = WorkshopAnnotation::decodeList(QString::fromUtf8(bytes));
    // Compares how many markings come back, not what is in them.
    expect(WorkshopAnnotation::decodeList(WorkshopAnnotation::encodeList(list)).size() == list.size(),
        "no marking is lost by saving");
}

void showBoard(const PcbMarkerSource& source)
{
    PcbMarkers::onPhoto(source, PcbSide::Front);
    PcbMarkers::onPhoto(source, PcbSide::Back);
    PcbMarkers::onOverlay(source);
}

// Takes the board by value, since recording, promoting and taking back change it: each scan starts
// from the board as pcbStore() has it. The three run in this order, so that the later ones find
// what the first one left.
void searchBoard(PcbBoard board, const QuickScan& scan)
{
    showBoard({.board = board, .quickScanId = scan.id()});
    const PcbPoint target = quickTargetAt(scan, PcbPoint::place(PcbSide::Front, {0.5, 0.5}), {0.1, 0.1});
    quickHistory(board, scan, target.id());
    recordQuickResult(board, scan, target, u"4,7k"_s, {});
    promoteQuickTarget(board, scan, target, {.name = u"Ny"_s});
    board.takeLastQuickReading(scan.id());
}

void pcbStore(const QByteArray& bytes)
{
    for (PcbBoard& board : records<PcbBoard>(Json::parse(bytes).asObjects())) {
        const PcbAlignment alignment = PcbAlignment::fromBoard(board);
        alignment.backImageMatrix({800, 600});
        alignment.frontToBack({0.5, 0.5});
        nearestPcbPoint(board.points(), {{0.5, 0.5}, {0.1, 0.1}}, alignment.projection());
        board.photoHistory(PcbSide::Front);
        showBoard({.board = board});
        for (const PcbMeasurement& reading : latestPcbReadings(board.measurements()))
            pcbPairHistory(board.measurements(), reading.pointA(), reading.pointB());
        for (const QuickScan& scan : board.quickScans())
            searchBoard(board, scan);
        // Comes after the readings and searches, which thus see the board as it was read. Writing
        // it out last covers the added via too.
        board.addSharedVia({0.2, 0.2}, {0.8, 0.2});
        board.json().toUtf8();
    }
}

/// What a reader made of a connection's bytes.
struct ReadAnswer {
    bool failed = false;
    int status = 0;
    int minorVersion = 0;
    int interimAnswers = 0;
    QList<std::pair<QByteArray, QByteArray>> fields;
    std::optional<qint64> declaredLength;
    QByteArray body;
    bool ended = false;
    bool cutShort = false;
    qint64 used = 0;
    bool leftOver = false;
    bool keepsConnection = false;

    // Compares all members, so a new one joins the check that two readings agree as soon as
    // readAnswer() fills it in.
    bool operator==(const ReadAnswer&) const = default;
};

// What is allocated in the whole process, not by one reader, so only differences mean anything.
// Without AddressSanitizer it is 0 each time, and the bound on memory in readAnswer() then holds
// for any reader.
qint64 heldBytes()
{
#ifdef DIZUR_COUNTS_HELD_BYTES
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return 0;
#endif
}

/// Feeds `stream` in the pieces that `sizes` gives, checking after each what the reader may hold and tell. `whole`,
/// when given, is what another reading of the same bytes gave: a body that it read is compared with it as it comes,
/// rather than held.
ReadAnswer readAnswer(
    QByteArrayView stream, bool bodiless, bool closes, const std::function<qsizetype()>& sizes, const ReadAnswer* whole)
{
    // The body of a reading that failed is no measure, so it is not compared.
    const bool compares = whole && !whole->failed;
    ReadAnswer read;
    HttpAnswerReader reader(bodiless);
    // Taken once the reader exists, so that the stream, the first reading and the reader's own
    // start are not counted against it.
    const qint64 before = heldBytes();
    qint64 fed = 0;
    qint64 taken = 0;
    const auto check = [&](qsizetype piece) {
        // Taken after each piece, so the reader has no reason to pile it up. `taken` is where this
        // part starts in the other reading's body; a part that runs past that body's end fails the
        // comparison too.
        const QByteArray body = reader.takeBody();
        expect(!compares || QByteArrayView(whole->body).sliced(taken).startsWith(body),
            "the body is the same however the bytes come");
        if (!whole)
            read.body += body;
        taken += body.size();
        expect(taken == reader.bodyReceived(), "the body is handed on once");
        expect(reader.used() <= fed && taken <= fed, "nothing is read that was not fed");
        if (const auto declared = reader.declaredLength())
            expect(taken <= *declared, "a body is not read past its length");
        expect(reader.fields().size() <= HttpAnswerReader::maxHeadLines, "a head has its bound of lines");
        qsizetype headBytes = 0;
        for (const HttpField& field : reader.fields())
            headBytes += field.name.size() + field.value.size();
        expect(headBytes <= HttpAnswerReader::maxHeadBytes, "a head has its bound of bytes");
        if (reader.hasHead())
            expect(reader.status() >= 200 && reader.status() <= 999, "an interim answer is never the answer");
        // What the reader holds beside the piece that it was fed, and the body taken from it: its heads, its line.
        // The first reading holds the body that it compares the second with.
        expect(!whole || heldBytes() - before <= 4 * HttpAnswerReader::maxHeadBytes + 2 * piece + 65536,
            "a reader holds no more than its bounds");
    };
    try {
        for (qsizetype start = 0; start < stream.size();) {
            const qsizetype piece = std::min(sizes(), stream.size() - start);
            // Noted before the piece is fed. If the answer had already ended, the piece must leave
            // used() where it was and show up as left over.
            const bool ended = reader.hasEnded();
            const qint64 used = reader.used();
            reader.feed(stream.sliced(start, piece));
            start += piece;
            fed += piece;
            check(piece);
            expect(!ended || (reader.used() == used && reader.hasLeftOver()), "nothing is read past the end");
        }
        if (closes) {
            // The end of the connection can itself complete or break an answer, so everything is
            // checked once more, with no new bytes.
            reader.close();
            check(0);
        }
    } catch (const Error&) {
        // A refusal is a result here and is not passed on: the other way of cutting the bytes must
        // be refused as well. httpAnswer() throws for both afterwards.
        read.failed = true;
        return read;
    }
    read.status = reader.status();
    read.minorVersion = reader.minorVersion();
    read.interimAnswers = reader.interimAnswers();
    for (const HttpField& field : reader.fields())
        read.fields.append({field.name, field.value});
    read.declaredLength = reader.declaredLength();
    read.ended = reader.hasEnded();
    read.cutShort = reader.isCutShort();
    read.used = reader.used();
    read.leftOver = reader.hasLeftOver();
    read.keepsConnection = reader.keepsConnection();
    // Every part matched as it came, so this prefix is what was read. Had the first reading 100
    // bytes and this one 90, the two bodies would differ in the final comparison.
    if (compares)
        read.body = whole->body.first(taken);
    expect(!read.ended || read.used <= fed, "an ended answer used what it was fed at most");
    expect(!read.keepsConnection || (read.ended && !read.leftOver), "only a whole answer keeps its connection");
    return read;
}

/// The input is five bytes, then the bytes of a connection: flags (1: the request was a HEAD, 2: the connection
/// closes at the end, the rest seeds the pieces), the power of two that a stretch of the bytes is repeated, and where
/// that stretch starts (two bytes) and how long it is, so that short inputs can make heads and bodies of up to 2 MiB.
/// The bytes are read in pieces of 64 KiB and in pieces of any size, which must come to the same.
void httpAnswer(const QByteArray& bytes)
{
    if (bytes.size() < 5)
        return;
    const auto flags = quint8(bytes[0]);
    const QByteArray data = bytes.sliced(5);
    QByteArray stream = data;
    if (!data.isEmpty()) {
        // The low byte comes first, and the remainder keeps the start inside the data: bytes 44
        // and 1 give 300, which in 200 bytes of data is 100. Empty data is left out above, as it
        // would divide by zero.
        const qsizetype start = (quint8(bytes[2]) | quint8(bytes[3]) << 8) % data.size();
        const QByteArray stretch =
            data.sliced(start).first(std::min<qsizetype>(quint8(bytes[4]) + 1, data.size() - start));
        // A second byte of 30 gives 30 % 24 = 6, so 64 times. The stretch has 1 to 256 bytes, so
        // the cap of 2 MiB divided by its length is at least 8192, and the stretch is never
        // dropped.
        const qint64 times = std::min<qint64>(qint64(1) << (quint8(bytes[1]) % 24), (2 << 20) / stretch.size());
        stream = data.first(start) + stretch.repeated(times) + data.sliced(start + stretch.size());
    }
    const bool bodiless = flags & 1;
    const bool closes = flags & 2;
    const ReadAnswer whole = readAnswer(stream, bodiless, closes, [] { return 65536; }, nullptr);
    // The seed comes from the input, so a failing input cuts its bytes the same way each time.
    std::minstd_rand random(flags >> 2);
    // Pieces have 1 to 898 bytes (1 + 3 * 299). They are never empty, or the loop that feeds them
    // might not move on; a single byte is common, which splits lines and lengths at awkward
    // places.
    const ReadAnswer pieces =
        readAnswer(stream, bodiless, closes, [&] { return qsizetype(1 + random() % 4 * (random() % 300)); }, &whole);
    expect(pieces == whole, "an answer reads the same however its bytes come");
    // Comes after the comparison, so that refused and unfinished answers are compared too. A seed
    // must therefore hold a whole answer.
    if (whole.failed || !whole.ended)
        throw Error::format(u"No whole answer."_s);
}

} // namespace

const QMap<QString, FuzzTarget>& fuzzTargets()
{
    // Each name is also a folder of the corpus, and the corpus test wants at least one file in it:
    // a new target needs both. The map is built at the first call and lives until the program
    // ends, so the reference stays valid.
    static const QMap<QString, FuzzTarget> targets{
        {"annotations", annotations},
        {"bom_csv", bomCsv},
        {"bom_list", bomList},
        {"delivered_pictures", deliveredPictures},
        {"http_answer", httpAnswer},
        {"import_package", importPackage},
        {"jpeg_scans", jpegScans},
        {"json", json},
        {"kit_archive", kitArchive},
        {"kit_manifest", kitManifest},
        {"pcb_store", pcbStore},
        {"picture_headers", pictureHeaders},
        {"repair_bundle", repairBundle},
        {"repair_documents", repairDocuments},
        {"timestamp", timestamp},
        {"webp", webp},
    };
    return targets;
}

} // namespace dizur
