#pragma once

#include <QByteArray>
#include <QSize>

// The headers inside a picture, read before Qt's reader of its format decodes it: which format its bytes name, and so
// which one reader reads it, and whether the bytes can hold the pixels that the reader says it decodes.

namespace dizur {

class Error;

/// "Bilden är inte hel: en del av dess bildpunkter saknas."
Error missingPixels();

/// The format that the first bytes name, of those that are taken: "jpeg", "png", "gif", "webp" or "bmp", each read by
/// its own reader alone. Empty for bytes that name none of them, of no picture. A format error names a picture of
/// another format that its bytes show (TIFF, PBM, PGM, PPM, XBM, XPM, ICO, CUR, ICNS, TGA, WBMP or MNG): none of them
/// is decoded, and no reader of Qt's is asked about it, since some of them decode it whole to tell whether they can.
QByteArray takenFormat(const QByteArray& bytes);

/// Of bytes in a `format` that takenFormat() gives, whose reader says that they decode to `size`, as they are stored.
/// A format error when the bytes could not hold that many pixels at the densest coding of their format (runs of a
/// BMP, codes of a GIF, a PNG's packed rows, a JPEG's bits for each block of 8 × 8), when the pixels that the reader
/// fills are not all in them (a BMP cut short, a GIF whose picture has too little or no image data, a BMP whose pixels
/// start in its headers), or when a GIF's reader tells another size than the one it decodes to. What a PNG holds
/// besides its pixels is bounded before its reader is asked for its size (requireSmallPngMetadata()); WebP is bounded
/// as libwebp reads it (webp_decoding.h).
void inspectPicture(const QByteArray& bytes, const QByteArray& format, QSize size);

} // namespace dizur
