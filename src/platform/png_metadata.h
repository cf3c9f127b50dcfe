#pragma once

#include <QByteArrayView>

// What a PNG holds besides its pixels: texts, a colour profile, chunks of other programs. Its reader keeps the texts
// and the profile, unpacked where they are packed, before it reads a pixel and again after the last one.

namespace dizur {

/// A format error when what the chunks besides the pixels of a PNG cost any reader may pass what a photo's metadata
/// needs: their bytes, with those that a packed text or profile unpacks to, summed over the whole of `bytes`. `start`
/// is where the PNG starts among them, as inside an icon.
void requireSmallPngMetadata(QByteArrayView bytes, qsizetype start = 0);

} // namespace dizur
