/*
 * Pins down, row by row, which HTTP request a client call for stock, AI value review, the library,
 * offline work or the registers must send, and which error text it must end in when the answer is
 * status 500. A row holds the call, the method with path and query, and the error text, then
 * optionally the body, a duration and flags. These columns are positional, so a row that needs a
 * late one must also fill in those before it. The tests share the fixture's record and file, which
 * appear in the expected bodies as {"k":5.0} and a.png. Googletest builds a new fixture object for
 * each test, so their order does not matter.
 */
#include "endpoint_table.h"

namespace dizur {

// Covers lots, locations, pictures, datasheets and the AI identification of components. The path
// tells what an id belongs to: workshop 7 is named when listing or creating, while changing or
// deleting names just the lot or location, as in /api/inventory/1.
TEST_F(EndpointTest, Stock)
{
    // Only a text, a package, a fractional number and a whole number are set. The rest stay unset,
    // so the expected body also proves that unset fields are sent as null and not left out.
    const LotFields lot{.name = "R", .package = "0805", .valueNumber = 5, .pinCount = 2};
    // The run of members that adding and editing a lot have in common. It starts without a brace
    // and ends in a comma, so it must be spliced between other members. The value number 5 is a
    // fractional field and becomes 5.0, while the pin count 2 stays a plain 2.
    const QString lotMembers =
        R"("part_number":null,"category":null,"subtype":null,"manufacturer":null,"package":"0805",)"
        R"("mounting_type":null,"value_number":5.0,"value_unit":null,"tolerance_percent":null,)"
        R"("voltage_rating_v":null,"power_rating_w":null,"dielectric":null,"polarity":null,)"
        R"("pin_count":2,"pitch_mm":null,"gender":null,"notes":null,"datasheet_url":null,)"
        R"("purchase_url":null,)";
    // Closes the body of an edit. It has no quantity, unlike the body for adding a lot: an
    // existing lot's quantity goes through adjustInventory, which sends a difference such as -2
    // instead of a new total.
    const QString editEnd = R"("location_id":null,"location":null,"estimated_new_price":null})";
    // Several rows pin a choice that is easy to lose. An empty list of confirmed lots is sent as
    // [], while no list leaves the member out. A parent location is sent only when setParent is
    // true: setParent alone gives a null parent, and parentId = 2 without it sends the name alone.
    // A find id of "../x?y" becomes ..%2Fx%3Fy, so it stays one path segment and starts no query.
    // Of six list files four are sent, and of eight component pictures six. The 0s in the upload
    // row is there to reach the two flags after it.
    check({
        {CALL(stock().listInventory(7)), "GET /api/workshops/7/inventory", "Exception: Kunde inte läsa lagret (500)"},
        {CALL(stock().addInventory(7, lot, 3)), "POST /api/workshops/7/inventory",
            "Exception: Kunde inte lägga till komponenten (500)",
            R"({"name":"R",)" + lotMembers
                + R"("quantity":3,"location_id":null,"location":null,"estimated_new_price":null,"force_new_component":false})"},
        {CALL(stock().updateInventory(1, lot, record)), "PATCH /api/inventory/1",
            "Exception: Kunde inte uppdatera komponenten (500)",
            R"({"name":"R","expected_inventory":{"k":5.0},)" + lotMembers + editEnd},
        {CALL(stock().updateInventory(1, lot, record, QList<Id>())), "PATCH /api/inventory/1",
            "Exception: Kunde inte uppdatera komponenten (500)",
            R"({"name":"R","expected_inventory":{"k":5.0},"confirmed_shared_lot_ids":[],)" + lotMembers + editEnd},
        {CALL(stock().adjustInventory(1, -2, 3, "p")), "POST /api/inventory/1/adjust",
            "Exception: Kunde inte ändra lagret (500)", R"({"quantity_delta":-2,"purpose_text":"p","project_id":3})"},
        {CALL(stock().deleteInventory(1)), "DELETE /api/inventory/1", "Exception: Kunde inte radera komponenten (500)"},
        {CALL(stock().listLocations(7)), "GET /api/workshops/7/locations",
            "Exception: Kunde inte läsa placeringar (500)"},
        {CALL(stock().createLocation(7, "n", "k", {})), "POST /api/workshops/7/locations",
            "Exception: Kunde inte skapa placeringen (500)", R"({"name":"n","parent_id":null,"kind":"k"})"},
        {CALL(stock().updateLocation(1, {.setParent = true})), "PATCH /api/locations/1",
            "Exception: Kunde inte ändra placeringen (500)", R"({"parent_id":null})"},
        {CALL(stock().updateLocation(1, {.name = "n", .parentId = 2})), "PATCH /api/locations/1",
            "Exception: Kunde inte ändra placeringen (500)", R"({"name":"n"})"},
        {CALL(stock().deleteLocation(1)), "DELETE /api/locations/1", "Exception: Kunde inte ta bort placeringen (500)"},
        {CALL(stock().listInventoryImages(1)), "GET /api/inventory/1/images",
            "Exception: Kunde inte läsa komponentbilder (500)"},
        {CALL(stock().inventoryImageBytes(1, 2)), "GET /api/inventory/1/images/2/file",
            "Exception: Kunde inte läsa komponentbilden (500)"},
        {CALL(stock().inventoryImageBytes(1, 2, true)), "GET /api/inventory/1/images/2/thumbnail?size=900",
            "Exception: Kunde inte läsa komponentbilden (500)"},
        {CALL(stock().uploadInventoryImage(1, file)), "POST /api/inventory/1/images",
            "Exception: Bilduppladdningen misslyckades (500)", "file=@a.png", 0s, withRefresh, ignoresDetail},
        {CALL(stock().findImageThumbnailBytes("../x?y", 1)), "GET /api/finds/..%2Fx%3Fy/images/1/thumbnail?size=700",
            "Exception: Kunde inte läsa Kvarnlo-bilden (500)"},
        {CALL(stock().listInventoryDatasheets(1)), "GET /api/inventory/1/datasheets",
            "Exception: Kunde inte läsa datablad (500)"},
        {CALL(stock().inventoryDatasheetBytes(1, 2)), "GET /api/inventory/1/datasheets/2/file",
            "Exception: Kunde inte hämta PDF (500)"},
        {CALL(stock().fetchInventoryDatasheet(1)), "POST /api/inventory/1/datasheets/fetch",
            "Exception: Kunde inte hämta datablad (500)", "{}"},
        {CALL(stock().deepIdentifyInventory(1, "s", false)), "POST /api/workshop/inventory/1/deep-identify",
            "Exception: Fördjupad identifiering misslyckades (500)",
            R"({"session_id":"s","allow_web":false,"confirm_cost":true})"},
        {CALL(stock().parseInventoryList(QStringList(6, file))),
            "POST /api/workshop/parse-inventory-list?session_id=inventory-list",
            "Exception: Listtolkningen misslyckades (500)", QStringList(4, "files=@a.png").join("; ")},
        {CALL(stock().identifyComponent(file)), "POST /api/workshop/identify-component?session_id=inventory",
            "Exception: AI-identifieringen misslyckades (500)", "file=@a.png"},
        {CALL(stock().identifyComponentMulti(QStringList(8, file))),
            "POST /api/workshop/identify-component-multi?session_id=inventory",
            "Exception: AI-identifieringen misslyckades (500)", QStringList(6, "files=@a.png").join("; ")},
    });
}

// Covers the review steps for AI values, metadata, corrections, duplicates and identities. The
// prefix of the error text is part of what is checked: the scan, merge and separate-marking of
// duplicates end in "Exception:", the other calls here in "Bad state:". Giving them all one error
// kind would break this table.
TEST_F(EndpointTest, Review)
{
    // A preview sends the batch as it is, while its apply call wraps the same batch together with
    // the approved lot ids or tokens. Correction previews take text and pass it on untouched,
    // which the space in "{ }" proves, since re-encoded JSON could lose it. A corrected number
    // stays the text "4.7" and is not turned into a JSON number. Edits and dismissals carry the
    // revision the caller saw, here 3. The last row also expects a 45 second duration.
    check({
        {CALL(review().getInventoryAiValue(1)), "GET /api/inventory/1/ai-value",
            "Bad state: Kunde inte läsa AI-värdet (500)"},
        {CALL(review().listInventoryAiValues(7)), "GET /api/workshops/7/inventory/ai-values?limit=1000&offset=0",
            "Bad state: Kunde inte läsa AI-tolkade värden (500)"},
        {CALL(review().suggestInventoryAiValue(1, 2, "472")), "POST /api/inventory/1/ai-value/suggest",
            "Bad state: Kunde inte skapa tolkningsförslag (500)",
            R"({"component_id":2,"marking":"472","marking_standard_applies":true})"},
        {CALL(review().correctInventoryAiValue(1, {2, 3, "k", "4.7", "u"})), "PUT /api/inventory/1/ai-value",
            "Bad state: Kunde inte rätta AI-värdet (500)",
            R"({"component_id":2,"expected_revision":3,"kind":"k","number":"4.7","unit":"u"})"},
        {CALL(review().dismissInventoryAiValue(1, 2, 3)), "POST /api/inventory/1/ai-value/dismiss",
            "Bad state: Kunde inte avfärda AI-värdet (500)", R"({"component_id":2,"expected_revision":3})"},
        {CALL(review().previewInventoryAiBatch(7, record)), "POST /api/workshops/7/inventory/ai-values/batch-preview",
            "Bad state: Kunde inte granska AI-kompletteringen (500)", R"({"k":5.0})"},
        {CALL(review().applyInventoryAiBatch(7, record, {1})), "POST /api/workshops/7/inventory/ai-values/batch-apply",
            "Bad state: Kunde inte importera AI-värdena (500)", R"({"batch":{"k":5.0},"approved_lot_ids":[1]})"},
        {CALL(review().previewInventoryMetadataBatch(7, record)),
            "POST /api/workshops/7/inventory/metadata/batch-preview",
            "Bad state: Kunde inte förhandsgranska metadata (500)", R"({"k":5.0})"},
        {CALL(review().applyInventoryMetadataBatch(7, record, {1})),
            "POST /api/workshops/7/inventory/metadata/batch-apply", "Bad state: Metadataimporten avvisades (500)",
            R"({"batch":{"k":5.0},"approved_lot_ids":[1]})"},
        {CALL(review().previewInventoryCorrections(7, "{ }")), "POST /api/workshops/7/inventory/corrections/preview",
            "Bad state: Korrigeringsgranskning misslyckades (500)", "{ }"},
        {CALL(review().applyInventoryCorrections(7, record, {"t"})),
            "POST /api/workshops/7/inventory/corrections/apply", "Bad state: Korrigeringen avvisades (500)",
            R"({"batch":{"k":5.0},"tokens":["t"],"confirmed":true})"},
        {CALL(review().scanInventoryDuplicates(7)), "GET /api/workshops/7/inventory/duplicates",
            "Exception: Kunde inte kontrollera dubbletter (500)"},
        {CALL(review().mergeInventoryComponents(7, 1, {2}, record)), "POST /api/workshops/7/inventory/merge-components",
            "Exception: Kunde inte slå ihop dubbletterna (500)",
            R"({"target_component_id":1,"source_component_ids":[2],"expected_revisions":{"k":5.0}})"},
        {CALL(review().markInventoryDuplicatesSeparate(7, 1, 2)), "POST /api/workshops/7/inventory/duplicate-decisions",
            "Exception: Kunde inte spara dubblettbeslutet (500)",
            R"({"component_a_id":1,"component_b_id":2,"decision":"separate"})"},
        {CALL(review().inventoryIdentityReviewStatus(7, {record})),
            "POST /api/workshops/7/inventory/identity-review/status",
            "Bad state: Identitetsgranskningen kunde inte läsas (500)", R"({"rows":[{"k":5.0}]})", 45s},
    });
}

// Covers reading, previewing and applying library data, and the queue of PDF jobs. Three calls
// that queue PDFs share one error text, so for those the request line and body are what tell them
// apart.
TEST_F(EndpointTest, Library)
{
    // The confirmed member is added by the client, as no call here passes it. An unset URL is sent
    // as null beside document_id 2, so both ways of naming the primary document are present in the
    // body. The library preview forwards its text unchanged, as the correction preview does.
    // Retrying a job needs nothing but its id in the path, yet an empty object is still sent as
    // the body. Applying the whole PDF queue hands over the token "t" instead of repeating the
    // jobs.
    check({
        {CALL(library().listLibraryReferences(7)), "GET /api/workshops/7/library-snapshot",
            "Bad state: Referensbiblioteket kunde inte läsas (500)"},
        {CALL(library().readLibrarySnapshot(7, "tools", 1)), "GET /api/workshops/7/library/tools/1",
            "Bad state: Biblioteket kunde inte läsas (500)"},
        {CALL(library().previewLibrary(7, "{ }")), "POST /api/workshops/7/library/preview",
            "Bad state: Biblioteksgranskning misslyckades (500)", "{ }"},
        {CALL(library().applyLibrary(7, record, {"t"})), "POST /api/workshops/7/library/apply",
            "Bad state: Biblioteksimport misslyckades (500)", R"({"batch":{"k":5.0},"tokens":["t"],"confirmed":true})"},
        {CALL(library().manageLibraryLink(7, "tools", 1, record)), "POST /api/workshops/7/library/tools/1/manage-link",
            "Bad state: Länkändring misslyckades (500)", R"({"k":5.0})"},
        {CALL(library().setLibraryPrimaryDocument(7, 1, record, {}, 2)),
            "POST /api/workshops/7/library/components/1/primary-document", "Bad state: Dokumentval misslyckades (500)",
            R"({"identity":{"k":5.0},"url":null,"document_id":2,"confirmed":true})"},
        {CALL(library().queueLibraryDatasheets(7, 1, record, {"u"})),
            "POST /api/workshops/7/library/components/1/queue-datasheets",
            "Bad state: PDF-köläggning misslyckades (500)", R"({"identity":{"k":5.0},"urls":["u"],"confirmed":true})"},
        {CALL(library().repairLibraryDatasheet(7, 1, record, 2)),
            "POST /api/workshops/7/library/components/1/repair-datasheet",
            "Bad state: PDF-reparation misslyckades (500)", R"({"identity":{"k":5.0},"job_id":2,"confirmed":true})"},
        {CALL(library().retryLibraryDatasheet(1)), "POST /api/inventory/datasheets/queue/1/retry",
            "Bad state: PDF-försök misslyckades (500)", "{}"},
        {CALL(library().enqueueInventoryPdfJobs({1}, {record})), "POST /api/inventory/datasheets/queue/enqueue",
            "Bad state: PDF-köläggning misslyckades (500)", R"({"lot_ids":[1],"expected_sources":[{"k":5.0}]})"},
        {CALL(library().previewAllLibraryPdfJobs(7)), "GET /api/workshops/7/library-pdf-queue-preview",
            "Bad state: PDF-granskning misslyckades (500)"},
        {CALL(library().applyAllLibraryPdfJobs(7, "t")), "POST /api/workshops/7/library-pdf-queue-apply",
            "Bad state: PDF-köläggning misslyckades (500)", R"({"token":"t","confirmed":true})"},
    });
}

// Covers stock changes and journal entries made without a connection and sent later. All three
// bodies carry the client's own id "c" for the entry, so it must survive unchanged from the device
// to the request.
TEST_F(EndpointTest, Offline)
{
    // A withdrawal of 2 is sent as a positive quantity, since the path and not the sign gives the
    // direction. A deposit also sends the inventory the client expects and a reason code. The
    // journal row writes its time without a zone, so it is read as local time and sent in UTC:
    // 14:05:09.250 becomes 13:05:09.250Z. That holds only where the tests run one hour ahead of
    // UTC, and it also shows that milliseconds are kept. The text must parse, because the result
    // is dereferenced at once.
    check({
        {CALL(offline().submitOfflineInventoryWithdrawal({"c", 1, 2}, {})), "POST /api/offline-inventory/withdrawal",
            "Bad state: Kunde inte kvittera offlineuttaget. (500)",
            R"({"client_id":"c","lot_id":1,"quantity":2,"purpose_text":null,"project_id":null})", 20s},
        {CALL(offline().submitOfflineInventoryDeposit({"c", 1, 2, record, "p"}, "other")),
            "POST /api/offline-inventory/deposit", "Bad state: Kunde inte kvittera offlinepåfyllningen. (500)",
            R"({"client_id":"c","lot_id":1,"quantity":2,"expected_inventory":{"k":5.0},)"
            R"("reason_code":"other","purpose_text":"p"})",
            20s},
        {CALL(offline().appendOfflineProjectLog(1, "c", *Timestamp::parse("2025-01-09T14:05:09.250"), "note", "t")),
            "POST /api/projects/1/log/offline", "Exception: Kunde inte synkronisera offlinejournalen (500)",
            R"({"client_id":"c","client_created_at":"2025-01-09T13:05:09.250Z","entry_type":"note",)"
            R"("text":"t"})"},
    });
}

// Covers tools, consumables and materials with their pictures. Consumables and materials have the
// same fields and differ in path and error text, which is why one expected body serves both.
TEST_F(EndpointTest, Registers)
{
    // Filled by position, so reordering the members of ToolFields would change what is sent. The
    // texts all differ, which makes two swapped fields visible in the body. The empty braces are
    // the unset location.
    const ToolFields tool{"n", "c", "m", "x", 2, {}, "a"};
    // Used for both creating and updating: an update sends the whole tool, with null for the unset
    // location, and not just what changed. A tool's quantity is a whole number, so 2 stays 2.
    const QString toolBody =
        R"({"name":"n","category":"c","manufacturer":"m","model":"x","quantity":2,"location_id":null,)"
        R"("notes":"a"})";
    // Also filled by position. The numbers 5, 1 and 3 differ, so quantity, reorder level and
    // location cannot trade places unnoticed.
    const SupplyFields supply{"n", "c", 5, "g", 1, true, 3, "a", "u"};
    // Quantity and reorder level are fractional and are written 5.0 and 1.0, while the location id
    // stays 3. The four create and update rows for consumables and materials all expect this text.
    const QString supplyBody = R"({"name":"n","category":"c","quantity":5.0,"unit":"g","reorder_level":1.0,)"
                               R"("stock_alert_enabled":true,"location_id":3,"notes":"a","purchase_url":"u"})";
    // An adjustment sends the difference as -2.0, fractional like the quantity it changes.
    // RegisterKind::Tool must come out as "tool" both in the picture paths and in the kind
    // parameter of the identification. Asking for a thumbnail changes the end of the path and adds
    // size=420, where a lot's picture uses 900, but the error text stays that of the full picture.
    // The upload row expects the same flags as the upload of a lot's picture.
    check({
        {CALL(registers().listTools(7)), "GET /api/workshops/7/tools", "Exception: Kunde inte läsa verktyg (500)"},
        {CALL(registers().createTool(7, tool)), "POST /api/workshops/7/tools",
            "Exception: Kunde inte lägga till verktyget (500)", toolBody},
        {CALL(registers().updateTool(1, tool)), "PATCH /api/tools/1", "Exception: Kunde inte uppdatera verktyget (500)",
            toolBody},
        {CALL(registers().deleteTool(1)), "DELETE /api/tools/1", "Exception: Kunde inte ta bort verktyget (500)"},
        {CALL(registers().listConsumables(7)), "GET /api/workshops/7/consumables",
            "Exception: Kunde inte läsa förbrukningsmaterial (500)"},
        {CALL(registers().createConsumable(7, supply)), "POST /api/workshops/7/consumables",
            "Exception: Kunde inte lägga till förbrukningsvaran (500)", supplyBody},
        {CALL(registers().updateConsumable(1, supply)), "PATCH /api/consumables/1",
            "Exception: Kunde inte uppdatera förbrukningsvaran (500)", supplyBody},
        {CALL(registers().deleteConsumable(1)), "DELETE /api/consumables/1",
            "Exception: Kunde inte ta bort förbrukningsvaran (500)"},
        {CALL(registers().adjustConsumable(1, -2)), "POST /api/consumables/1/adjust",
            "Exception: Kunde inte ändra förbrukningssaldot (500)", R"({"delta":-2.0})"},
        {CALL(registers().listMaterials(7)), "GET /api/workshops/7/materials",
            "Exception: Kunde inte läsa material (500)"},
        {CALL(registers().createMaterial(7, supply)), "POST /api/workshops/7/materials",
            "Exception: Kunde inte lägga till materialet (500)", supplyBody},
        {CALL(registers().updateMaterial(1, supply)), "PATCH /api/materials/1",
            "Exception: Kunde inte uppdatera materialet (500)", supplyBody},
        {CALL(registers().deleteMaterial(1)), "DELETE /api/materials/1",
            "Exception: Kunde inte ta bort materialet (500)"},
        {CALL(registers().adjustMaterial(1, -2)), "POST /api/materials/1/adjust",
            "Exception: Kunde inte ändra materialsaldot (500)", R"({"delta":-2.0})"},
        {CALL(registers().listWorkshopItemImages(RegisterKind::Tool, 1)), "GET /api/workshop-items/tool/1/images",
            "Exception: Kunde inte läsa objektbilder (500)"},
        {CALL(registers().workshopItemImageBytes(RegisterKind::Tool, 1, 2)),
            "GET /api/workshop-items/tool/1/images/2/file", "Exception: Kunde inte läsa objektbilden (500)"},
        {CALL(registers().workshopItemImageBytes(RegisterKind::Tool, 1, 2, true)),
            "GET /api/workshop-items/tool/1/images/2/thumbnail?size=420",
            "Exception: Kunde inte läsa objektbilden (500)"},
        {CALL(registers().uploadWorkshopItemImage(RegisterKind::Tool, 1, file)),
            "POST /api/workshop-items/tool/1/images", "Exception: Bilduppladdningen misslyckades (500)", "file=@a.png",
            0s, withRefresh, ignoresDetail},
        {CALL(registers().identifyWorkshopItem(RegisterKind::Tool, file, "s")),
            "POST /api/workshop/identify-workshop-item?kind=tool&session_id=s",
            "Exception: AI-identifieringen misslyckades (500)", "file=@a.png"},
    });
}

} // namespace dizur
