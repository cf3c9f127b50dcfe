#pragma once

#include <QByteArray>

// The headers inside a picture, read before Qt's reader of its format decodes it: where the bytes cannot hold the
// pixels that it names, where its reader would decode into memory that no check sees, and where what it keeps besides
// the pixels could take any amount of memory.

namespace dizur {

class Error;

/// "Bilden är inte hel: en del av dess bildpunkter saknas."
Error missingPixels();

/// Of bytes in `format`, as Qt's reader names it. A format error when the pixels that the reader fills are not all in
/// the bytes (a BMP or XBM cut short, a GIF whose picture has too little or no image data), when they are more than
/// any reader could find in them (a BMP of runs or a GIF of codes too few for its size, a BMP whose pixels start in
/// its headers, an XBM that names two sizes), when what the format's reader allocates cannot be known before it
/// decodes (MNG, ICNS), when its reader decodes into memory of its own rather than into the black picture that it is
/// given (ICO, CUR, TGA, WBMP, XPM), or when what a PNG holds besides its pixels costs more than a photo's metadata
/// (requireSmallPngMetadata()).
void inspectPicture(const QByteArray& bytes, const QByteArray& format);

} // namespace dizur
