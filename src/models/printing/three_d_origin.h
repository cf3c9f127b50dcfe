#pragma once

#include "models/printing/three_d_record.h"

namespace dizur {

/// The revision that something belongs to.
struct ThreeDOrigin {
    Id partId = 0;
    Id revisionId = 0;
    QString partName;
    QString revisionLabel;

    QString text() const { return partName + u" · "_s + revisionLabel; }
    /// What a search for an item of this name looks through.
    QString searchText(const QString& name) const { return (partName + u' ' + revisionLabel + u' ' + name).toLower(); }

    bool operator==(const ThreeDOrigin&) const = default;
};

} // namespace dizur
