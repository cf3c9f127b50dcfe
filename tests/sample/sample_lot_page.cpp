/*
 * Handles the changes made from a lot's own page. Suggesting, correcting and dismissing an AI
 * value all end in changeAiValue, which compares revisions before it writes, so a client must send
 * the revision it last saw. Purchase links are rows in "references", and a fetched datasheet is
 * made up on the spot and stored in "datasheets". Deep identification gives one fixed answer
 * whatever the lot.
 */
#include "core/sha256.h"
#include "sample/sample_stock.h"

// What a lot's own page changes: its AI value, its purchase links and its datasheets; and the deep identification.
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

// Keeps one row per lot and refuses a change based on an old revision. Without a row the revision
// counts as 0, so the first change must expect 0, or leave it out, and is stored as revision 1.
// The next must expect 1 and gives 2; anything else is answered with 409 and nothing is written.
ServerAnswer changeAiValue(Workshop& workshop, const ServerRequest& request, Json members)
{
    SampleTable& values = workshop.table("ai_values");
    const Json stored = values.where("lot_id", request.id(0)).value(0);
    const qint64 revision = stored["revision"].orElse(0).asInt();
    if (request.json["expected_revision"].orElse(0) != revision)
        return ServerAnswer::error(409, "AI-värdet har ändrats.");
    members.set("lot_id", request.id(0)).set("revision", revision + 1);
    return stored.isNull() ? values.add(members) : values.update(stored["id"].asInt(), members);
}

/// Reads every marking as a resistor's digits and number of zeros.
ServerAnswer suggestAiValue(Workshop& workshop, const ServerRequest& request)
{
    // The last character says how many zeros follow the others: "472" gives "47" and two zeros,
    // 4700 Ω, while "100" gives 10 Ω. A last character that is not a digit adds no zeros. The
    // marking must have at least one character, as chopped(1) and last(1) require it.
    const QString marking = request.json["marking"].text();
    return changeAiValue(workshop, request,
        Json::object({{"status", "suggested"}, {"kind", "resistance"}, {"display_unit", "Ω"},
            {"display_number", marking.chopped(1) + QString(marking.last(1).toInt(), u'0')},
            {"raw_marking", marking}}));
}

ServerAnswer correctAiValue(Workshop& workshop, const ServerRequest& request)
{
    // Checked before the revision, so an unreadable number gives 422 even when the revision is old
    // too. The number is then stored as it was sent, not in its parsed form.
    if (!parseDecimal(request.json["number"].text()))
        return ServerAnswer::error(422, "Ange ett positivt tal.");
    return changeAiValue(workshop, request,
        Json::object({{"status", "corrected"}, {"kind", request.json["kind"]},
            {"display_number", request.json["number"]}, {"display_unit", request.json["unit"]}}));
}

ServerAnswer manageLink(Workshop& workshop, const ServerRequest& request)
{
    SampleTable& references = workshop.table("references");
    const Json& change = request.json;
    // Shared by adding and updating. The new revision is one more than the client sent, or 1 if it
    // sent none.
    Json members = Json::object({{"revision", change["revision"].orElse(0).asInt() + 1},
        {"source", Json::object({{"favorite", change["favorite"]}})}});
    // A change without a link, such as one that only marks a favourite, must not put null in place
    // of the stored reference.
    members.setUnlessNull("reference", change["link"]);
    if (change["action"] == "add") {
        references.add(members.merge(Json::object({{"kind", "purchase_link"}, {"section", request.arguments[1]},
            {"item_id", request.id(2)}, {"identity", change["identity"]}, {"identity_changed", false}})));
    } else if (change["action"] == "delete") {
        references.remove(change["id"].asInt());
    } else {
        // Any action other than "add" and "delete" ends up here as an update of the row named by
        // "id".
        references.update(change["id"].asInt(), members);
    }
    return ServerAnswer::ok();
}

ServerAnswer fetchDatasheet(Workshop& workshop, const ServerRequest& request)
{
    const Json source = lot(workshop, request.id(0))["datasheet_url"];
    // The content depends only on the link, so the same link gives the same hash. The link stands
    // in a PDF comment, and the text is padded with spaces to 200 bytes. With the 7 bytes of the
    // ending, a link of up to 189 bytes gives a file of 207; a longer one is not cut.
    const QByteArray pdf = ("%PDF-1.4\n% " + source.text().toUtf8()).leftJustified(200) + "\n%%EOF\n";
    const Json entry = Json::object(
        {{"lot_id", request.id(0)}, {"sha256", sha256(pdf)}, {"size_bytes", pdf.size()}, {"source_url", source}});
    return workshop.table("datasheets").addFile(entry, pdf);
}

// Mixes the cases a client has to show: a part number that is not verified, with the reason, a
// package that is, and a purchase link marked as verified although it is only a space.
const char* const deepAnswer = R"({
    "summary": "Märkningen och kapslingen stämmer med tillverkarens datablad.", "manufacturer": "Nordkomp",
    "part_number": "NK-0000", "part_number_verified": false, "part_number_reason": "Sista tecknet går inte att läsa.",
    "package": "DIP-8", "package_verified": true, "package_reason": "Åtta ben i två rader.",
    "datasheet_url": "https://example.com/datablad/nk.pdf", "datasheet_verified": true,
    "purchase_url": " ", "purchase_verified": true,
    "estimated_new_price": 8.5, "ai_cost_sek": 0.42, "confidence": 0.834, "web_search_used": true})";

void addRoutes(Workshop& workshop)
{
    workshop.route("POST /api/inventory/*/ai-value/suggest", suggestAiValue);
    workshop.route("PUT /api/inventory/*/ai-value", correctAiValue);
    // Dismissing is stored as a new revision with its own status, not as a removal, so it too
    // needs the expected revision.
    workshop.on("POST /api/inventory/*/ai-value/dismiss",
        [&](auto& request) { return changeAiValue(workshop, request, Json::object({{"status", "dismissed"}})); });
    workshop.route("POST /api/workshops/*/library/*/*/manage-link", manageLink);
    workshop.route("POST /api/inventory/*/datasheets/fetch", fetchDatasheet);
    workshop.on("POST /api/workshop/inventory/*/deep-identify", Json::parse(deepAnswer));
}

const SampleFeature feature(addRoutes);

} // namespace
} // namespace dizur::sample
