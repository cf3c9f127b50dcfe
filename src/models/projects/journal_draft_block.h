#pragma once

#include <QString>

namespace dizur {

/// One block of a segment that is about to be saved: a text, or a picture file.
struct JournalDraftBlockData {
    QString text;
    /// Empty for a text block.
    QString imagePath;
    /// Whether the picture stands in the text. Otherwise it is an attachment.
    bool isInline = false;

    bool isImage() const { return !imagePath.isEmpty(); }
    bool operator==(const JournalDraftBlockData&) const = default;
};

} // namespace dizur
