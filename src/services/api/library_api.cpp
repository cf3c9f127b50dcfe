/*
 * Reads a workshop's library, imports into it, and manages its links, documents and PDF jobs. The
 * import and the queueing of all PDF jobs each have a preview and an apply call, and it is the
 * caller who carries the batch or token into the second. Methods that must check an answer are
 * coroutines or go through acknowledged(); the others hand on the request's own task. Failed
 * requests are given the kind State, with a message for each operation.
 */
#include "services/api/library_api.h"

namespace dizur {
namespace {

// Takes the request by value, since the coroutine needs it until the answer has come, when the
// caller's temporary is gone. A successful status isn't enough: without a true "ok" the change may
// or may not have been made, which is why the error speaks of an unclear receipt.
Task<> acknowledged(ApiRequest request)
{
    if (!(co_await request.object())["ok"].isTrue())
        throw Error::unclearReceipt(u"Oklar serverkvittens"_s);
}

} // namespace

Task<QList<LibraryReference>> LibraryApi::listLibraryReferences(Id workshop) const
{
    const Json answer = co_await get("/api/workshops/{}/library-snapshot", {workshop})
                            .fallback(u"Referensbiblioteket kunde inte läsas"_s, Error::Kind::State)
                            .object();
    // Compared before the items are read, so that references of another account don't reach the
    // caller.
    if (answer["owner_id"] != workshop)
        throw Error::state(u"Fel bibliotekskonto"_s);
    co_return records<LibraryReference>(answer["items"].asObjects());
}

Task<Json> LibraryApi::readLibrarySnapshot(Id workshop, const QString& section, Id item) const
{
    return get("/api/workshops/{}/library/{}/{}", {workshop, section, item})
        .fallback(u"Biblioteket kunde inte läsas"_s, Error::Kind::State)
        .object();
}

Task<Json> LibraryApi::previewLibrary(Id workshop, const QString& jsonText) const
{
    return post("/api/workshops/{}/library/preview", {workshop})
        .jsonText(jsonText)
        .fallback(u"Biblioteksgranskning misslyckades"_s, Error::Kind::State)
        .object();
}

Task<Json> LibraryApi::applyLibrary(Id workshop, const Json& batch, const QStringList& tokens) const
{
    // "confirmed" is always sent as true and has no parameter, so calling this is itself the
    // confirmation. The user must have agreed before.
    return post("/api/workshops/{}/library/apply", {workshop})
        .body({{"batch", batch}, {"tokens", Json::arrayOf(tokens)}, {"confirmed", true}})
        .fallback(u"Biblioteksimport misslyckades"_s, Error::Kind::State)
        .object();
}

Task<> LibraryApi::manageLibraryLink(Id workshop, const QString& section, Id item, const Json& link) const
{
    return acknowledged(post("/api/workshops/{}/library/{}/{}/manage-link", {workshop, section, item})
            .body(link)
            .fallback(u"Länkändring misslyckades"_s, Error::Kind::State));
}

Task<> LibraryApi::setLibraryPrimaryDocument(
    Id workshop, Id lot, const Json& identity, const std::optional<QString>& url, std::optional<Id> document) const
{
    return acknowledged(post("/api/workshops/{}/library/components/{}/primary-document", {workshop, lot})
            .body({{"identity", identity}, {"url", url}, {"document_id", document}, {"confirmed", true}})
            .fallback(u"Dokumentval misslyckades"_s, Error::Kind::State));
}

Task<> LibraryApi::queueLibraryDatasheets(Id workshop, Id lot, const Json& identity, const QStringList& urls) const
{
    // Ends in done() and not in acknowledged(), so nothing here looks for an "ok" in the answer,
    // unlike in the two methods above.
    return post("/api/workshops/{}/library/components/{}/queue-datasheets", {workshop, lot})
        .body({{"identity", identity}, {"urls", Json::arrayOf(urls)}, {"confirmed", true}})
        .fallback(u"PDF-köläggning misslyckades"_s, Error::Kind::State)
        .done();
}

Task<> LibraryApi::repairLibraryDatasheet(Id workshop, Id lot, const Json& identity, Id job) const
{
    return post("/api/workshops/{}/library/components/{}/repair-datasheet", {workshop, lot})
        .body({{"identity", identity}, {"job_id", job}, {"confirmed", true}})
        .fallback(u"PDF-reparation misslyckades"_s, Error::Kind::State)
        .done();
}

Task<> LibraryApi::retryLibraryDatasheet(Id job) const
{
    // The job is found by its id alone: neither workshop nor identity goes along, and the body is
    // an empty object.
    return post("/api/inventory/datasheets/queue/{}/retry", {job})
        .body(Json::object())
        .fallback(u"PDF-försök misslyckades"_s, Error::Kind::State)
        .done();
}

Task<Json> LibraryApi::enqueueInventoryPdfJobs(QList<Id> lots, JsonList expectedSources) const
{
    // A set drops duplicates, so the sizes differ if a lot is given twice: 4, 7, 4 makes a set of
    // 2 against a list of 3. Such a list is refused whole, before anything is sent. The size is
    // tested first, so the set is built from 100 lots at most.
    if (lots.isEmpty() || lots.size() > 100 || QSet(lots.begin(), lots.end()).size() != lots.size())
        throw Error::state(u"PDF-kön kräver 1–100 unika lagerposter."_s);
    co_return co_await post("/api/inventory/datasheets/queue/enqueue")
        .body({{"lot_ids", Json::arrayOf(lots)}, {"expected_sources", expectedSources}})
        .fallback(u"PDF-köläggning misslyckades"_s, Error::Kind::State)
        .object();
}

Task<Json> LibraryApi::previewAllLibraryPdfJobs(Id workshop) const
{
    const Json answer = co_await get("/api/workshops/{}/library-pdf-queue-preview", {workshop})
                            .fallback(u"PDF-granskning misslyckades"_s, Error::Kind::State)
                            .object();
    if (answer["owner_id"] != workshop)
        throw Error::state(u"Fel lagerkonto"_s);
    co_return answer;
}

Task<qint64> LibraryApi::applyAllLibraryPdfJobs(Id workshop, QString token) const
{
    const Json answer = co_await post("/api/workshops/{}/library-pdf-queue-apply", {workshop})
                            .body({{"token", token}, {"confirmed", true}})
                            .fallback(u"PDF-köläggning misslyckades"_s, Error::Kind::State)
                            .object();
    // By now the jobs may already be queued, so a wrong owner or a missing count is an unclear
    // receipt, and not the plain state error that the preview gives for a wrong owner. A count of
    // 0 passes.
    if (answer["owner_id"] != workshop || !answer["created"].isInt())
        throw Error::unclearReceipt(u"Oklar serverkvittens"_s);
    co_return answer["created"].asInt();
}

} // namespace dizur
