/*
 * Checks the readers of import files and the review of a batch directly, with no screen or server.
 * Two tests are tables of inputs, most of them a sound document with one thing changed, each
 * paired with the message of the first fault found or with `passes`. The others follow a parsed
 * batch further: how it is split into documents, when an item still names a lot, and which lots
 * have their datasheets queued after an import.
 */
#include "core/lists.h"
#include "import_files.h"
#include "models/archive/batch_review.h"
#include "models/archive/inventory_import_bundle.h"

namespace dizur {
namespace {

using namespace imports;

using Cases = std::vector<std::pair<Json, QString>>;
// What errorOf() reports as its message when nothing was thrown, so that accepted inputs can stand
// in the same table beside the refused ones next to them.
const QString passes = "(no error)";

TEST(PackageReader, NamesTheFirstFault)
{
    // Lot 57 with component 10057, named "Del 57"; the changed items below start from these
    // values.
    const Json one = linkItems(57, 1).first();
    const Json batch = document(batchFormat, {one});
    // Tools are numbered apart from lots: a tool with item_id 57 beside lot 57 is no conflict, and
    // tool 12 counts as number 501 beside lots 1 to 500.
    const Json tool = R"({"section": "tools", "item_id": 12, "source_name": "Tång"})"_json;
    const auto corrections = [](const Json& item) { return document(correctionFormat, {item}); };
    const auto library = [](const Json& item) { return document(libraryFormat, {item}); };
    // Changes the source of the package and of its part alike. If they differed, the fault could
    // be that the part comes from another export.
    const auto withSource = [&](const char* key, const Json& value) {
        const Json changed = source().with(key, value);
        return package({batch.with("source", changed)}).with("source", changed);
    };
    // Each part holds a different lot, so that 16 or 17 parts are judged by their number and not
    // as duplicates.
    const auto parts = [](int count) {
        return package(mapped(linkItems(1, count), [](const Json& item) { return document(batchFormat, {item}); }));
    };
    // The baseline still names datasheet_url while the proposal names `name`. The package reader
    // accepts that; CombinedBatch refuses such a mismatch.
    const Json rename = one.with("proposed", R"({"name": "Ny"})"_json);
    // Limits are tried on both sides: 16 and 17 parts, 120 and 121 characters, 100 and 101
    // corrections. Lot 57 in a second part adds nothing to 500 unique lots, as it is one of them.
    // An id written 57.0 is refused, and so is a checksum in capitals. In the last case the lot
    // ids differ, 57 and 58, but both items carry component 10057, so the renaming still overlaps.
    const Cases cases = {
        {parts(16), passes},
        {parts(17), "Paketet kräver 1–16 deldokument."},
        {parts(0), "Paketet kräver 1–16 deldokument."},
        {Json::array({1, 2, 3}), "Fel paketformat eller storlek."},
        {parts(1).with("note", 1), "Fel paketformat eller storlek."},
        {package({document(batchFormat, {one.with("evidence", QString(4 << 20, u'x'))})}),
            "Fel paketformat eller storlek."},
        {withSource("export_id", QString(120, u'x')), passes},
        {withSource("export_id", QString(121, u'x')), "Fel exportidentitet."},
        {withSource("export_id", "  "), "Fel exportidentitet."},
        {withSource("owner_id", "7"), "Fel exportidentitet."},
        {withSource("owner_id", 8), "Fel exportidentitet."},
        {withSource("lager_json_sha256", QString(64, u'A')), "Fel exportidentitet."},
        {package({batch.with("note", 1)}), "Fel deldokument."},
        {package({document("dizur-lager-paket/1", {one})}), "Okänt delformat."},
        {package({batch.with("source", source().with("export_id", "x"))}), "Deldokument har annan export."},
        {package({document(correctionFormat, linkItems(1, 100))}), passes},
        {package({document(correctionFormat, linkItems(1, 101))}), "Fel antal i deldokument."},
        {package({document(batchFormat, {Json(5)})}), "Ogiltig lagerpost."},
        {package({library(tool.with("component_id", 3))}), "Ogiltig identitet."},
        {package({library(tool.with("section", "boxes"))}), "Ogiltig identitet."},
        {package({corrections(one.with("source_name", " "))}), "Ogiltig identitet."},
        {package({corrections(one.with("lot_id", 57.0))}), "Ogiltig identitet."},
        {package({library(tool), library(tool)}), "Dubblerad post i samma deltyp."},
        {package({batch, corrections(one), library(tool.with("item_id", 57))}), passes},
        {package({batch, corrections(one.with("source_name", "Del 57 "))}), "Motstridiga identiteter."},
        {package({corrections(one.with("proposed", nullptr))}), "Korrigering saknar förslag."},
        {package({document(batchFormat, linkItems(1, 500)), corrections(one)}), passes},
        {package({document(batchFormat, linkItems(1, 500)), library(tool)}), "Max 500 unika lagerposter."},
        {package({corrections(rename)}), passes},
        {package({batch, corrections(rename.with("lot_id", 58))}),
            "Namn-/artikeländring överlappar annan del. Korrigera först och exportera på nytt."},
    };
    // The 7 is the account that the file must belong to. The input is cut to 600 characters in a
    // failure message because one of them is over 4 MiB.
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(errorOf([&] { InventoryImportBundle::parse(input, 7); }).message(), expected)
            << input.encode().left(600);
}

TEST(CombinedBatch, NamesTheFirstFault)
{
    const Json one = linkItems(57, 1).first();
    const auto batch = [](const Json& item) { return document(batchFormat, {item}); };
    // The key has to be removed and not set to null: a key that is present with null is judged by
    // its value, as the `ai_value` case shows.
    Json withoutEvidence = one;
    withoutEvidence.remove("evidence");
    const QString wrongFile = "Fel samlat importformat, konto eller antal poster (1–500).";
    const QString wrongField = "Fel metadatafält eller baslinje i lagerpost 57.";
    // An empty AI value counts as none, so with no metadata the lot has nothing to offer, whereas
    // an empty proposal beside a real AI value passes. Renaming is not allowed in a batch, and the
    // baseline must name the same fields as the proposal.
    const Cases cases = {
        {batch(one).with("source", source().with("owner_id", 8)), wrongFile},
        {document(batchFormat, linkItems(1, 501)), wrongFile},
        {batch("text"), wrongFile},
        {document(batchFormat, {one, one}), "Dubblett eller ogiltig lagerpostidentitet."},
        {batch(one.with("component_id", 0)), "Dubblett eller ogiltig lagerpostidentitet."},
        {batch(one.with("notes", "")),
            "Okända kompletteringsfält i lagerpost 57. Kontrollera att rätt samlat importformat används."},
        {batch(one.with("ai_value", nullptr)), "Ogiltigt AI-värde i lagerpost 57."},
        {batch(withoutEvidence), "Metadata måste ha baslinje, förslag och bevis i lagerpost 57."},
        {batch(item(plainLot(57), {}, Json::object())), "Lagerpost 57 saknar både AI-värde och metadata."},
        {batch(item(plainLot(57), Json::object(), aiValue())), passes},
        {batch(item(plainLot(57), R"({"name": "Ny"})"_json)), wrongField},
        {batch(one.with("baseline", R"({"package": null})"_json)), wrongField},
        {batch(one.with("evidence", "källa")), wrongField},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(errorOf([&] { CombinedBatch::parse(input, 7); }).message(), expected) << input.encode().left(600);
}

TEST(CombinedBatch, IsSplitForTheServerWithItsValuesUntouched)
{
    JsonList items = linkItems(1, 250);
    // Written with its keys in another order, without a part number and with 5.0 as the number, to
    // show below what is rebuilt and what is left alone.
    items.append(
        R"({"ai_value": {"unit": "V", "number": 5.0}, "source_name": "Z", "component_id": 2, "lot_id": 900})"_json);
    const CombinedBatch batch = CombinedBatch::parse(document(batchFormat, items), 7);

    EXPECT_EQ(mapped(batch.metadataDocuments, [](const Json& part) { return part["items"].size(); }),
        (QList<qsizetype>{100, 100, 50}));
    // The third part holds items 200 to 249, which are lots 201 to 250; the AI item at index 250
    // stays out of it.
    EXPECT_EQ(batch.metadataDocuments[2], document("dizur-lager-metadata-batch/1", items.mid(200, 50)));
    // The identity is put in a fixed order with null for the missing part number, while the AI
    // value keeps its own order and its 5.0.
    EXPECT_EQ(batch.aiDocument.value()["items"].encode(),
        R"([{"lot_id":900,"component_id":2,"source_name":"Z","source_part_number":null,"ai_value":{"unit":"V","number":5.0}}])");
}

// Name, part number and component must all agree, and a single trailing space is a difference. A
// missing lot never matches.
TEST(BatchItem, NamesALotOnlyWhileItsIdentityIsUnchanged)
{
    const Json lot = plainLot(1).with("part_number", "A1");
    const BatchItem proposal(item(lot, {}, aiValue()));
    EXPECT_TRUE(proposal.namesLot(lot));
    for (const Json& other :
        {lot.with("name", "Del 1 "), lot.with("part_number", "A1 "), lot.with("component_id", 5), Json()})
        EXPECT_FALSE(proposal.namesLot(other)) << other.encode();
    // A part number of nothing but spaces equals a missing one.
    EXPECT_TRUE(BatchItem(item(plainLot(1), {}, aiValue())).namesLot(lot.with("part_number", "  ")));
}

TEST(BatchReview, QueuesOnlyTheHttpsLinksThatTheLotsNowHold)
{
    struct Lot {
        Json before, proposed, after;
        const char* status;
    };
    // Ids follow the position, from 1 to 8. Lot 1 is queued although the proposed link has a
    // leading space, so the links are compared without it. Lots 2 and 3 lack a lower-case https,
    // lot 4 ended up with another link than the proposed one, and lot 7 is blocked. Lot 5 has no
    // new link but is queued for the one it holds.
    const std::vector<Lot> lots = {
        {{}, " https://a/1", "https://a/1", "candidate"},
        {{}, "http://a/2", "http://a/2", "candidate"},
        {{}, "HTTPS://a/3", "HTTPS://a/3", "candidate"},
        {{}, "https://a/4", "https://b/4", "candidate"},
        {"https://a/5", {}, "https://a/5", "candidate"},
        {"https://a/6", "https://a/6", "https://a/6", "already"},
        {"https://a/7", "https://a/7", "https://a/7", "blocked"},
        {" https://a/8", " https://a/8", " https://a/8", "already"},
    };
    JsonList items;
    BatchPreviews previews;
    LiveLots before, after;
    for (Id id = 1; const Lot& lot : lots) {
        // The baseline is taken from a lot without a link, so the earlier link reaches the review
        // through `before` alone.
        items.append(item(plainLot(id), Json::object({{"datasheet_url", lot.proposed}})));
        previews.metadata[id] = ProposalPreview(Json::object({{"status", lot.status}}));
        before[id] = StockLot(plainLot(id).with("datasheet_url", lot.before));
        after[id] = StockLot(plainLot(id).with("datasheet_url", lot.after));
        ++id;
    }
    // Built on the lots as they were before the import; the state afterwards is handed to
    // datasheetLots(), which decides by the links held then.
    const BatchReview review(CombinedBatch::parse(document(batchFormat, items), 7), previews, before);

    const auto queued = review.datasheetLots(review.safe(), after);
    EXPECT_EQ(mapped(queued.confirmed, &StockLot::id), (QList<Id>{1, 5, 6, 8}));
    EXPECT_EQ(queued.skipped, 1);
    // Lot 8 differs from lot 6 by the leading space in its stored link: it is queued above but not
    // listed here.
    EXPECT_EQ(mapped(review.alreadyPdfLots(), &StockLot::id), QList<Id>{6});
}

} // namespace
} // namespace dizur
