/*
 * Reads, writes and removes a photo's annotation JSON, with `annotationSidecarPath` as the one
 * place that decides the file's name.
 */
#include "services/media/annotation_sidecar.h"

#include "core/files.h"
#include "core/text.h"

namespace dizur {

QString annotationSidecarPath(const QString& photoPath)
{
    // The photo's extension stays in the name, so `a.jpg` and `a.png` in one folder get separate
    // sidecars.
    return photoPath + u".dizur-annotations.json"_s;
}

std::optional<QString> annotationsForPath(const QString& photoPath)
{
    const QString sidecar = annotationSidecarPath(photoPath);
    if (!fileExists(sidecar))
        return std::nullopt;
    return nonBlank(QString::fromUtf8(readFile(sidecar)));
}

void storeAnnotationsForPath(const QString& photoPath, const QString& annotationsJson)
{
    const bool hasAny = !isBlank(annotationsJson) && trim(annotationsJson) != u"[]";
    if (hasAny)
        writeFileSafely(annotationSidecarPath(photoPath), annotationsJson.toUtf8());
    else
        removeFile(annotationSidecarPath(photoPath));
}

void removePhotoAndAnnotations(const QString& photoPath)
{
    if (tryRemove(photoPath))
        tryRemove(annotationSidecarPath(photoPath));
}

} // namespace dizur
