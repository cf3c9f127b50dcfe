/*
 * Runs the identity review, correction and history validators against replies that are right, then
 * against the same replies with one value changed. Builder functions give the valid JSON, and
 * `expectRefusals` first proves that a reply is accepted, then changes it at one path at a time
 * and compares the exact error message. The builders share lot 5, so a row, its status, a preview
 * and a result fit together across the tests. The last test builds an `AuditOverview` from rows
 * and statuses and checks its lists, counts and tallies by place.
 */
#include "core/lists.h"
#include "models/review/audit_overview.h"
#include "models/review/inventory_identity_correction.h"
#include "models/review/inventory_identity_history.h"
#include "models/review/inventory_identity_review.h"
#include "models/stock/identity_fields.h"
#include "support/testing.h"

namespace dizur {

namespace {

using Review = InventoryIdentityReview;
using Correction = InventoryIdentityCorrection;
using History = InventoryIdentityHistory;

// The letter matters: upper-casing it gives a different text, which the preview test relies on to
// show that "AAA…" is refused where "aaa…" is accepted. A digest of digits alone would not change.
const QString digest(64, u'a');
const QString otherDigest(64, u'b');
const QString epoch = "1-" + QString(32, u'0');

/// A value to put at a path such as "inventory/quantity" or "entries/0/mode".
struct Tampering {
    // Steps are separated by "/", and a step into an array is its index. An empty path means the
    // whole document.
    QString path;
    Json value;
};

// Returns a copy of `json` with one value replaced, by recursion along the path. For
// "rows/0/quantity" it goes into "rows", then into item 0, then sets "quantity", and each level is
// rebuilt around the changed child, so all siblings stay as they were. The caller's document is
// untouched, which lets one valid reply serve many cases.
Json tampered(const Json& json, const Tampering& change)
{
    // The path is used up, so this is the place to change. It also makes {"", 5} replace the
    // entire reply with the number 5.
    if (change.path.isEmpty())
        return change.value;
    const QString step = change.path.section(u'/', 0, 0);
    const Tampering rest{change.path.section(u'/', 1), change.value};
    // For anything but an array the step is a key. `with` also adds a key that was absent, which
    // is how cases such as "metadata/extra" or "mode" bring in a field that the valid reply lacks.
    if (!json.isArray())
        return json.with(step, tampered(json[step], rest));
    JsonList items = json.items();
    // The index has to exist already: items can be replaced here but not appended.
    items[step.toInt()] = tampered(items[step.toInt()], rest);
    return items;
}

/// `check` accepts the reply, and refuses it with `message` after each of the changes.
void expectRefusals(const Json& reply, const std::function<void(const Json&)>& check, const QString& message,
    std::initializer_list<Tampering> changes)
{
    // The valid reply must pass first. Without this, a check that refused everything with the same
    // message would satisfy all the cases below.
    EXPECT_EQ(errorOf([&] { check(reply); }).message(), "(no error)");
    // Each change starts from the valid `reply`, so changes do not add up and a refusal can be put
    // down to one path. The path is printed on failure because the message is the same for all
    // cases in the list.
    for (const Tampering& change : changes)
        EXPECT_EQ(errorOf([&] { check(tampered(reply, change)); }).message(), message) << change.path;
}

// Every metadata key is present, with null for those without a value. A test can therefore set one
// key and know that the rest were explicitly empty rather than missing.
Json metadataNamed(const QString& name)
{
    Json values;
    for (const QString& key : metadataKeys())
        values.set(key, nullptr);
    return values.with("name", name);
}

// Lot 5 as the only lot of component 9. The three component fields have to agree with the lot: one
// lot, a total of 3 equal to its own quantity, and a list holding just its id. Tests break one of
// them to make the inventory contradict itself.
Json soleLot(const QString& name)
{
    return metadataNamed(name).merge(R"({"id":5,"component_id":9,"quantity":3,"location":"Låda",
        "component_lot_count":1,"component_total_quantity":3,"component_lot_ids":[5]})"_json);
}

// The audited state of lot 5, when it still belonged to component 2. The images are deliberately
// listed as [8,4], while the status and the previews have [4,8], so the accepted cases also show
// that the row's order does not matter.
Json reviewRow()
{
    return R"({"lot_id":5,"original_component_id":2,"quantity":3,"location":"Låda","image_ids":[8,4],
        "transaction_count_at_audit":1,"write_allowed":false,"review_state":"unconfirmed","observed_fields":{},
        "original_registered_fields":{},"evidence_status":"photo"})"_json.with("row_sha256_at_audit", digest)
        .with("component_sha256_at_audit", digest);
}

// The state after a correction was undone: the lot now sits on component 9, not the audited 2. Its
// digests differ from those in `reviewRow`, so a test can tell which of the two a value was taken
// from.
Json undoneStatus()
{
    return R"({"lot_id":5,"status":"undone","image_ids":[4,8],"transaction_count":1,"audit_id":6})"_json
        .with("inventory", soleLot("R"))
        .with("lot_sha256", otherDigest)
        .with("component_sha256", otherDigest);
}

// There is no "mode" here, and the validators treat the preview as a split: lots 5 and 6 share
// component 2, and lot 5 is to be separated from it.
Json splitPreview()
{
    return R"({"lot_id":5,"component_id":2,"quantity":3,"image_count":2,"image_ids":[4,8],"transaction_count":1,
        "location":"Låda","requires_explicit_metadata":true,"requires_queue_review":true,"eligible":true,"blockers":[],
        "shared_lot_ids":[5,6]})"_json.with("revision", digest)
        .with("lot_sha256", digest)
        .with("component_sha256", digest)
        .with("server_epoch", epoch)
        .with("metadata", metadataNamed("Fel"));
}

Json historyReply()
{
    // The base entry is a correction within component 9, with source and new component equal. The
    // entries below vary it and so share its before and after values.
    const Json entry = R"({"mode":"single","source_component_id":9,"new_component_id":9,"reason":"Fel märkning",
        "created_at":"2025-03-09"})"_json.with("before_metadata", metadataNamed("Före"))
                           .with("after_metadata", metadataNamed("Efter"));
    // The entries run from newest to oldest: 9 corrects component 9, 7 undoes 3, and 3 split the
    // lot from component 2 to 9. The chain holds because entry 3 ends at the component where the
    // later ones start, and the current values equal the "after" values of entry 9.
    return R"({"lot_id":5,"component_id":9,"write_allowed":false,"image_ids":[4,8]})"_json
        .with("current_metadata", metadataNamed("Efter"))
        .with("entries",
            Json::array(
                {entry.with("audit_id", 9), entry.with("audit_id", 7).with("mode", "undo").with("undone_audit_id", 3),
                    entry.with("audit_id", 3).with("mode", "split").with("source_component_id", 2)}));
}

// Undoes entry 9 of `historyReply`: the current values are that entry's "after" and the restored
// ones its "before". Only "pinout_verified" is set apart, to false, so an undo does not bring back
// a verified pinout.
Json undoPreview()
{
    return R"({"lot_id":5,"component_id":9,"audit_id":9,"retains_individual_identity":true,"eligible":true,
        "blockers":[],"quantity":3,"location":"Låda","image_ids":[4,8]})"_json.with("revision", digest)
        .with("server_epoch", epoch)
        .with("current_metadata", metadataNamed("Efter"))
        .with("restore_metadata", metadataNamed("Före").with("pinout_verified", false));
}

const QString unverifiedHistory = "Historik eller förhandsgranskning kunde inte verifieras. Läs om lagerposten.";

} // namespace

TEST(IdentityReview, RefusesAFileThatIsNotAReadOnlyAuditOfThisUser)
{
    const Json file = R"({"format":"dizur-individual-identity-review-readonly/1","write_allowed":false,
        "not_import_data":true,"source":{"owner_id":7}})"_json.with("rows", Json::array({reviewRow()}));
    // The file goes through its encoded text, since `parse` reads text and not a `Json`. The
    // second argument is the user that "source/owner_id" must match.
    const auto parse = [](const Json& json) { Review::parse(json.encode(), 7); };
    Json withoutLocation = reviewRow();
    withoutLocation.remove("location");

    expectRefusals(file, parse, "Fel granskningsformat eller användare.",
        {{"", 5}, {"source/owner_id", 8}, {"write_allowed", true}, {"format", "annat"}});
    // Both ends of the range: no rows, and 201. The 201 rows are copies of one another, yet the
    // message is about the number, so the count is checked before duplicates are looked for.
    expectRefusals(
        file, parse, "Ogiltigt antal granskningsposter.", {{"rows", JsonList()}, {"rows", JsonList(201, reviewRow())}});
    // Two equal rows repeat lot 5, and "image_ids/1" set to 8 gives [8,8]. The quantity 3.0 is
    // refused although it equals 3, because the number has to be an integer. A missing "location"
    // and an additional "confirmed_fields" are both refused, so neither a lacking key nor that
    // additional one is passed over.
    expectRefusals(file, parse, "Ogiltig eller dubblerad granskningspost.",
        {{"rows", JsonList(2, reviewRow())}, {"rows/0", withoutLocation}, {"rows/0/quantity", 3.0},
            {"rows/0/location", QString(4001, u'x')}, {"rows/0/image_ids/1", 8},
            {"rows/0/confirmed_fields", Json::object()}});
    // The note alone is 2 × 1024 × 1024 = 2,097,152 characters, so with the rest of the file the
    // text is above 2 MiB.
    expectRefusals(file, parse, "För stort granskningsunderlag.", {{"note", QString(2'097'152, u'x')}});
}

TEST(IdentityReview, NeedsOneCompleteStatusForEachLot)
{
    // Lot 6 gets by with an id and the status "changed", while the undone lot 5 has to carry its
    // audit, inventory and digests. What a row must contain depends on its status.
    const Json reply = R"({"owner_id":7,"write_allowed":false})"_json.with(
        "rows", Json::array({undoneStatus(), R"({"lot_id":6,"status":"changed"})"_json}));
    // The result is looked up by lot id, and the entry for lot 5 must be the row as it was sent.
    // When `validateStatus` throws, the comparison is not reached, so the refused cases do not
    // fail on it.
    const auto validate = [](const Json& json) {
        EXPECT_EQ(Review::validateStatus(json, 7, {reviewRow(), reviewRow().with("lot_id", 6)})[5], undoneStatus());
    };
    expectRefusals(reply, validate, "Serverns granskningsstatus kunde inte verifieras.", {{"owner_id", 8}});
    // A second row for lot 5, a lot that was not asked about, and an unknown status.
    expectRefusals(reply, validate, "Serverns granskningsstatus avviker.",
        {{"rows/1/lot_id", 5}, {"rows/1/lot_id", 99}, {"rows/1/status", "done"}});
    // The same bare row that was enough for "changed" is incomplete as "pending". A count of 2
    // contradicts the single id in "component_lot_ids".
    expectRefusals(reply, validate, "Ofullständig granskningsstatus.",
        {{"rows/1/status", "pending"}, {"rows/0/audit_id", 0}, {"rows/0/inventory/component_lot_count", 2}});
    expectRefusals(reply, validate, "Granskningsposter saknas.", {{"rows", Json::array({undoneStatus()})}});
}

TEST(IdentityReview, BindsACorrectionToTheAuditedOrUndoneState)
{
    // The anchor of an undone lot has the keys of an ordinary one, but takes its component (9, not
    // 2) and its digests from the status, since the audited ones no longer describe the lot.
    const Json anchor = Review::correctionAnchor(reviewRow(), undoneStatus());
    EXPECT_EQ(anchor.keys(), Review::anchor(reviewRow()).keys());
    EXPECT_EQ(anchor["original_component_id"], 9);
    EXPECT_EQ(anchor["row_sha256_at_audit"], otherDigest);

    const auto derive = [](const Json& status) { Review::correctionAnchor(reviewRow(), status); };
    expectRefusals(undoneStatus(), derive, "Posten behöver ny granskning.", {{"status", "changed"}, {"lot_id", 6}});
    // Component and digests may differ from the audit after an undo, but quantity, images and
    // transaction count must still be those of the audited row. Here 4 stands against 3, images
    // [5,8] against [4,8], and 2 transactions against 1.
    expectRefusals(undoneStatus(), derive, "Den ångrade revisionen kunde inte verifieras.",
        {{"inventory/quantity", 4}, {"image_ids/0", 5}, {"transaction_count", 2}});
    // Only the last argument is changed. It is the status read again, compared with the one read
    // before.
    expectRefusals(undoneStatus(), [](const Json& now) { Review::checkSameStatus(reviewRow(), undoneStatus(), now); },
        "Posten har ändrats. Ny granskning krävs.", {{"audit_id", 7}, {"status", "pending"}, {"lot_sha256", digest}});
    // The preview must list its images in ascending order: [4,8] matches the row's [8,4], but
    // [8,4] in the preview is refused.
    expectRefusals(splitPreview(),
        [](const Json& preview) { Review::checkPreview(Review::anchor(reviewRow()), preview); },
        "Underlaget avviker från aktuell lagerpost. Ny granskning krävs.",
        {{"image_ids", Json::array({8, 4})}, {"lot_sha256", otherDigest}, {"location", nullptr}, {"image_count", 1}});
}

TEST(IdentityCorrection, RefusesATamperedPreview)
{
    const auto validate = [](const Json& preview) { Correction::validatePreview(preview, 5, 2); };
    // The preview is tied to lot 5 and component 2 by the arguments above. Digests must be lower
    // case, and the epoch may not begin with an additional zero, as in "01-…".
    expectRefusals(splitPreview(), validate, "Felaktig eller inaktuell förhandsgranskning. Läs om lagerposten.",
        {{"component_id", 3}, {"revision", digest.toUpper()}, {"server_epoch", "0" + epoch}, {"quantity", -1}});
    expectRefusals(splitPreview(), validate, "Okänt korrigeringsläge.", {{"mode", "undo"}});
    // Each case breaks a rule between fields. A "single" correction does not fit two sharing lots,
    // "eligible" false needs a blocker, and a split needs another lot than [5]. The list must also
    // contain lot 5 itself, which [7,6] does not, and no id twice, as in [5,5].
    expectRefusals(splitPreview(), validate, "Ofullständig förhandsgranskning. Ingen korrigering tillåts.",
        {{"mode", "single"}, {"eligible", false}, {"shared_lot_ids", Json::array({5})}, {"shared_lot_ids/0", 7},
            {"shared_lot_ids/1", 5}, {"metadata/extra", 1}});
    // A preview that is not eligible is still valid when it says why. The call stands outside
    // `expectRefusals`, so an exception here fails the test directly.
    validate(splitPreview().merge(R"({"eligible":false,"blockers":["not_shared"],"shared_lot_ids":[5]})"_json));
}

TEST(IdentityCorrection, AcceptsOnlyTheResultThatWasAskedFor)
{
    const Json result = R"({"audit_id":1,"source_component_id":2,"backup_name":"DIZUR_IDENTITY_SPLIT_1"})"_json.with(
        "inventory", soleLot("Rätt"));
    const auto validate = [](const Json& json) {
        Correction::validateResult(json, splitPreview(), metadataNamed("Rätt"));
    };
    // A split must give the lot a new component, so one that is still 2, the source, is refused.
    // The backup name has to fit the mode, and the quantity must be the 3 of the preview.
    expectRefusals(result, validate, "Serverns svar kunde inte verifieras.",
        {{"mode", "single"}, {"backup_name", "DIZUR_IDENTITY_CORRECTION_1"}, {"inventory/component_id", 2},
            {"inventory/quantity", 2}, {"inventory/component_lot_ids", Json::array({5, 5})}});
    // The inventory is consistent here, but its fields are not those requested: the old name came
    // back, or a link that was requested as null has a value.
    expectRefusals(result, validate, "Serverns korrigerade fält avviker från begäran.",
        {{"inventory/name", "Fel"}, {"inventory/datasheet_url", "https://example.org"}});

    // A single correction turns the component rule round: the lot must stay on component 2, and 9,
    // which the split required, is refused.
    const Json single = result.with("mode", "single").with("backup_name", "DIZUR_IDENTITY_CORRECTION_1");
    const auto validateSingle = [](const Json& json) {
        Correction::validateResult(json, splitPreview().with("mode", "single"), metadataNamed("Rätt"));
    };
    expectRefusals(tampered(single, {"inventory/component_id", 2}), validateSingle,
        "Serverns svar kunde inte verifieras.", {{"inventory/component_id", 9}});
}

TEST(IdentityCorrection, BuildsTheMetadataFromAFullyReviewedForm)
{
    // Starts from a form where every field is blank except the name, then lets the typed values
    // replace those of the same key. A key that is no field, such as "extra", is added instead.
    const auto metadataWith = [](const Correction::Form& typed) {
        Correction::Form form;
        for (const IdentityField& field : identityFields())
            form[field.key] = field.key == "name" ? " R " : " ";
        form.insert(typed);
        return Correction::metadata(form);
    };
    // A decimal comma is read, so "-4,7" becomes -4.7. Fields holding only a blank become null,
    // and " R " loses its blanks.
    const Json values = metadataWith({{"value_number", "-4,7"}, {"value_unit", "V"}, {"pin_count", "8"}});
    EXPECT_EQ(values, metadataNamed("R").merge(R"({"value_number":-4.7,"value_unit":"V","pin_count":8})"_json));
    EXPECT_EQ(values.keys().first(4), linkKeys() + QStringList{"name"});

    // Each row is one field, its text and the expected message. The sign is judged per field: "-5"
    // is refused as a voltage rating while -4.7 was accepted as a value. "8.0" is no whole number,
    // "1e999" is beyond what a double holds, and a unit without a number is only half a value.
    const std::array<QString, 3> refusals[] = {
        {"extra", "", "Alla fält måste granskas."},
        {"voltage_rating_v", "-5", "Ogiltigt tal: Märkspänning (V)."},
        {"pin_count", "8.0", "Ogiltigt tal: Antal ben."},
        {"pitch_mm", "1e999", "Ogiltigt tal: Delning (mm)."},
        {"name", "", "Namn krävs."},
        {"value_unit", "Ω", "Värde och enhet måste anges tillsammans."},
    };
    for (const auto& [key, text, message] : refusals)
        EXPECT_EQ(errorOf([&] { metadataWith({{key, text}}); }).message(), message);
}

TEST(IdentityHistory, RefusesAHistoryThatDoesNotAddUp)
{
    // The current values must equal those after the newest entry. Audit ids must fall, so 7
    // followed by 7 is refused. A split may not stay on component 9, and only an undo may name an
    // undone audit. That audit must be an older one in the list: for entry 7, neither 9 nor the
    // absent 2 will do. Entry 3 ending at component 8 breaks the chain, as the next one starts at
    // 9.
    expectRefusals(historyReply(), [](const Json& reply) { History::history(reply, 5, 9); }, unverifiedHistory,
        {{"component_id", 2}, {"current_metadata/pin_count", 8.0}, {"current_metadata/pinout_verified", false},
            {"entries/0/audit_id", 7}, {"entries/0/mode", "split"}, {"entries/0/undone_audit_id", 3},
            {"entries/0/created_at", "igår"}, {"entries/1/undone_audit_id", 9}, {"entries/1/undone_audit_id", 2},
            {"entries/2/new_component_id", 8}});
}

TEST(IdentityHistory, UndoesOnlyTheNewestCorrectionToItsOldValues)
{
    const auto check = [](const Json& preview) { History::preview(preview, historyReply()); };
    // Audit 3 is in the history but is not the newest. The other cases change what the undo would
    // start from or restore.
    expectRefusals(undoPreview(), check, unverifiedHistory,
        {{"audit_id", 3}, {"image_ids", Json::array({8, 4})}, {"current_metadata/name", "Annat"},
            {"restore_metadata/name", "Annat"}, {"restore_metadata/pinout_verified", true},
            {"restore_metadata/purchase_url", "https://example.org"}});
    // A blocked undo must leave "restore_metadata" null. Giving the otherwise valid values back is
    // refused, so a reply cannot be blocked and offer something to restore at once.
    const Json blocked = undoPreview().merge(R"({"eligible":false,"blockers":["used"],"restore_metadata":null})"_json);
    expectRefusals(blocked, check, unverifiedHistory, {{"restore_metadata", undoPreview()["restore_metadata"]}});

    // The undo is an audit of its own, 10, after the 9 it undoes, so 9 in both places is refused.
    // The lot must be alone on component 9 and have its old name back.
    const Json result = R"({"audit_id":10,"undone_audit_id":9,"retains_individual_identity":true,
        "backup_name":"DIZUR_IDENTITY_UNDO_1"})"_json.with("inventory", soleLot("Före"));
    expectRefusals(result, [](const Json& reply) { History::result(reply, undoPreview()); }, unverifiedHistory,
        {{"audit_id", 9}, {"inventory/name", "Efter"}, {"inventory/component_id", 2},
            {"inventory/component_lot_ids", Json::array({5, 6})}});
}

} // namespace dizur

namespace dizur {

TEST(IdentityReview, ListsAndCountsTheRowsByTheirStatusAndPlaceInFileOrder)
{
    // Lot 4 has no place, lot 5 no verified status; the file's order is not that of the ids.
    const QList<std::tuple<Id, const char*, const char*>> file{{3, "Låda 1", "reviewed_current"},
        {1, "Låda 1", "pending"}, {4, nullptr, "undone"}, {2, "Låda 2", "pending"}, {5, "Låda 2", nullptr}};
    QList<AuditRow> rows;
    QHash<Id, Json> statuses;
    // A null place is stored as JSON null, and a null status leaves the lot out of `statuses`
    // altogether, which is different from having a status that needs work.
    for (const auto& [lot, location, status] : file) {
        rows.append(AuditRow(Json::object({{"lot_id", lot}, {"location", location ? Json(location) : Json()}})));
        if (status)
            statuses.insert(lot, Json::object({{"lot_id", lot}, {"status", status}}));
    }
    const AuditOverview overview(rows, statuses);

    // "attention" is everything except "reviewed_current", so it includes lot 5, which has no
    // status and turns up under no single status. "Utan plats" selects the rows with a null place.
    const QList<std::tuple<QString, std::optional<QString>, QList<Id>>> cases{
        {u"all"_s, std::nullopt, {3, 1, 4, 2, 5}},
        {u"attention"_s, std::nullopt, {1, 4, 2, 5}},
        {u"pending"_s, std::nullopt, {1, 2}},
        {u"undone"_s, std::nullopt, {4}},
        {u"reviewed_current"_s, std::nullopt, {3}},
        {u"all"_s, u"Låda 1"_s, {3, 1}},
        {u"attention"_s, u"Låda 2"_s, {2, 5}},
        {u"pending"_s, u"Utan plats"_s, {}},
        {u"all"_s, u"Utan plats"_s, {4}},
    };
    for (const auto& [status, location, lots] : cases) {
        const QList<Id> listed = mapped(
            overview.listed(status, location), [](const AuditOverview::Entry& entry) { return entry.first.lotId(); });
        EXPECT_EQ(listed, lots) << status.toStdString() << " " << location.value_or(u"alla"_s).toStdString();
    }
    EXPECT_EQ(overview.count(u"pending"_s), 2);
    EXPECT_EQ(overview.count(u"reviewed_current"_s), 1);
    EXPECT_EQ(overview.count(u"undone"_s), 1);
    // Only "reviewed_current" counts as corrected: Låda 1 has lots 3 and 1, of which one is,
    // giving 1 of 2. Lot 5 counts in the total of Låda 2 despite its missing status. The places do
    // not follow the file, where the lot without a place comes before Låda 2; here it is last.
    const auto tallies = mapped(overview.locations(),
        [](const auto& entry) { return std::tuple(entry.first, entry.second.corrected, entry.second.all); });
    const QList<std::tuple<QString, qsizetype, qsizetype>> expected{
        {u"Låda 1"_s, 1, 2}, {u"Låda 2"_s, 0, 2}, {u"Utan plats"_s, 0, 1}};
    EXPECT_EQ(tallies, expected);
}

} // namespace dizur
