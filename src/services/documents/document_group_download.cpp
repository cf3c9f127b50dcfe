/*
 * Walks the server's document list page by page and stores the documents whose type the plan
 * includes. run creates the folder and the writer that the other methods use, so nothing else may
 * come before it. mayStartNext is asked before each page and document: a changed account or a plan
 * that says stop ends the run quietly, while a moved folder throws.
 */
#include "services/documents/document_group_download.h"

#include "services/offline/offline_library_storage.h"

namespace dizur {
namespace {

// Shared by all objects, so only one group is downloaded at a time.
BusyFlag running;

} // namespace

DocumentGroupDownload::DocumentGroupDownload(AppSettings settings, ApiService api, IsCurrent isCurrent, Plan plan)
    : m_settings(std::move(settings)), m_api(std::move(api)), m_isCurrent(std::move(isCurrent)), m_plan(std::move(plan))
{
}

bool DocumentGroupDownload::isRunning()
{
    return bool(running);
}

Task<> DocumentGroupDownload::run()
{
    if (running)
        throw Error::state(u"En dokumentgrupp hämtas redan"_s);
    const auto libraryStaysPut = OfflineLibraryStorage::beginDocumentOperation();
    const auto onlyRun = running.hold();
    documentOwner(m_settings);
    m_folder.emplace(m_settings);
    m_writer.emplace(m_settings, m_api, m_isCurrent, m_folder);
    m_writer->requireOwnServer();

    // The cursor is the id to list after: 0 starts from the beginning, and a page without a next
    // one ends the loop.
    for (std::optional<Id> cursor = 0; cursor && mayStartNext();) {
        const LibraryPage page = co_await fetchPage(*cursor);
        const QList<TechnicalDocument> documents = chosenDocuments(page);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            if (!mayStartNext())
                co_return;
            // Prepares the current document and the one after it. With three documents, the last
            // round prepares only the third.
            for (const TechnicalDocument& soon : documents.mid(i, 2))
                m_writer->prepare({soon.id(), soon.sha256()});
            co_await store(documents[i]);
        }
        cursor = page.nextAfterId;
    }
}

bool DocumentGroupDownload::mayStartNext() const
{
    if (!m_isCurrent() || (m_plan.mayGoOn && !m_plan.mayGoOn()))
        return false;
    m_folder->requireUnchanged();
    return true;
}

Task<LibraryPage> DocumentGroupDownload::fetchPage(Id afterId)
{
    const Json answer = co_await m_api.documents().listTechnicalDocuments(documentOwner(m_settings), afterId);
    // An answer that arrives after the account has changed is dropped before it is counted or
    // parsed.
    if (!m_isCurrent())
        co_return {};
    const qsizetype size = LibraryPage::sizeOf(answer);
    // Counts every listed document, also those whose type the plan leaves out.
    m_listed += size;
    if (size > LibraryPage::maxItems || m_listed > maxLibraryDocuments)
        throw Error::state(u"Gruppens säkerhetsgräns på 5000 dokument har nåtts"_s);
    co_return LibraryPage::parse(answer, afterId);
}

QList<TechnicalDocument> DocumentGroupDownload::chosenDocuments(const LibraryPage& page) const
{
    QList<TechnicalDocument> documents;
    for (const TechnicalDocument& document : page.documents) {
        if (m_plan.includes(document.type()))
            documents.append(document);
    }
    return documents;
}

Task<> DocumentGroupDownload::store(TechnicalDocument document)
{
    const DocumentVersion version{document.id(), document.sha256()};
    // Without a stored PDF, neither page text nor revisions are tried.
    if (!co_await count(m_writer->save(version, m_plan.refresh), &m_counts.pdf, &m_counts.failed))
        co_return;
    co_await count(m_writer->savePageText(version, m_plan.refresh), &m_counts.text, &m_counts.missingText);
    if (m_plan.refresh)
        co_await count(m_writer->saveRevisions(version), &m_counts.revisions, &m_counts.missingRevisions);
}

Task<bool> DocumentGroupDownload::count(Task<bool> write, int* successes, int* failures)
{
    bool stored = false;
    try {
        stored = co_await write;
    } catch (const DocumentDiskSpaceException&) {
        // Lack of disk space ends the whole run. Any other Error counts as one failure, and the
        // run goes on.
        throw;
    } catch (const Error&) {
        stored = false;
    }
    // Once the account has changed, the result is neither counted nor reported, and store stops
    // after a PDF.
    if (!m_isCurrent())
        co_return false;
    ++*(stored ? successes : failures);
    m_plan.onProgress(m_counts);
    m_folder->requireUnchanged();
    co_return stored;
}

} // namespace dizur
