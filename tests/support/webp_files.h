#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>

// WebP files as libwebp's encoder writes their pictures, and animations put together from them.

namespace dizur {

/// A chunk of `type`, padded to an even length.
QByteArray webpChunk(const char* type, const QByteArray& data);
/// The container around `chunks`.
QByteArray webpFile(const QByteArray& chunks);

/// Of one colour: lossless, or lossy at the quality that Qt's writer uses.
QByteArray stillWebp(QSize size, QRgb colour, bool lossless);

/// The chunks of a still picture that code its pixels: its alpha, where it has it apart, and its bitstream.
QByteArray frameChunks(const QByteArray& still);

struct Frame {
    QByteArray chunks;
    QPoint at;
    QSize size;
};

/// An animation on a canvas of `canvas`, whose header says that it has alpha only where `alpha` does.
QByteArray animatedWebp(QSize canvas, const QList<Frame>& frames, bool alpha);

/// An animation of 94 bytes whose header says that it has no alpha: a canvas of 1024 × 1024, and a frame of
/// 16 × 16 at (0, 0) of `colour`.
QByteArray smallFrameOnLargeCanvas(QRgb colour);

} // namespace dizur
