#pragma once

#include "models/printing/three_d_file.h"
#include "models/printing/three_d_origin.h"

#include <QSet>

namespace dizur {

/// The first date in a file name, such as that of IMG_20240131_101500.jpg, if it is a real one.
std::optional<QDate> filenamePhotoDay(const QString& name);

/// {1, 10, 3} for "v1.10.3"; empty for a label that is no version.
QList<qint64> revisionNumbers(const QString& label);

/// An image file of a revision.
struct ThreeDPhoto {
    ThreeDPhoto(ThreeDFile file, ThreeDOrigin origin);

    ThreeDFile file;
    ThreeDOrigin origin;
    Id id;
    std::optional<QDate> day;
    QList<qint64> version;
    QString searchText;

    bool operator==(const ThreeDPhoto& other) const { return file == other.file && origin == other.origin; }
};

/// The final photos, and then the others: by the day in the name, else by version, never by when they were uploaded.
QList<ThreeDPhoto> inGalleryOrder(const QList<ThreeDPhoto>& photos, const QSet<Id>& finalPhotoIds, bool oldestFirst);

} // namespace dizur
