#include "services/documents/pdf_check.h"

#include "core/files.h"
#include "core/sha256.h"

namespace dizur {

std::optional<qint64> verifiedPdfSize(const QString& path, const QString& sha256)
{
    try {
        const qint64 size = pathType(path) == PathType::File ? fileSize(path) : 0;
        if (size >= 1 && size <= maxPdfBytes && sha256OfFile(path) == sha256)
            return size;
        return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

Task<> requireIntactPdf(QString path, QString sha256, qint64 size)
{
    if (co_await inBackground([&] { return verifiedPdfSize(path, sha256); }) != size)
        throw pdfIntegrityError();
}

Error pdfIntegrityError()
{
    return Error::state(u"PDF-integritetsfel"_s);
}

} // namespace dizur
