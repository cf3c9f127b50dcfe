/*
 * Builds the requests for the technical document library and checks the few values that must be
 * right before they are used. Most methods start from `read` or `change`, which set the common
 * time limit and text handling, and then add their own query, body and failure text. Every change
 * carries `confirmed`, in the body or, for a PDF upload, in the query. Most answers are passed on
 * as JSON; only the upload limit and the legacy preview are unpacked here.
 */
#include "services/api/documents_api.h"

#include "core/files.h"
#include "core/lists.h"

namespace dizur {
namespace {

// Sent as `limit` by the listing and the search, so both give pages of the same size.
constexpr qint64 pageSize = 50;
constexpr qint64 mebibyte = 1024 * 1024;
// 250 * 1048576 = 262144000 bytes. It bounds both the limit that the server reports and the file
// that is about to be uploaded.
constexpr qint64 largestPdf = 250 * mebibyte;
// For calls with small answers. Those that move whole files or much text set 120 or 180 seconds
// themselves.
constexpr auto usualLimit = 30s;

} // namespace

// Pages by id: the next call passes the `next_after_id` of the page before.
Task<Json> DocumentsApi::listTechnicalDocuments(Id workshop, Id afterId) const
{
    return read("/api/workshops/{}/documents", {workshop})
        .query("after_id", afterId)
        .query("limit", pageSize)
        .fallback(u"Dokumentbiblioteket kunde inte hämtas"_s)
        .object();
}

// Pages by offset, not by id: with 50 to a page, the second full page starts at offset 50. A 503
// answer has its own text, since it says that the search is away for a while, not that this search
// failed.
Task<Json> DocumentsApi::searchTechnicalDocuments(Id workshop, const QString& text, qint64 offset) const
{
    return read("/api/workshops/{}/documents/search", {workshop})
        .query("q", text)
        .query("offset", offset)
        .query("limit", pageSize)
        .on({503}, [](const HttpAnswer&) { throw Error::state(u"Dokumentsökningen är tillfälligt otillgänglig."_s); })
        .fallback(u"Dokumentsökningen misslyckades"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::technicalDocumentDetail(Id workshop, Id document) const
{
    return read("/api/workshops/{}/documents/{}", {workshop, document})
        .fallback(u"Dokumentet kunde inte hämtas"_s, Error::Kind::State)
        .object();
}

Task<> DocumentsApi::technicalDocumentBytes(
    Id workshop, Id document, const QString& targetPath, qint64 expectedSize) const
{
    return read("/api/workshops/{}/documents/{}/file", {workshop, document})
        .timeout(120s)
        .fallback(u"PDF kunde inte hämtas"_s)
        .saveTo(targetPath, expectedSize);
}

Task<Json> DocumentsApi::technicalDocumentPageText(Id workshop, Id document, const QString& sha256) const
{
    // The bound is 32 * 1048576 = 33554432 bytes. A longer answer gives the error named here
    // instead of the fallback.
    return read("/api/workshops/{}/documents/{}/page-text", {workshop, document})
        .query("sha256", sha256)
        .timeout(120s)
        .maxBytes(32 * mebibyte, Error::state(u"Sidtext överskrider storleksgränsen"_s))
        .fallback(u"Sidtext kunde inte hämtas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::technicalDocumentPageTextVersion(Id workshop, Id document, const QString& sha256) const
{
    // A version answer is tiny, so one above 4096 bytes is taken as malformed, hence a format
    // error and not a state error as for the page text.
    return read("/api/workshops/{}/documents/{}/page-text/version", {workshop, document})
        .query("sha256", sha256)
        .maxBytes(4096, Error::format(u"Ogiltigt versionssvar"_s))
        .fallback(u"Sidtextversion kunde inte hämtas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::technicalRevisions(Id workshop, Id document) const
{
    return read("/api/workshops/{}/documents/{}/revisions", {workshop, document})
        .fallback(u"Revisionshistoriken kunde inte hämtas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::changeTechnicalRevision(Id workshop, Id document, const RevisionChange& revision) const
{
    // The tokens go out just as the caller holds them; nothing here compares them with the
    // document.
    return change("/api/workshops/{}/documents/{}/revisions", {workshop, document})
        .body({{"confirmed", true}, {"action", revision.action}, {"target_id", revision.targetId},
            {"revision_token", revision.revisionToken}, {"target_metadata_token", revision.targetMetadataToken}})
        .fallback(u"Revisionen kunde inte sparas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::editTechnicalMetadata(
    Id workshop, Id document, const QString& metadataToken, const Json& metadata) const
{
    return change("/api/workshops/{}/documents/{}/metadata", {workshop, document})
        .body({{"confirmed", true}, {"metadata_token", metadataToken}, {"metadata", metadata}})
        .fallback(u"Dokumentmetadata kunde inte sparas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::documentInventoryPage(Id workshop, const QString& section, Id afterId) const
{
    // No `limit` is sent, so the server decides how long a page is.
    return read("/api/workshops/{}/documents/inventory-picker", {workshop})
        .query("section", section)
        .query("after_id", afterId)
        .fallback(u"Lagerposter kunde inte hämtas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::attachTechnicalDocument(Id workshop, Id document, const Json& identity) const
{
    // `section` and `item_id` are copied out of `identity` and sent beside it, so the caller's
    // object must hold both keys.
    return change("/api/workshops/{}/documents/{}/attach", {workshop, document})
        .body({{"confirmed", true}, {"section", identity["section"]}, {"item_id", identity["item_id"]},
            {"identity", identity}})
        .fallback(u"Dokumentkoppling kunde inte sparas"_s, Error::Kind::State)
        .object();
}

Task<Json> DocumentsApi::detachTechnicalDocument(
    Id workshop, Id document, const QString& section, Id item, const QString& linkToken) const
{
    return change("/api/workshops/{}/documents/{}/detach", {workshop, document})
        .body({{"confirmed", true}, {"section", section}, {"item_id", item}, {"link_token", linkToken}})
        .fallback(u"Dokumentkopplingen kunde inte tas bort"_s, Error::Kind::State)
        .object();
}

Task<qint64> DocumentsApi::technicalPdfUploadLimit(Id workshop) const
{
    const Json answer = co_await get("/api/workshops/{}/documents/upload-limits", {workshop})
                            .timeout(usualLimit)
                            .fallback(u"PDF-gränsen kunde inte hämtas"_s, Error::Kind::State)
                            .object();
    // A missing or non-integer `max_bytes` becomes 0, which falls below the lower bound, so it
    // ends in the same error as a limit out of range. Exactly 1 MiB and exactly 250 MiB are
    // accepted.
    const qint64 limit = answer["max_bytes"].optInt().value_or(0);
    if (limit < mebibyte || limit > largestPdf)
        throw Error::state(u"Ogiltig PDF-gräns"_s);
    co_return limit;
}

// The strings are taken by value because this is a coroutine: the copies live in its frame until
// the upload ends, whatever the caller does with its own.
Task<Json> DocumentsApi::uploadTechnicalPdf(Id workshop, QString title, QString documentType, QString path) const
{
    // Checked before anything is sent. A file of 63 bytes is refused and one of 64 goes through.
    // The server's own limit may be lower; `technicalPdfUploadLimit` asks for it.
    if (const qint64 size = fileSize(path); size < 64 || size > largestPdf)
        throw Error::argument(u"Ogiltig PDF-storlek"_s);
    // The body is the bare PDF, so the title, type and confirmation have to go in the query.
    co_return co_await change("/api/workshops/{}/documents/upload/pdf", {workshop})
        .query("title", title)
        .query("document_type", documentType)
        .query("confirmed", u"true"_s)
        .header("Content-Type", u"application/pdf"_s)
        .fileBody(path)
        .timeout(180s)
        .fallback(u"PDF-import misslyckades"_s)
        .object();
}

Task<QList<Id>> DocumentsApi::previewLegacyDocuments(Id workshop) const
{
    const Json answer = co_await get("/api/workshops/{}/documents/legacy-preview", {workshop})
                            .timeout(usualLimit)
                            .fallback(u"Förhandsgranskning misslyckades"_s)
                            .object();
    co_return mapped(answer["datasheet_ids"].asArray(), &Json::asInt);
}

Task<> DocumentsApi::adoptLegacyDocuments(Id workshop, const QList<Id>& datasheets) const
{
    // Takes the ids that the caller has chosen, such as those from `previewLegacyDocuments`. The
    // task carries no value, so success is simply that it does not throw.
    return change("/api/workshops/{}/documents/legacy-adopt", {workshop})
        .body({{"confirmed", true}, {"datasheet_ids", Json::arrayOf(datasheets)}})
        .timeout(120s)
        .fallback(u"Registrering misslyckades"_s)
        .done();
}

ApiRequest DocumentsApi::read(const char* path, PathIds ids) const
{
    return get(path, ids).timeout(usualLimit).utf8();
}

// Start new writing calls here rather than from `post`: `noRefresh` is what sets a change apart
// from a read, and belongs to the rule that a change is sent exactly once.
ApiRequest DocumentsApi::change(const char* path, PathIds ids) const
{
    return post(path, ids).timeout(usualLimit).utf8().noRefresh();
}

} // namespace dizur
