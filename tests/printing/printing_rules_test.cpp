/*
 * Checks the printing rules that need neither screen nor server: record order, file names and
 * groups, gallery order, the project index and filament booking. Records are built from JSON as a
 * server would send it, so odd or missing values are tested along with the rules. The two helpers
 * make files and photos with only the fields that the rules look at.
 */
#include "models/printing/filament_booking.h"
#include "models/printing/three_d_index.h"
#include "support/testing.h"

namespace dizur {
namespace {

ThreeDFile file(Id id, const QString& name)
{
    return ThreeDFile(Json::object({{"id", id}, {"original_name", name}}));
}

ThreeDPhoto photo(Id id, const QString& name, const QString& label)
{
    return {file(id, name), {.revisionLabel = label}};
}

} // namespace

TEST(ThreeDRecords, AreOrderedByInstantThenByIdWithTheUndatedLast)
{
    // Ids 1 and 2 name the same instant, 10:00 UTC, in different offsets, so the higher id goes
    // first; id 3 is 09:30 UTC. The id 2.9 is read as 2. An unreadable date counts as none, and 10
    // and 9 again fall back on the id.
    const Json rows = R"([{"id": 9, "created_at": "igår"}, {"id": 1, "created_at": "2025-03-01T10:00:00Z"}, {"id": 10},
        {"id": 2.9, "created_at": "2025-03-01T12:00:00+02:00"}, {"id": 3, "created_at": "2025-03-01T10:30:00+01:00"}])"_json;
    EXPECT_EQ(mapped(newestCreatedFirst(records<ThreeDRecord>(rows.items())), &ThreeDRecord::id),
        QList<Id>({2, 1, 3, 10, 9}));
    EXPECT_EQ(threeDLocalTime(" 2025-03-01 10:05:59 "), "2025-03-01 10:05");
    EXPECT_EQ(threeDLocalTime("igår"), "Tidpunkt saknas");
}

TEST(ThreeDFiles, AreGroupedByTheirLastExtensionAndSavedUnderTheirLastName)
{
    using enum ThreeDFileGroup;
    const QList<std::pair<QString, ThreeDFileGroup>> groups = {{"Model.STL", PrintFiles}, {"scan.JPEG", Images},
        {".png", Images}, {"part.f3d", Cad}, {"box.scad", Code}, {"notes.md", Documents}, {"README", Other},
        {"a.stl.gz", Other}, {"", Other}};
    for (const auto& [name, group] : groups)
        EXPECT_EQ(fileGroup(name), group) << name;

    // Either slash separates folders, and only the last name is kept; a name that is empty or just
    // dots becomes the default. Device names that Windows reserves get an underscore even with
    // extensions or a space after them, while COM10 is not reserved. The long name is cut before
    // its extension: 125 letters of two bytes plus ".stl" are 254 bytes, and one more letter would
    // make 256.
    const QList<std::pair<QString, QString>> names = {{"../../.bashrc", ".bashrc"}, {R"(C:\Start\a.bat)", "a.bat"},
        {"a/..", "modell.stl"}, {"", "modell.stl"}, {"C:a.stl", "C_a.stl"}, {"a.stl:dold", "a.stl_dold"},
        {"fil?*\x01.stl", "fil___.stl"}, {"con.tar.stl", "_con.tar.stl"}, {"LPT¹", "_LPT¹"}, {"del.stl. ", "del.stl"},
        {"Aux .stl", "_Aux .stl"}, {"COM10.stl", "COM10.stl"}, {u"Konsol/\u202Elts.exe"_s, "lts.exe"},
        {u"Konsol/"_s + QString(300, u'\u00e5') + u".stl"_s, QString(125, u'\u00e5') + u".stl"_s}};
    for (const auto& [given, proposed] : names)
        EXPECT_EQ(file(1, given).saveName(), proposed) << given;
}

TEST(ThreeDFiles, ThePrimaryIsTheChosenOrTheOnlyOneOfItsFormat)
{
    const Json files = Json::array({file(1, "A.STL"), file(2, "b.stl"), file(3, "c.3MF"), file(4, "d.stl.zip")});
    const auto primary = [&](const Json& chosen, PrintFormat format) {
        const auto found = ThreeDRevision(Json::object({{"files", files}, {"primary_files", chosen}})).primary(format);
        return found ? found->id() : 0;
    };
    // Choosing file 4 fails because its last extension is zip, and with two STL files left there
    // is no only one to fall back on. The unknown id 99 does fall back, on the single 3MF file.
    EXPECT_EQ(primary(R"({"stl": 2})"_json, PrintFormat::Stl), 2);
    EXPECT_EQ(primary(R"({"stl": 4})"_json, PrintFormat::Stl), 0);
    EXPECT_EQ(primary("nej", PrintFormat::Stl), 0);
    EXPECT_EQ(primary(R"({"3mf": 99})"_json, PrintFormat::ThreeMf), 3);
}

TEST(ThreeDGallery, OrdersByDayThenVersionAndKeepsFinalPhotosFirst)
{
    EXPECT_EQ(filenamePhotoDay("IMG_20240131_101500.jpg"), QDate(2024, 1, 31));
    EXPECT_FALSE(filenamePhotoDay("bild-2024-1-5.png"));
    // An impossible first date ends the search; the valid one after it is not used.
    EXPECT_FALSE(filenamePhotoDay("2023-02-30_2023-03-01.jpg"));

    const auto order = [](const QList<ThreeDPhoto>& photos, const QSet<Id>& finals = {}, bool oldestFirst = false) {
        return mapped(inGalleryOrder(photos, finals, oldestFirst), &ThreeDPhoto::id);
    };
    const QList<ThreeDPhoto> photos = {photo(1, "a.png", "v2"), photo(2, "b.png", "V10"), photo(3, "c.png", "v3b"),
        photo(4, "20240101.png", "v1.2"), photo(5, "e.png", "v1.2.0")};
    // Version numbers compare as numbers and without regard to case, so V10 is newer than v2. The
    // label v3b is no plain version and ranks below them all, which puts it first among the rest
    // when the oldest lead.
    EXPECT_EQ(order(photos), QList<Id>({2, 1, 4, 5, 3}));
    EXPECT_EQ(order(photos, {1}, true), QList<Id>({1, 3, 5, 4, 2}));
    // When both names carry a day, the day decides, even against a higher version.
    EXPECT_EQ(order({photo(1, "20240101.png", "v9"), photo(2, "20240102.png", "v1")}), QList<Id>({2, 1}));
}

TEST(ThreeDGallery, LosesNoPhotoWhenTheRulesContradictEachOther)
{
    QList<ThreeDPhoto> photos;
    // Every third photo has no day, and among the others a higher version has an earlier day. That
    // makes circles: photo 1 (day 27, v1) precedes 5 (day 23, v5) by day, 5 precedes 3 (undated,
    // v3) by version, and 3 precedes 1 by version. A standard sort given such a comparison has
    // undefined behaviour and may lose or repeat elements.
    for (Id id = 0; id < 300; ++id)
        photos.append(
            photo(id, id % 3 ? "202401" + paddedText(28 - id % 28) + ".png" : "x.png", 'v' + intText(id % 28)));
    EXPECT_TRUE(std::ranges::is_permutation(inGalleryOrder(photos, {}, false), photos));
}

TEST(ThreeDIndex, MergesTheJournalAndRefusesAMalformedTree)
{
    // The blank note gives way to the file count as the revision's detail, and a print booked at 0
    // grams still counts as booked, since only a missing total means unbooked.
    const ThreeDProject project(R"({"parts": [{"id": 1, "name": "Kam", "revisions": [
        {"id": 1, "label": "v1", "notes": " ", "created_at": "2024-05-01", "files": [{"id": 1}],
         "prints": [{"id": 1, "filament_total_grams": 0, "created_at": "2024-06-01"}]}]}]})"_json);
    const Json notes = R"([{"id": 1, "text": "Gammal", "occurred_on": "2022-01-01", "created_at": "2025-01-01"},
        {"id": 2, "text": "Ny", "created_at": "2024-12-01"}])"_json;
    const ThreeDIndex index(project, {}, records<ThreeDNote>(notes.items()));
    // The note "Gammal" was created last but occurred in 2022, and the day it occurred decides its
    // place.
    EXPECT_EQ(mapped(index.events, &ThreeDEvent::detail),
        QStringList(
            {"Ny", "Okänd skrivare · Material saknas · Slicer – g · Lagerbokfört", "1 bifogade filer", "Gammal"}));
    EXPECT_EQ(index.bookedPrints, 1);

    for (const Json& broken : {R"({"parts": 3})"_json, R"({"parts": [1]})"_json, R"({"parts": [{"id": "1"}]})"_json})
        EXPECT_THROW(ThreeDIndex(ThreeDProject(broken), {}, {}), Error);
}

TEST(FilamentBooking, AcceptsOnlyWhatCanBeBooked)
{
    struct Case {
        Json booked;
        Json filament;
        QString grams;
        QString reason;
        bool accepted;
    };
    // Without a booked total this is a first withdrawal, which needs more than 0 grams. With one
    // it is a correction, where the new total may be 0 but a reason of three characters, not
    // counting outer spaces, is required. Both need a filament and allow three decimals.
    const QList<Case> cases = {{{}, 3, "1,234", "", true}, {{}, 3, "1,2345", "", false}, {{}, 3, "0", "", false},
        {{}, 3, "NaN", "", false}, {{}, {}, "5", "", false}, {10, 3, "0", " fel ", true}, {10, 3, "7", " ab ", false},
        {10, 3, "-1", "fel", false}, {10, {}, "7", "fel", false}};
    for (const Case& each : cases) {
        FilamentBooking booking(ThreeDPrint(
            Json::object({{"id", 1}, {"filament_total_grams", each.booked}, {"consumable_id", each.filament}})));
        booking.grams = each.grams;
        booking.reason = each.reason;
        const bool refused = errorOf([&] { booking.checkedGrams(); }).message().startsWith("Välj filament");
        EXPECT_EQ(!refused, each.accepted) << each.grams << each.reason;
    }
}

TEST(FilamentBooking, ACorrectionIsVerifiedOnlyWhenJournalStockAndReceiptAgree)
{
    const auto verdict = [](double total, const Json& consumed, const Json& balance, const Json& remaining) {
        // Before the correction 10 g were consumed and 250 g remained, so a new total of 7 must
        // give 253 and one of 12.5 must give 247.5.
        return correctionVerdict(total, R"({"consumed_grams": 10, "stock_balance_grams": 250})"_json,
            Json::object({{"remaining_grams", remaining}}),
            Json::object({{"consumed_grams", consumed}, {"stock_balance_grams", balance}}));
    };
    EXPECT_EQ(verdict(12.5, 12.5, 247.5, 247.5),
        "Verifierat: ytterligare 2.5 g dragna från Förbrukning. Nytt saldo: 247.5 g.");
    EXPECT_TRUE(verdict(10, 10, 250, 250).startsWith("Ingen saldoändring"));
    // In turn: the consumption did not change, the balance did not change, the stock is 0.01 g
    // off, and either balance is missing.
    for (const QString& text : {verdict(7, 10, 253, 253), verdict(7, 7, 250, 250), verdict(7, 7, 253, 253.01),
             verdict(7, 7, {}, 253), verdict(7, 7, 253, {})})
        EXPECT_TRUE(text.startsWith("Korrigeringens saldo kan inte verifieras")) << text;
}

} // namespace dizur
