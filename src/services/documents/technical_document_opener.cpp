/*
 * Fetches the details first, because the size confirmed there limits the download and is compared
 * again with the finished file. The file reaches the reader only after its digest has matched, and
 * isCurrent is asked after each wait so that nothing opens for a user who has moved on.
 */
#include "services/documents/technical_document_opener.h"

#include "core/files.h"
#include "platform/folders.h"
#include "platform/opener.h"
#include "services/documents/pdf_check.h"

namespace dizur {

Task<bool> TechnicalDocumentOpener::open(ApiService api, DocumentVersion version, IsCurrent isCurrent, Id ownerId)
{
    if (ownerId < 1 || !version.isValid())
        throw Error::format(u"Ogiltig dokumentidentitet"_s);
    if (!isCurrent())
        co_return false;
    const TechnicalDocument detail(co_await api.documents().technicalDocumentDetail(ownerId, version.id));
    if (!isCurrent())
        co_return false;
    const qint64 size = detail.confirmedSize(version);

    // Owned by this coroutine until keep(), which is reached only once the reader has been given
    // the path.
    TempFolder folder(Folders::get().temporary(), u"dizur_document_"_s);
    const QString path = folder.file(u"dokument.pdf"_s);
    co_await api.documents().technicalDocumentBytes(ownerId, version.id, path, size);
    if (!isCurrent())
        co_return false;
    co_await requireIntactPdf(path, version.sha256, size);
    if (!isCurrent())
        co_return false;
    Opener::get().openFile(path);
    // The reader reads from here for as long as it is open.
    folder.keep();
    co_return true;
}

} // namespace dizur
