/*
 * Pins down the requests and error texts of the client calls for AI budgets, the inbox, video
 * storage, technical documents, bills of materials, building kits and 3D printing. A row pairs a
 * call with its request line and the text it must end in on status 500, and may add a body, a
 * duration and flags. The rows concentrate on what the client does to its arguments: escaping,
 * trimming, leaving out or sending null, and adding members of its own. Where a row sets a
 * duration but expects no body, an empty string holds the body's place.
 */
#include "endpoint_table.h"

namespace dizur {

// Covers calls that mostly concern the whole installation, so many of the paths name no workshop.
// The inbox is the exception and is reached through workshop 7.
TEST_F(EndpointTest, Workshop)
{
    // Without a session the budget request has no query at all, not an empty session_id. The
    // budget fields are given daily first but are sent monthly first, and 300 becomes 300.0. An
    // unset comment is sent as null. The video path loses the spaces around it. Its backslash
    // looks doubled on both sides for two reasons: in the call it is C++ escaping of a single
    // character, and in the raw string it is the JSON escaping of that same character.
    check({
        {CALL(workshop().workshopAiModels()), "GET /api/workshop/ai/models",
            "Exception: Kunde inte läsa Tryvos AI-modeller (500)"},
        {CALL(workshop().workshopBudget()), "GET /api/workshop/ai/budget",
            "Exception: Kunde inte läsa AI-budgeten (500)"},
        {CALL(workshop().workshopBudget("s")), "GET /api/workshop/ai/budget?session_id=s",
            "Exception: Kunde inte läsa AI-budgeten (500)"},
        {CALL(workshop().updateWorkshopBudget({.daily = 20, .monthly = 300, .session = 5})),
            "PATCH /api/workshop/ai/budget", "Exception: Kunde inte ändra AI-budgeten (500)",
            R"({"monthly_budget_sek":300.0,"daily_budget_sek":20.0,"session_budget_sek":5.0})"},
        {CALL(workshop().listSecondHandInbox(7)), "GET /api/workshops/7/inbox",
            "Exception: Kunde inte läsa mottagna second hand-fynd (500)"},
        {CALL(workshop().decideSecondHandInbox(7, 1, "donor")), "POST /api/workshops/7/inbox/1/decide",
            "Exception: Kunde inte behandla det mottagna fyndet (500)", R"({"action":"donor"})"},
        {CALL(workshop().listDummiesContributions()), "GET /api/projects/dummies/contributions",
            "Exception: Kunde inte läsa Dummies-exempel (500)"},
        {CALL(workshop().publishProjectImageToDummies(1, 2, {"t", "c", {}, "g"})),
            "POST /api/projects/1/images/2/publish-dummies", "Exception: Kunde inte publicera i Dummies (500)",
            R"({"title":"t","category":"c","comment":null,"group_id":"g"})"},
        {CALL(workshop().videoStorageSettings()), "GET /api/projects/video-storage/settings",
            "Exception: Kunde inte läsa videolagringen (500)"},
        {CALL(workshop().updateVideoStorageSettings(" D:\\v ", true)), "PUT /api/projects/video-storage/settings",
            "Exception: Kunde inte spara videolagringen (500)", R"({"root_path":"D:\\v","migrate_existing":true})"},
    });
}

// Covers the technical documents, where each row states its duration: 30 seconds for lists,
// details and small edits, 120 for the PDF, its page text and the adoption of old documents, and
// 180 for the upload. All six POST rows are marked noRefresh and none of the GET rows is. A new
// call that changes something should be given a row that settles both questions.
TEST_F(EndpointTest, Documents)
{
    // The search text shows the query escaping. The leading space is kept and becomes +, a real
    // plus becomes %2B, the ampersand %26 and ö its two UTF-8 bytes. The typed %41 becomes %2541,
    // so the server reads back %41 and not the letter A. Each change sends confirmed as true. The
    // upload has it in the query with title and type, because its body is the bare file, here 64
    // times x. Attaching copies section and item_id out of the picked item and also sends the
    // whole item as its identity.
    check({
        {CALL(documents().listTechnicalDocuments(7, 1)), "GET /api/workshops/7/documents?after_id=1&limit=50",
            "Exception: Dokumentbiblioteket kunde inte hämtas (500)", "", 30s},
        {CALL(documents().searchTechnicalDocuments(7, " a+b&ö%41", 50)),
            "GET /api/workshops/7/documents/search?q=+a%2Bb%26%C3%B6%2541&offset=50&limit=50",
            "Bad state: Dokumentsökningen misslyckades (500)", "", 30s},
        {CALL(documents().technicalDocumentDetail(7, 1)), "GET /api/workshops/7/documents/1",
            "Bad state: Dokumentet kunde inte hämtas (500)", "", 30s},
        {CALL(documents().technicalDocumentBytes(7, 1, sandbox.path("d.pdf"), 10)),
            "GET /api/workshops/7/documents/1/file", "Exception: PDF kunde inte hämtas (500)", "", 120s},
        {CALL(documents().technicalDocumentPageText(7, 1, "ab")),
            "GET /api/workshops/7/documents/1/page-text?sha256=ab", "Bad state: Sidtext kunde inte hämtas (500)", "",
            120s},
        {CALL(documents().technicalDocumentPageTextVersion(7, 1, "ab")),
            "GET /api/workshops/7/documents/1/page-text/version?sha256=ab",
            "Bad state: Sidtextversion kunde inte hämtas (500)", "", 30s},
        {CALL(documents().technicalRevisions(7, 1)), "GET /api/workshops/7/documents/1/revisions",
            "Bad state: Revisionshistoriken kunde inte hämtas (500)", "", 30s},
        {CALL(documents().changeTechnicalRevision(7, 1, {"select", 2, "r", "m"})),
            "POST /api/workshops/7/documents/1/revisions", "Bad state: Revisionen kunde inte sparas (500)",
            R"({"confirmed":true,"action":"select","target_id":2,"revision_token":"r",)"
            R"("target_metadata_token":"m"})",
            30s, noRefresh},
        {CALL(documents().editTechnicalMetadata(7, 1, "m", record)), "POST /api/workshops/7/documents/1/metadata",
            "Bad state: Dokumentmetadata kunde inte sparas (500)",
            R"({"confirmed":true,"metadata_token":"m","metadata":{"k":5.0}})", 30s, noRefresh},
        {CALL(documents().documentInventoryPage(7, "tools", 1)),
            "GET /api/workshops/7/documents/inventory-picker?section=tools&after_id=1",
            "Bad state: Lagerposter kunde inte hämtas (500)", "", 30s},
        {CALL(documents().attachTechnicalDocument(7, 1, R"({"item_id": 2, "section": "tools"})"_json)),
            "POST /api/workshops/7/documents/1/attach", "Bad state: Dokumentkoppling kunde inte sparas (500)",
            R"({"confirmed":true,"section":"tools","item_id":2,"identity":{"item_id":2,"section":"tools"}})", 30s,
            noRefresh},
        {CALL(documents().detachTechnicalDocument(7, 1, "tools", 2, "l")), "POST /api/workshops/7/documents/1/detach",
            "Bad state: Dokumentkopplingen kunde inte tas bort (500)",
            R"({"confirmed":true,"section":"tools","item_id":2,"link_token":"l"})", 30s, noRefresh},
        {CALL(documents().technicalPdfUploadLimit(7)), "GET /api/workshops/7/documents/upload-limits",
            "Bad state: PDF-gränsen kunde inte hämtas (500)", "", 30s},
        {CALL(documents().uploadTechnicalPdf(7, "a b", "manual", sandbox.makeFile("a.pdf", QByteArray(64, 'x')))),
            "POST /api/workshops/7/documents/upload/pdf?title=a+b&document_type=manual&confirmed=true",
            "Exception: PDF-import misslyckades (500)", QString(64, 'x'), 180s, noRefresh},
        {CALL(documents().previewLegacyDocuments(7)), "GET /api/workshops/7/documents/legacy-preview",
            "Exception: Förhandsgranskning misslyckades (500)", "", 30s},
        {CALL(documents().adoptLegacyDocuments(7, {1})), "POST /api/workshops/7/documents/legacy-adopt",
            "Exception: Registrering misslyckades (500)", R"({"confirmed":true,"datasheet_ids":[1]})", 120s, noRefresh},
    });
}

// Covers saved bills of materials and the lots reserved for them. The workshop id travels as
// owner_id, in the query when listing and in the body when creating, and is not part of the path.
TEST_F(EndpointTest, Bom)
{
    // The overrides are JSON held in a text, so "{}" is sent as a quoted string and not as an
    // object. Creating sends an unset project as null. Updating sends just what is set, and the
    // project only when its flag is true: projectId = 2 without the flag is left out, while an
    // empty project with the flag gives null, which is how a bill can be freed from its project.
    // Reservations are replaced as a whole list with PUT, so the caller has to include those it
    // wants to keep.
    check({
        {CALL(bom().listBoms(7)), "GET /api/boms?owner_id=7", "Exception: Kunde inte läsa sparade BOM:ar (500)"},
        {CALL(bom().createBom(7, {"t", "s", {}, "{}"})), "POST /api/boms", "Exception: Kunde inte spara BOM:en (500)",
            R"({"owner_id":7,"title":"t","source_text":"s","project_id":null,"match_overrides_json":"{}"})"},
        {CALL(bom().updateBom(1, {.projectId = 2, .matchOverridesJson = "{}"})), "PATCH /api/boms/1",
            "Exception: Kunde inte uppdatera BOM:en (500)", R"({"match_overrides_json":"{}"})"},
        {CALL(bom().updateBom(1, {"t", "s", {}, true, "{}"})), "PATCH /api/boms/1",
            "Exception: Kunde inte uppdatera BOM:en (500)",
            R"({"title":"t","source_text":"s","project_id":null,"match_overrides_json":"{}"})"},
        {CALL(bom().listBomReservations(1)), "GET /api/boms/1/reservations",
            "Exception: Kunde inte läsa BOM-reservationer (500)"},
        {CALL(bom().replaceBomReservations(1, {{2, "k", 3}})), "PUT /api/boms/1/reservations",
            "Exception: Kunde inte spara BOM-reservationer (500)",
            R"({"items":[{"lot_id":2,"requirement_key":"k","quantity":3}]})"},
        {CALL(bom().reservedInventoryByLot(7)), "GET /api/boms/reserved/by-lot?owner_id=7",
            "Exception: Kunde inte läsa reservationer (500)"},
    });
}

// Covers listing, sharing and fetching building kits. The list is expected with a short duration
// of 8 seconds, the two transfers with 45.
TEST_F(EndpointTest, Kits)
{
    // The kit is sent as the bare request body, here the two letters PK, with no JSON or form
    // around it. The download row spells out the id built by QString(64, 'a'), all 64 characters
    // of it, as one path segment.
    check({
        {CALL(kits().listBuildingKits()), "GET /api/building-kits",
            "Exception: Kunde inte läsa byggsatsbiblioteket (500)", "", 8s},
        {CALL(kits().uploadBuildingKit("PK")), "POST /api/building-kits",
            "Exception: Kunde inte dela byggsatsen med servern (500)", "PK", 45s},
        {CALL(kits().downloadBuildingKit(QString(64, 'a'))),
            "GET /api/building-kits/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/download",
            "Exception: Kunde inte hämta byggsatsen (500)", "", 45s},
    });
}

// Covers 3D projects, parts, revisions, files, prints, filament, final results and imports. The
// POST rows with a JSON body share one general error text, whereas the two file uploads and the
// PUT rows have texts of their own. A call that can use either method therefore changes its error
// text along with it.
TEST_F(EndpointTest, Printing)
{
    // Saving a final result or a journal entry creates with POST when no id is given, and with id
    // 2 becomes a PUT to that entry. The client fills in some values itself: a new revision starts
    // with cad_status "utkast", and a file upload puts an empty source note and a licence status
    // before the file. Both filament calls carry an idempotency key. A correction sends the new
    // total, 12.5 grams, and not the difference from the old one. A project cover given as {} is
    // sent as a null file_id, so the member is not left out.
    check({
        {CALL(printing().threeDProjects()), "GET /api/print3d/projects", "Exception: Kunde inte läsa 3D-projekt (500)"},
        {CALL(printing().threeDProject(1)), "GET /api/print3d/projects/1",
            "Exception: Kunde inte öppna 3D-projektet (500)"},
        {CALL(printing().threeDCreateProject("t", "g", "n")), "POST /api/print3d/projects",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"title":"t","goal":"g","notes":"n"})"},
        {CALL(printing().threeDSetProjectStatus(1, "active")), "PUT /api/print3d/projects/1/status",
            "Exception: Kunde inte arkivera 3D-projektet (500)", R"({"status":"active"})"},
        {CALL(printing().threeDSetProjectCover(1, {})), "PUT /api/print3d/projects/1/cover",
            "Exception: Kunde inte spara 3D-projektets omslag (500)", R"({"file_id":null})"},
        {CALL(printing().threeDLinkRepair(1, 2)), "POST /api/print3d/projects/1/links",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"repair_project_id":2})"},
        {CALL(printing().threeDRelatedToRepair(1)), "GET /api/print3d/related/1",
            "Exception: Kunde inte läsa kopplade 3D-delar (500)"},
        {CALL(printing().threeDAddPart(1, "n", "d")), "POST /api/print3d/projects/1/parts",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"name":"n","description":"d"})"},
        {CALL(printing().threeDSetPartThumbnail(1, 2)), "PUT /api/print3d/parts/1/thumbnail",
            "Exception: Kunde inte välja delbild (500)", R"({"file_id":2})"},
        {CALL(printing().threeDAddRevision(1, "l", "n")), "POST /api/print3d/parts/1/revisions",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"label":"l","notes":"n","cad_status":"utkast"})"},
        {CALL(printing().threeDUploadFile(1, file)), "POST /api/print3d/revisions/1/files",
            "Exception: Kunde inte ladda upp 3D-filen (500)",
            "source_note=; license_status=ej_kontrollerad; file=@a.png"},
        {CALL(printing().threeDSetPrimaryPrintFile(1, "3mf", 2)), "PUT /api/print3d/revisions/1/primary-files/3mf",
            "Exception: Kunde inte välja primär utskriftsfil (500)", R"({"file_id":2})"},
        {CALL(printing().threeDDownloadFile(1)), "GET /api/print3d/files/1",
            "Exception: Kunde inte hämta CAD-filen (500)"},
        {CALL(printing().threeDAddTest(1, record)), "POST /api/print3d/revisions/1/tests",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"k":5.0})"},
        {CALL(printing().threeDAddPrint(1, record)), "POST /api/print3d/revisions/1/prints",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"k":5.0})"},
        {CALL(printing().threeDFilamentHistory(1)), "GET /api/print3d/prints/1/filament",
            "Exception: Kunde inte läsa filamentjournalen (500)"},
        {CALL(printing().threeDWithdrawFilament(1, 2, 10, "i")), "POST /api/print3d/prints/1/filament/withdrawal",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"consumable_id":2,"grams":10.0,"idempotency_key":"i"})"},
        {CALL(printing().threeDCorrectFilament(1, 12.5, "r", "i")), "POST /api/print3d/prints/1/filament/correction",
            "Exception: 3D-åtgärden misslyckades (500)",
            R"({"corrected_total_grams":12.5,"reason":"r","idempotency_key":"i"})"},
        {CALL(printing().threeDFinalResults(1)), "GET /api/print3d/projects/1/final-results",
            "Exception: Kunde inte läsa slutresultat (500)"},
        {CALL(printing().threeDSaveFinalResult(1, record)), "POST /api/print3d/projects/1/final-results",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"k":5.0})"},
        {CALL(printing().threeDSaveFinalResult(1, record, 2)), "PUT /api/print3d/projects/1/final-results/2",
            "Exception: Kunde inte uppdatera slutresultatet (500)", R"({"k":5.0})"},
        {CALL(printing().threeDAddFinalReference(1, 2, "print", 3)),
            "POST /api/print3d/projects/1/final-results/2/references", "Exception: 3D-åtgärden misslyckades (500)",
            R"({"kind":"print","source_id":3})"},
        {CALL(printing().threeDRemoveFinalReference(1, 2, 3)),
            "DELETE /api/print3d/projects/1/final-results/2/references/3",
            "Exception: Kunde inte ta bort kopplingen (500)"},
        {CALL(printing().threeDManualJournal(1)), "GET /api/print3d/projects/1/manual-journal",
            "Exception: Kunde inte läsa journalanteckningar (500)"},
        {CALL(printing().threeDSaveJournalEntry(1, record)), "POST /api/print3d/projects/1/manual-journal",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"k":5.0})"},
        {CALL(printing().threeDSaveJournalEntry(1, record, 2)), "PUT /api/print3d/projects/1/manual-journal/2",
            "Exception: Kunde inte uppdatera journalposten (500)", R"({"k":5.0})"},
        {CALL(printing().threeDPrintLibrary()), "GET /api/print3d/library",
            "Exception: Kunde inte läsa 3D-modellbiblioteket (500)"},
        {CALL(printing().threeDPreviewImport(file)), "POST /api/print3d/imports/preview",
            "Exception: Kunde inte granska 3D-arkivet (500)", "file=@a.png"},
        {CALL(printing().threeDCommitImport(record)), "POST /api/print3d/imports/commit",
            "Exception: 3D-åtgärden misslyckades (500)", R"({"k":5.0})"},
    });
}

} // namespace dizur
