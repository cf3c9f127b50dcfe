/*
 * Turns each action on 3D projects, parts, revisions, prints and results into one HTTP request.
 * Actions that post JSON share post3d() and its general failure text, while reads, updates,
 * removals and file uploads name their own. Methods that save a result or a journal entry choose
 * between creating and updating by whether an id is given. The class keeps no state of its own, so
 * ids from one answer must be handed to the next call by the caller.
 */
#include "services/api/printing_api.h"

namespace dizur {

Task<JsonList> PrintingApi::threeDProjects() const
{
    return get("/api/print3d/projects").fallback(u"Kunde inte läsa 3D-projekt"_s).list();
}

Task<Json> PrintingApi::threeDProject(Id project) const
{
    // answersFor() ties the answer to the project that was asked for, so that another project's
    // record is not taken for it.
    return get("/api/print3d/projects/{}", {project})
        .answersFor(project)
        .fallback(u"Kunde inte öppna 3D-projektet"_s)
        .object();
}

Task<Json> PrintingApi::threeDCreateProject(const QString& title, const QString& goal, const QString& notes) const
{
    return post3d("/api/print3d/projects").body({{"title", title}, {"goal", goal}, {"notes", notes}}).object();
}

// A coroutine, unlike most methods here, because it checks before it sends. It therefore takes the
// status by value: a reference could outlive the caller's string while the request is under way.
Task<Json> PrintingApi::threeDSetProjectStatus(Id project, QString status) const
{
    // The comparison is exact, so "Active" is refused here and no request is made.
    if (status != u"active" && status != u"archived")
        throw Error::format(u"Okänd 3D-projektstatus"_s);
    co_return co_await put("/api/print3d/projects/{}/status", {project})
        .body({{"status", status}})
        .fallback(u"Kunde inte arkivera 3D-projektet"_s)
        .object();
}

Task<Json> PrintingApi::threeDSetProjectCover(Id project, std::optional<Id> file) const
{
    // Without a file, `file_id` still stands in the body, with the empty optional as its value.
    return put("/api/print3d/projects/{}/cover", {project})
        .body({{"file_id", file}})
        .fallback(u"Kunde inte spara 3D-projektets omslag"_s)
        .object();
}

Task<Json> PrintingApi::threeDLinkRepair(Id project, Id repairProject) const
{
    return post3d("/api/print3d/projects/{}/links", {project}).body({{"repair_project_id", repairProject}}).object();
}

Task<JsonList> PrintingApi::threeDRelatedToRepair(Id repairProject) const
{
    // The id in this path is the repair project's, not a 3D project's; threeDLinkRepair() takes
    // both.
    return get("/api/print3d/related/{}", {repairProject}).fallback(u"Kunde inte läsa kopplade 3D-delar"_s).list();
}

Task<Json> PrintingApi::threeDAddPart(Id project, const QString& name, const QString& description) const
{
    return post3d("/api/print3d/projects/{}/parts", {project})
        .body({{"name", name}, {"description", description}})
        .object();
}

Task<Json> PrintingApi::threeDSetPartThumbnail(Id part, std::optional<Id> file) const
{
    return put("/api/print3d/parts/{}/thumbnail", {part})
        .body({{"file_id", file}})
        .fallback(u"Kunde inte välja delbild"_s)
        .object();
}

Task<Json> PrintingApi::threeDAddRevision(Id part, const QString& label, const QString& notes) const
{
    // A new revision starts with the CAD status "utkast", whatever the caller passes as label and
    // notes.
    return post3d("/api/print3d/parts/{}/revisions", {part})
        .body({{"label", label}, {"notes", notes}, {"cad_status", "utkast"}})
        .object();
}

Task<Json> PrintingApi::threeDUploadFile(Id revision, const QString& path) const
{
    // The note on the source is sent without a value and the licence as "ej_kontrollerad", so an
    // upload from here makes no claim about either. The caller has no parameter to change them.
    return post("/api/print3d/revisions/{}/files", {revision})
        .field("source_note", {})
        .field("license_status", u"ej_kontrollerad"_s)
        .file("file", path)
        .fallback(u"Kunde inte ladda upp 3D-filen"_s)
        .object();
}

// Takes the format by value because this is a coroutine, which may still need it after the
// caller's string is gone.
Task<Json> PrintingApi::threeDSetPrimaryPrintFile(Id revision, QString format, Id file) const
{
    // The format becomes a segment of the path below, so only the two exact lower-case names may
    // pass.
    if (format != u"stl" && format != u"3mf")
        throw Error::format(u"Endast STL och 3MF kan väljas."_s);
    co_return co_await put("/api/print3d/revisions/{}/primary-files/{}", {revision, format})
        .body({{"file_id", file}})
        .fallback(u"Kunde inte välja primär utskriftsfil"_s)
        .object();
}

Task<QByteArray> PrintingApi::threeDDownloadFile(
    Id file, std::optional<qint64> listedSize, std::optional<qint64> atMost) const
{
    // The two sizes do different work: `listedSize` is what the body is held to, `atMost` is how
    // much of a longer one is taken in. With neither given, both calls receive an empty optional.
    return get("/api/print3d/files/{}", {file})
        .expectBody(listedSize)
        .successAtMost(atMost)
        .fallback(u"Kunde inte hämta CAD-filen"_s)
        .bytes();
}

Task<Json> PrintingApi::threeDAddTest(Id revision, const Json& test) const
{
    // The test goes to the server as the caller built it; no field is checked or added here. The
    // same holds for threeDAddPrint().
    return post3d("/api/print3d/revisions/{}/tests", {revision}).body(test).object();
}

Task<Json> PrintingApi::threeDAddPrint(Id revision, const Json& print) const
{
    return post3d("/api/print3d/revisions/{}/prints", {revision}).body(print).object();
}

Task<Json> PrintingApi::threeDFilamentHistory(Id print) const
{
    return get("/api/print3d/prints/{}/filament", {print}).fallback(u"Kunde inte läsa filamentjournalen"_s).object();
}

Task<Json> PrintingApi::threeDWithdrawFilament(
    Id print, Id consumable, double grams, const QString& idempotencyKey) const
{
    // The key comes from the caller so that a repeat of the same withdrawal can carry the same
    // key. One made here would make every attempt look like a new withdrawal.
    return post3d("/api/print3d/prints/{}/filament/withdrawal", {print})
        .body({{"consumable_id", consumable}, {"grams", grams}, {"idempotency_key", idempotencyKey}})
        .object();
}

Task<Json> PrintingApi::threeDCorrectFilament(
    Id print, double totalGrams, const QString& reason, const QString& idempotencyKey) const
{
    // Sends the new total and not the difference: if 40 g were booked and 35 g were used,
    // `totalGrams` is 35, not -5.
    return post3d("/api/print3d/prints/{}/filament/correction", {print})
        .body({{"corrected_total_grams", totalGrams}, {"reason", reason}, {"idempotency_key", idempotencyKey}})
        .object();
}

Task<JsonList> PrintingApi::threeDFinalResults(Id project) const
{
    return get("/api/print3d/projects/{}/final-results", {project}).fallback(u"Kunde inte läsa slutresultat"_s).list();
}

Task<Json> PrintingApi::threeDSaveFinalResult(Id project, const Json& result, std::optional<Id> variant) const
{
    // Without a variant the result is posted as a new one. With one, its id goes into the path and
    // the same body is put there, so both cases take the same kind of `result`.
    if (!variant)
        return post3d("/api/print3d/projects/{}/final-results", {project}).body(result).object();
    return put("/api/print3d/projects/{}/final-results/{}", {project, *variant})
        .body(result)
        .fallback(u"Kunde inte uppdatera slutresultatet"_s)
        .object();
}

Task<Json> PrintingApi::threeDAddFinalReference(Id project, Id variant, const QString& kind, Id source) const
{
    return post3d("/api/print3d/projects/{}/final-results/{}/references", {project, variant})
        .body({{"kind", kind}, {"source_id", source}})
        .object();
}

Task<> PrintingApi::threeDRemoveFinalReference(Id project, Id variant, Id reference) const
{
    return remove("/api/print3d/projects/{}/final-results/{}/references/{}", {project, variant, reference})
        .fallback(u"Kunde inte ta bort kopplingen"_s)
        .done();
}

Task<JsonList> PrintingApi::threeDManualJournal(Id project) const
{
    return get("/api/print3d/projects/{}/manual-journal", {project})
        .fallback(u"Kunde inte läsa journalanteckningar"_s)
        .list();
}

Task<Json> PrintingApi::threeDSaveJournalEntry(Id project, const Json& note, std::optional<Id> entry) const
{
    // The same choice as in threeDSaveFinalResult(): no entry id means a new entry, and each case
    // fails with its own text.
    if (!entry)
        return post3d("/api/print3d/projects/{}/manual-journal", {project}).body(note).object();
    return put("/api/print3d/projects/{}/manual-journal/{}", {project, *entry})
        .body(note)
        .fallback(u"Kunde inte uppdatera journalposten"_s)
        .object();
}

Task<JsonList> PrintingApi::threeDPrintLibrary() const
{
    return get("/api/print3d/library").fallback(u"Kunde inte läsa 3D-modellbiblioteket"_s).list();
}

Task<Json> PrintingApi::threeDPreviewImport(const QString& path) const
{
    // Uploads the archive itself, whereas threeDCommitImport() sends only JSON; the caller builds
    // that selection.
    return post("/api/print3d/imports/preview")
        .file("file", path)
        .fallback(u"Kunde inte granska 3D-arkivet"_s)
        .object();
}

Task<Json> PrintingApi::threeDCommitImport(const Json& selection) const
{
    return post3d("/api/print3d/imports/commit").body(selection).object();
}

ApiRequest PrintingApi::post3d(const char* path, PathIds ids) const
{
    // Callers add the body and pick the form of the answer. The failure text is already set, so a
    // post that needs a more exact one starts from post() instead.
    return post(path, ids).fallback(u"3D-åtgärden misslyckades"_s);
}

} // namespace dizur
