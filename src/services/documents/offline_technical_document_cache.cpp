/*
 * Answers questions about the stored copies of documents and starts the downloads that fill them.
 * Reading methods build a DocumentFolder from the settings, do the disk work in the background and
 * take a copy into account only after its PDF has matched its digest. Writing methods hand over to
 * DocumentWriter or DocumentGroupDownload. Synchronizing wraps such a group download in a start
 * record, a closing record and a flag that keeps other passes out.
 */
#include "services/documents/offline_technical_document_cache.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "models/documents/page_query.h"
#include "platform/clock.h"
#include "services/documents/document_group_download.h"
#include "services/documents/document_sync_history.h"
#include "services/documents/document_sync_preferences.h"
#include "services/documents/pdf_check.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {
namespace {

// Shared by all instances, since each caller may have a cache object of its own. Only synchronize
// holds it; saveGroup merely tests it.
BusyFlag synchronizing;

// Hashes the whole file, so it is called from background work only.
bool hasVerifiedPdf(const DocumentFolder& folder, const DocumentVersion& version)
{
    return verifiedPdfSize(folder.pdfPath(version), version.sha256).has_value();
}

// Sorts each version into one of three cases: verified with metadata, damaged, or not listed at
// all because no file is there. A file whose metadata cannot be had is listed as damaged too, even
// if its digest is right.
LocalListing verifiedSnapshots(const DocumentFolder& folder)
{
    LocalListing listing;
    QList<TechnicalDocument> damaged;
    for (const DocumentVersion& version : folder.versions()) {
        const QString pdf = folder.pdfPath(version);
        if (const auto snapshot = folder.metadata(version, verifiedPdfSize(pdf, version.sha256)))
            listing.documents.append(*snapshot);
        else if (pathType(pdf) == PathType::File)
            // A flipped byte keeps the length, so the metadata still tells which document the copy was.
            damaged.append(folder.metadata(version, fileSize(pdf))
                    .value_or(TechnicalDocument(
                        Json::object({{"id", version.id}, {"title", u"Dokument "_s + intText(version.id)}}))));
    }
    // The id breaks ties, so that documents with equal titles keep the same order from one listing
    // to the next.
    const auto byTitle = [](const TechnicalDocument& snapshot) { return std::pair(snapshot.title(), snapshot.id()); };
    sortBy(listing.documents, byTitle);
    sortBy(damaged, byTitle);
    listing.damagedTitles = mapped(damaged, &TechnicalDocument::title);
    return listing;
}

// Adds one version to the running result. localDocuments counts versions with metadata and
// indexedDocuments those that also have page text, so the difference between them tells how many
// could not be searched.
void searchVersion(const DocumentFolder& folder, const DocumentVersion& version, std::optional<qint64> pdfSize,
    const PageQuery& query, LocalSearchResult& result)
{
    const std::optional<TechnicalDocument> snapshot = folder.metadata(version, pdfSize);
    if (!snapshot)
        return;
    if (++result.localDocuments > maxLibraryDocuments)
        throw Error::state(u"För många lokala dokument"_s);
    const std::optional<PageText> text = folder.pageText(version);
    if (!text)
        return;
    ++result.indexedDocuments;
    for (const DocumentPage& page : text->pages()) {
        const std::optional<QString> excerpt = query.excerptOf(page.text());
        // The total goes on counting after the list is full. With three matching pages more than
        // maxHits, total ends at maxHits + 3 while hits holds maxHits entries. A page without an
        // excerpt leaves the total alone, as the second half of the condition is then not
        // evaluated.
        if (excerpt && ++result.total <= LocalSearchResult::maxHits)
            result.hits.append({version, snapshot->title(), page.number(), *excerpt, page.needsOcr()});
    }
}

QString outcomeLabel(DocumentSyncState state)
{
    switch (state) {
    case DocumentSyncState::Complete: return u"Genomgång avslutad"_s;
    case DocumentSyncState::Partial: return u"Ofullständig"_s;
    case DocumentSyncState::Cancelled: return u"Avbruten"_s;
    default: return u"Stoppad"_s;
    }
}

} // namespace

DocumentFolder OfflineTechnicalDocumentCache::folderFor(const std::optional<DocumentVersion>& version) const
{
    documentOwner(m_settings, version);
    return DocumentFolder(m_settings);
}

Task<std::optional<QString>> OfflineTechnicalDocumentCache::verifiedFile(DocumentVersion version) const
{
    // The folder and the version live in the coroutine's own frame, so the background lambda may
    // refer to them for as long as it is awaited here.
    const DocumentFolder folder = folderFor(version);
    if (!co_await inBackground([&] { return hasVerifiedPdf(folder, version); }))
        co_return std::nullopt;
    co_return folder.pdfPath(version);
}

Task<std::optional<PageText>> OfflineTechnicalDocumentCache::readPageText(DocumentVersion version) const
{
    const DocumentFolder folder = folderFor(version);
    co_return co_await inBackground(
        [&] { return hasVerifiedPdf(folder, version) ? folder.pageText(version) : std::nullopt; });
}

Task<std::optional<RevisionGroup>> OfflineTechnicalDocumentCache::readRevisions(DocumentVersion version) const
{
    const DocumentFolder folder = folderFor(version);
    co_return co_await inBackground(
        [&] { return hasVerifiedPdf(folder, version) ? folder.revisions(version) : std::nullopt; });
}

Task<LocalListing> OfflineTechnicalDocumentCache::listLocal() const
{
    const DocumentFolder folder = folderFor();
    co_return co_await inBackground([&] { return verifiedSnapshots(folder); });
}

Task<LocalSearchResult> OfflineTechnicalDocumentCache::searchLocal(QString query, IsCurrent isCurrent) const
{
    // Parsed before the folder is listed, so a refused query costs no disk work.
    const PageQuery words(query);
    const DocumentFolder folder = folderFor();
    // Throws instead of returning what has been found so far, so that a partial result cannot pass
    // for a full one.
    const auto requireWanted = [&] {
        if (!isCurrent() || !folder.isUnchanged())
            throw Error::state(u"Sökning avbruten"_s);
    };
    LocalSearchResult result;
    const QList<DocumentVersion> versions = co_await inBackground([&] { return folder.versions(); });
    PdfChecker pdfs;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        requireWanted();
        // Prepares this file and the next one, so that the next is hashed while the text of this
        // one is searched. With versions A, B and C the rounds prepare A and B, then B and C, then
        // C alone, as mid() stops at the end. Asking for B twice does not hash it twice, since the
        // checker keeps its first answer while the file is unchanged.
        for (const DocumentVersion& soon : versions.mid(i, 2))
            pdfs.prepare(folder.pdfPath(soon), soon.sha256);
        const DocumentVersion version = versions[i];
        const std::optional<qint64> pdfSize = co_await pdfs.verifiedSize(folder.pdfPath(version), version.sha256);
        co_await inBackground([&] { searchVersion(folder, version, pdfSize, words, result); });
    }
    // Covers a change during the last round, and the case of no versions, where the loop never
    // asks.
    requireWanted();
    co_return result;
}

Task<DocumentStorageReport> OfflineTechnicalDocumentCache::storageReport() const
{
    const DocumentFolder folder(m_settings);
    DocumentStorageReport report = co_await inBackground([&] { return folder.measure(); });
    report.free = co_await OfflineLibraryStorage::documentFreeBytes(folder.path());
    // Asked after both waits, so that figures for a folder that has changed meanwhile are thrown
    // away.
    folder.requireUnchanged();
    co_return report;
}

Task<bool> OfflineTechnicalDocumentCache::save(
    ApiService api, DocumentVersion version, IsCurrent isCurrent, bool refresh) const
{
    co_return co_await DocumentWriter(m_settings, api, isCurrent).save(version, refresh);
}

Task<bool> OfflineTechnicalDocumentCache::savePageText(
    ApiService api, DocumentVersion version, IsCurrent isCurrent, bool refresh) const
{
    co_return co_await DocumentWriter(m_settings, api, isCurrent).savePageText(version, refresh);
}

Task<bool> OfflineTechnicalDocumentCache::saveRevisions(
    ApiService api, DocumentVersion version, IsCurrent isCurrent) const
{
    co_return co_await DocumentWriter(m_settings, api, isCurrent).saveRevisions(version);
}

Task<> OfflineTechnicalDocumentCache::saveGroup(ApiService api, IsCurrent isCurrent,
    std::function<void(const DocumentSyncCounts&)> onProgress, QString documentType) const
{
    // The reverse case is covered in synchronize, which declines while a DocumentGroupDownload is
    // running.
    if (synchronizing)
        throw Error::state(u"En dokumentsynkronisering pågår redan"_s);
    const auto includes = [&](const QString& type) { return documentType.isEmpty() || type == documentType; };
    co_await DocumentGroupDownload(m_settings, api, isCurrent, {.includes = includes, .onProgress = onProgress}).run();
}

Task<QString> OfflineTechnicalDocumentCache::synchronize(ApiService api, IsCurrent isCurrent,
    std::function<bool()> mayContinue, std::function<void(const QString&)> onStatus) const
{
    // No wait lies between this test and the hold below, so two passes on the same thread cannot
    // both get through.
    if (synchronizing || DocumentGroupDownload::isRunning() || !isCurrent())
        co_return u"Synkronisering pågår eller kontot har ändrats."_s;
    // This guard and the next last until the coroutine ends, and so span every wait of the pass.
    const auto libraryStaysPut = OfflineLibraryStorage::beginDocumentOperation();
    const auto onlyPass = synchronizing.hold();
    const auto isWanted = [&] { return isCurrent() && mayContinue(); };
    const DocumentSyncPreferences choice = DocumentSyncPreferences::load(m_settings);
    // Tested before anything is recorded, so a declined pass leaves no trace in the history.
    if (!isWanted() || !choice.enabled())
        co_return u"Synkronisering avstängd eller avbruten."_s;

    const Timestamp started = nowUtc();
    DocumentSyncHistory::record(m_settings, isCurrent, started, DocumentSyncState::Running);
    bool choiceStands = true;
    // The callbacks refer to locals of this coroutine, which therefore have to outlive the run.
    // The single equals sign in mayGoOn is an assignment: it remembers that the preferences were
    // altered during the pass, which decides the outcome further down.
    DocumentGroupDownload download(m_settings, api, isWanted,
        {.includes = [&](const QString& type) { return choice.includes(type); },
            .refresh = true,
            .mayGoOn = [&] { return choiceStands = DocumentSyncPreferences::load(m_settings) == choice; },
            .onProgress =
                [&](const DocumentSyncCounts& counts) {
                    if (onStatus)
                        onStatus(counts.statusText());
                }});

    DocumentSyncState state = DocumentSyncState::Partial;
    // The error is taken as a value, so that a failed pass still reaches its closing record and
    // its status line.
    const std::optional<Error> failure = co_await failureOf(download.run());
    // The order is the ranking: a failure outweighs a cancellation, and a cancellation outweighs
    // complete counts. If the preferences change just as the last document is stored, the pass
    // counts as cancelled. Partial remains for a run that ended without an error but with
    // incomplete counts.
    if (failure)
        state = DocumentSyncState::Stopped;
    else if (!isWanted() || !choiceStands)
        state = DocumentSyncState::Cancelled;
    else if (download.counts().isComplete())
        state = DocumentSyncState::Complete;
    // Asks isCurrent and not isWanted, so a pass that mayContinue has ended still gets its closing
    // record, while a changed account gets none.
    if (isCurrent())
        DocumentSyncHistory::record(m_settings, isCurrent, started, state, download.counts());
    co_return outcomeLabel(state) + u": "_s + download.counts().statusText();
}

} // namespace dizur
