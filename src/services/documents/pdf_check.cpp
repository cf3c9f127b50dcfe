/*
 * Compares files with their expected SHA-256 digest and lets several requests share one hash.
 * PdfChecker keeps the size, the modification time and a pending verdict for each path, so a
 * repeated request waits for the first one.
 */
#include "services/documents/pdf_check.h"

#include "core/files.h"
#include "core/sha256.h"

namespace dizur {

std::optional<qint64> verifiedPdfSize(const QString& path, const QString& sha256)
{
    try {
        // What is not a regular file counts as size 0 and fails the range test, before the costly
        // hash.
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
    // An empty result also differs from size, so a failed check and a wrong length both throw.
    if (co_await inBackground([&] { return verifiedPdfSize(path, sha256); }) != size)
        throw pdfIntegrityError();
}

Error pdfIntegrityError()
{
    return Error::state(u"PDF-integritetsfel"_s);
}

Task<std::optional<qint64>> PdfChecker::verifiedSize(const QString& path, const QString& sha256)
{
    const Check now = describe(path);
    const auto earlier = m_checks.constFind(path);
    if (earlier != m_checks.cend() && earlier->size == now.size && earlier->modified == now.modified)
        return earlier->verdict.wait();
    // Stored before the hash starts, so that a request arriving meanwhile finds it. The copies of
    // a Check have to share one verdict.
    m_checks.insert(path, now);
    carryOut(now, sha256, m_disk.enter()).detach();
    return now.verdict.wait();
}

void PdfChecker::trust(const QString& path)
{
    const Check now = describe(path);
    now.verdict.complete(now.size);
    m_checks.insert(path, now);
}

PdfChecker::Check PdfChecker::describe(const QString& path)
{
    const QFileInfo info(path);
    return {path, info.size(), info.lastModified(), {}};
}

Task<> PdfChecker::carryOut(Check check, QString sha256, Task<std::shared_ptr<void>> turn)
{
    // Held to the end of the coroutine, so that hashes do not overlap.
    const auto disk = co_await turn;
    check.verdict.complete(co_await inBackground([&] { return verifiedPdfSize(check.path, sha256); }));
}

} // namespace dizur
