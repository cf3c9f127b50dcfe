#pragma once

#include <QImage>

// Safe on any thread. Bytes that are no picture give a format error.

namespace dizur {

/// The picture upright, whatever its EXIF rotation, and of whichever format its content shows. With `fitWithin` it is
/// scaled down, never up, to fit; a side of 0 there sets no limit.
QImage decodeImage(const QByteArray& bytes, QSize fitWithin = {});

/// The size that decodeImage() gives unscaled, mostly without decoding.
QSize imageSize(const QByteArray& bytes);

/// A format error unless the bytes are a picture whose end is there, as its format marks it: a page of text in the
/// place of a downloaded picture, or one cut short, is refused before it is kept. Reads the headers only.
void requireWholePicture(const QByteArray& bytes);

QByteArray encodePng(const QImage& image);
QByteArray encodeJpeg(const QImage& image, int quality = 90);

} // namespace dizur
