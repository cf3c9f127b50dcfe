/*
 * Talks to the server about one owner's document library and checks what comes back before a
 * caller sees it. Reads go through parsers that are given the requested position or id along with
 * the answer. Edits send tokens taken from the caller's copies and compare the reply with the
 * intended change, so an unclear reply throws even though the server may have acted. The import
 * differs: it measures and hashes the local file first, uploads it, and then turns the receipt
 * into an outcome. Nothing here sends a request twice.
 */
#include "services/documents/document_library_client.h"

#include "core/files.h"
#include "core/sha256.h"
#include "core/text.h"
#include "models/stock/stock_section.h"

namespace dizur {
namespace {

// Counts all sections together and is tested after each page is added: 5000 items pass, 5001
// throw.
constexpr int maxStockItems = 5000;
constexpr qint64 minPdfBytes = 64;

// What the file was before the upload; importPdf() holds the receipt against it.
struct LocalPdf {
    qint64 size;
    QString sha256;
};

LocalPdf examine(const QString& path, qint64 limit)
{
    const qint64 size = fileSize(path);
    // Both bounds are inclusive, so 64 bytes pass and 63 do not. The size comes first, so that a
    // file far over the limit is not read through for its hash.
    if (size < minPdfBytes || size > limit)
        throw Error::argument(u"Ogiltig PDF-storlek"_s);
    return {size, sha256OfFile(path)};
}

} // namespace

Task<LibraryPage> DocumentLibraryClient::list(Id afterId) const
{
    co_return LibraryPage::parse(co_await m_api.documents().listTechnicalDocuments(m_owner, afterId), afterId);
}

Task<DocumentHitPage> DocumentLibraryClient::search(QString query, qint64 offset) const
{
    co_return DocumentHitPage::parse(
        co_await m_api.documents().searchTechnicalDocuments(m_owner, query, offset), offset);
}

Task<> DocumentLibraryClient::saveMetadata(TechnicalDocument document, Json metadata) const
{
    const TechnicalDocument reply(
        co_await m_api.documents().editTechnicalMetadata(m_owner, document.id(), document.metadataToken(), metadata));
    // A throw here does not mean that nothing was saved, only that the reply does not prove it.
    if (!confirmsMetadata(reply, document, metadata))
        throw Error::state(u"Oklar metadata-kvittens"_s);
}

Task<QList<StockItemIdentity>> DocumentLibraryClient::stockItems(IsCurrent isCurrent) const
{
    QList<StockItemIdentity> items;
    for (const StockSection section : stockSections) {
        // Each section starts again from 0. Once isCurrent() turns false, the remaining sections
        // are passed over too and the partial list is returned without any mark, so the caller
        // must ask isCurrent() itself before using it.
        for (Id cursor = 0; isCurrent();) {
            const Json page = co_await m_api.documents().documentInventoryPage(m_owner, sectionKey(section), cursor);
            for (const StockItemIdentity& item : records<StockItemIdentity>(page["items"].asArray())) {
                if (!item.belongsTo(m_owner, sectionKey(section)))
                    throw Error::format(u"Ogiltig lageridentitet"_s);
                items.append(item);
            }
            if (items.size() > maxStockItems)
                throw Error::state(u"För många lagerposter"_s);
            const Json& next = page["next_after_id"];
            if (next.isNull())
                break;
            // The cursor must grow, or the same pages would be fetched forever: after cursor 40, a
            // next value of 40 or 12 throws. An empty optional compares as less than any number,
            // so it ends here as well.
            if (next.optInt() <= cursor)
                throw Error::format(u"Ogiltig sidgräns"_s);
            cursor = next.asInt();
        }
    }
    co_return items;
}

Task<> DocumentLibraryClient::attach(TechnicalDocument document, StockItemIdentity item) const
{
    const TechnicalDocument reply(co_await m_api.documents().attachTechnicalDocument(m_owner, document.id(), item));
    if (!confirmsLink(reply, document, item))
        throw Error::state(u"Oklar kvittens"_s);
}

Task<> DocumentLibraryClient::detach(TechnicalDocument document, DocumentLink link) const
{
    const TechnicalDocument reply(co_await m_api.documents().detachTechnicalDocument(
        m_owner, document.id(), link.section(), link.itemId(), link.token()));
    if (!confirmsRemoval(reply, document, link))
        throw Error::state(u"Oklar kopplingskvittens"_s);
}

Task<RevisionGroup> DocumentLibraryClient::revisions(Id documentId) const
{
    co_return RevisionGroup::forEditing(co_await m_api.documents().technicalRevisions(m_owner, documentId), documentId);
}

Task<> DocumentLibraryClient::changeRevision(Id documentId, RevisionGroup group, RevisionChoice change) const
{
    // Both the group's token and the target's own token go along, so the request names the state
    // that the user chose from.
    const Json reply = co_await m_api.documents().changeTechnicalRevision(
        m_owner, documentId, {change.actionKey(), change.target.id(), group.token(), change.target.metadataToken()});
    if (!group.isChangedIn(reply, change))
        throw Error::state(u"Oklar revisionskvittens"_s);
}

Task<qint64> DocumentLibraryClient::uploadLimit() const
{
    return m_api.documents().technicalPdfUploadLimit(m_owner);
}

Task<ImportResult> DocumentLibraryClient::importPdf(DocumentImportDraft draft, qint64 limit, IsCurrent isCurrent) const
{
    // An error while measuring or hashing becomes an empty result, and nothing has been sent at
    // that point.
    const std::optional<LocalPdf> pdf = co_await orNothing(inBackground([&] { return examine(draft.path, limit); }));
    if (!pdf)
        co_return {ImportOutcome::LocalFailure};
    // The last chance to give up without a trace; after this the server may hold the file.
    if (!isCurrent())
        co_return {ImportOutcome::Abandoned};
    // The file is streamed. Should it change after it was hashed, the receipt will not match.
    // Whatever the upload met, a refusal, a time-out or no connection, leaves no receipt that shows the file stored:
    // the user checks the library before sending it again.
    Json answer;
    try {
        answer = co_await m_api.documents().uploadTechnicalPdf(m_owner, trim(draft.title), draft.type, draft.path);
    } catch (const Error&) {
        co_return {ImportOutcome::UnclearReceipt};
    }
    const TechnicalDocument receipt(answer);
    // Size and hash must both match what was measured before sending; one alone leaves the outcome
    // unclear.
    co_return {receipt.sha256() == pdf->sha256 && receipt.sizeBytes() == pdf->size ? ImportOutcome::Verified
                                                                                   : ImportOutcome::UnclearReceipt};
}

Task<QList<Id>> DocumentLibraryClient::legacyIds() const
{
    return m_api.documents().previewLegacyDocuments(m_owner);
}

Task<> DocumentLibraryClient::adoptLegacy(QList<Id> ids) const
{
    return m_api.documents().adoptLegacyDocuments(m_owner, ids);
}

} // namespace dizur
