#pragma once

#include <QByteArray>

// A picture kept as the server delivered it may be in a format that this program does not decode: an icon, a TIFF, a
// HEIF photo. Such bytes are told by their own structure, never by a decoder, and are whole when every part that their
// headers name lies within them.

namespace dizur {

enum class DeliveredPicture {
    Other, ///< none of the formats below: a picture that is decoded here, or no picture at all
    Whole,
    Cut,
};

/// What the bytes are as one of the formats that are kept but not decoded here: ICO and CUR, ICNS, TIFF, MNG, PBM, PGM
/// and PPM, XBM, XPM, TGA, WBMP, HEIF and AVIF, and JPEG 2000.
DeliveredPicture undecodedPicture(const QByteArray& bytes);

/// A format error unless the bytes are a whole picture: one that requireWholePicture() takes, or a whole one in a
/// format that is kept as it came without being decoded here. A page of text, or a picture cut short, is refused.
void requireWholeDeliveredPicture(const QByteArray& bytes);

} // namespace dizur
