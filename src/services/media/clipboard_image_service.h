#pragma once

#include "core/task.h"

#include <QImage>

namespace dizur {

/// Moves pictures between the application and the system's clipboard.
class ClipboardImageService {
public:
    /// Take a number when the user asks for a copy, before any slow preparation. A newer number overtakes it.
    static int nextCopyRequest();

    /// Tries again for a moment while another program holds the clipboard. An overtaken copy ends silently.
    static Task<> copyImage(QImage image, int request);

    /// The clipboard's picture as a PNG file in a new temporary folder, both of which belong to the caller.
    /// Nothing when the clipboard holds no picture. One that is larger than a camera's, or a JPEG of more scans than
    /// any camera writes, is refused in those words, and any other that a picked file would be refused for as
    /// unreadable.
    static Task<std::optional<QString>> pasteImageToTemp();
};

} // namespace dizur
