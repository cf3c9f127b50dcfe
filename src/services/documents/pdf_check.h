#pragma once

#include "core/task.h"
#include "models/documents/technical_document.h"

#include <QDateTime>

namespace dizur {

/// The size of the file, when it is a regular file of a size that a library PDF can have and has this digest.
/// It reads the whole file, so keep it off the UI thread. Never fails.
std::optional<qint64> verifiedPdfSize(const QString& path, const QString& sha256);

/// A state error unless a download is exactly the expected PDF.
Task<> requireIntactPdf(QString path, QString sha256, qint64 size);

Error pdfIntegrityError();

/// Checks PDFs for one operation, one at a time and off the UI thread. A file is hashed once, unless it changes.
class PdfChecker {
public:
    /// As verifiedPdfSize().
    Task<std::optional<qint64>> verifiedSize(const QString& path, const QString& sha256);

    /// Starts on a file that will be asked for soon, so that the disk works while the caller does something else.
    void prepare(const QString& path, const QString& sha256) { verifiedSize(path, sha256).detach(); }

    /// For a download that has been verified and moved here.
    void trust(const QString& path);

private:
    using Verdict = Completer<std::optional<qint64>>;
    struct Check {
        QString path;
        qint64 size;
        QDateTime modified;
        Verdict verdict;
    };

    static Check describe(const QString& path);
    static Task<> carryOut(Check check, QString sha256, Task<std::shared_ptr<void>> turn);

    QHash<QString, Check> m_checks;
    TaskQueue m_disk;
};

} // namespace dizur
