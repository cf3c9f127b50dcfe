#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// The headers inside a picture, read before Qt's reader of its format decodes it: where that reader reports another
// size than it will decode, where it would leave pixels as the memory held them when the bytes run out, and where what
// it keeps besides the pixels could take any amount of memory.

namespace dizur {

class Error;

/// "Bilden är inte hel: en del av dess bildpunkter saknas."
Error missingPixels();

struct PictureHeaders {
    /// The size that the reader will decode, where it reports another: the PNG inside an icon, whose directory says
    /// at most 256 × 256.
    std::optional<QSize> decodedSize;
};

/// Of bytes in `format`, as Qt's reader names it. A format error when the pixels that the reader fills are not all in
/// the bytes (a BMP or XBM cut short, a GIF whose picture has too little or no image data), when they are more than
/// any reader could find in them (a BMP of runs or a GIF of codes too few for its size, a BMP whose pixels start in
/// its headers, an XBM that names two sizes), when what the format's reader allocates cannot be known before it
/// decodes (MNG, ICNS), or when what a PNG holds besides its pixels, alone or inside an icon, costs more than a photo's
/// metadata (requireSmallPngMetadata()).
PictureHeaders inspectPicture(const QByteArray& bytes, const QByteArray& format);

} // namespace dizur
