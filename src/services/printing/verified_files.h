#pragma once

#include "core/task_owner.h"
#include "models/printing/three_d_file.h"
#include "services/api/printing_api.h"

namespace dizur {

inline constexpr qint64 maxThreeDPreviewBytes = 10 * 1024 * 1024;

/// Throws for a picture that is too large, or that differs from its digest if it has one.
Task<QByteArray> fetchVerifiedImage(PrintingApi api, ThreeDImage image);

/// Uploads a file to the revision. An answer that names another digest than the file's is an unclear receipt: the
/// server has stored something, and not this file as it is on the disk.
Task<> uploadVerifiedFile(PrintingApi api, Id revision, QString path);

struct VerifiedSaveTexts {
    QString dialogTitle;
    QString mismatch;
};

/// Downloads a file, checks its digest and only then asks where to save it. A file without a digest is refused.
/// False when the user cancelled, or `owner` was closed meanwhile.
Task<bool> saveVerifiedFile(TaskOwner& owner, PrintingApi api, ThreeDFile file, VerifiedSaveTexts texts);

} // namespace dizur
