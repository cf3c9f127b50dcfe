#pragma once

#include <QByteArray>
#include <QImage>

// WebP read by libwebp alone, into memory that is cleared here before it decodes: the still picture, or the first
// frame of an animation on its canvas, which shows transparent where the frame does not reach.

namespace dizur {

/// Whether the bytes are in WebP's container.
bool isWebp(QByteArrayView bytes);

/// The size that libwebp reads from the file, of the picture or of an animation's canvas. A format error where it
/// reads none, as in a file cut short, where it is larger than a camera's (OversizedPicture), and where the first frame
/// claims more pixels than its bytes can code (requireWholeWebp()).
QSize webpSize(const QByteArray& bytes);

/// A format error unless libwebp reads the whole file, and the frame that is shown, the first, is coded in bytes enough
/// for its pixels: those after it are never decoded.
void requireWholeWebp(const QByteArray& bytes);

/// At `size`, no larger than webpSize(): libwebp scales the frame as it decodes it, weighing each pixel by its opacity.
QImage decodeWebp(const QByteArray& bytes, QSize size);

} // namespace dizur
