#pragma once

#include <QString>

#include <optional>

// A photo from the camera keeps its markings in a file beside it, which exists only while there are any.

namespace dizur {

QString annotationSidecarPath(const QString& photoPath);

/// The photo's annotation list JSON, trimmed; nothing when it has none. Throws when the sidecar cannot be read.
std::optional<QString> annotationsForPath(const QString& photoPath);

/// Replaces the sidecar, or removes it for a blank or empty list. Only the camera dialog calls this.
void storeAnnotationsForPath(const QString& photoPath, const QString& annotationsJson);

/// Never fails. A photo that cannot be removed keeps its sidecar.
void removePhotoAndAnnotations(const QString& photoPath);

} // namespace dizur
