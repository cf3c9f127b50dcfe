#pragma once

#include "core/error.h"

#include <QImage>

#include <functional>

// Safe on any thread. A picture is a JPEG, PNG, WebP, GIF or BMP, named by its first bytes and read by that format's
// reader alone; bytes of any other format give a format error before any reader is asked, and so does a picture
// larger than a camera's, or one whose pixels are not all there or could not all be held in its bytes, found from the
// size that its reader tells before it is decoded. What a picture's bytes leave unwritten shows black, never what the
// memory held before.

namespace dizur {

/// A picture with more pixels than a camera takes, as a forged or generated file can claim in a few megabytes.
class OversizedPicture : public Error {
public:
    explicit OversizedPicture(QSize size);

    /// Such as "22000 × 22000".
    QString dimensions;
};

/// A JPEG sent in more scans than any camera or program writes, as a forged file can, each a pass of the decoder over
/// the whole picture: found from its markers before it is decoded.
class TooManyScans : public Error {
public:
    explicit TooManyScans(int scans);

    int scans;
};

/// An OversizedPicture when a picture of `size` has more pixels than a camera takes: for one that comes decoded.
void requireCameraSize(QSize size);

/// The picture upright, whatever its EXIF rotation, and of whichever format its content shows. With `fitWithin` it is
/// scaled down, never up, to fit; a side of 0 there sets no limit. A JPEG is then read at a fraction of its size, and
/// any other format is decoded whole and scaled without a copy at full size, so that a picture costs no more than its
/// pixels as decoded.
QImage decodeImage(const QByteArray& bytes, QSize fitWithin = {});

/// The size that decodeImage() gives unscaled, as the format's reader tells it without decoding.
QSize imageSize(const QByteArray& bytes);

/// A format error unless the bytes are a picture whose end is there, as its format marks it, and whose pixels are all
/// there, as its headers count them: a page of text in the place of a downloaded picture, or one cut short, is refused
/// before it is kept. Reads the headers only.
void requireWholePicture(const QByteArray& bytes);

/// For tests: `watcher` is called, on the thread that checks it, with the size of each picture that
/// requireWholePicture() checks.
void watchPictureChecks(std::function<void(qsizetype bytes)> watcher);

/// A format error unless the bytes are a whole picture (requireWholePicture()) that decodes, and no larger than a
/// camera's (OversizedPicture): for a picture taken in from outside, which once kept would fail, or show grey where it
/// was cut, in every view. Decodes at a small size, which a JPEG does at a fraction of the cost.
void requireUsablePicture(const QByteArray& bytes);

QByteArray encodePng(const QImage& image);
QByteArray encodeJpeg(const QImage& image, int quality = 90);

} // namespace dizur
