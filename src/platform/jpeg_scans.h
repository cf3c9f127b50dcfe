#pragma once

#include <QByteArrayView>

// A JPEG's markers as libjpeg's reader meets them: what it skips by its length, the coded data of each scan, and the
// end of the picture, past which it reads nothing.

namespace dizur {

struct JpegScans {
    /// Every scan that libjpeg may start, and none that it cannot reach: not those of a thumbnail inside a segment that
    /// it skips, nor those of a picture or a video after the end.
    qsizetype count = 0;
    /// Whether the picture's own end of image is there, rather than the bytes running out before it.
    bool ends = false;
};

/// Of bytes that start as a JPEG does.
JpegScans scansOfJpeg(QByteArrayView bytes);

} // namespace dizur
