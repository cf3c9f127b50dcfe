#pragma once

#include "core/task.h"
#include "models/documents/technical_document.h"

namespace dizur {

/// The size of the file, when it is a regular file of a size that a library PDF can have and has this digest.
/// It reads the whole file, so keep it off the UI thread. Never fails.
std::optional<qint64> verifiedPdfSize(const QString& path, const QString& sha256);

/// A state error unless a download is exactly the expected PDF.
Task<> requireIntactPdf(QString path, QString sha256, qint64 size);

Error pdfIntegrityError();

} // namespace dizur
