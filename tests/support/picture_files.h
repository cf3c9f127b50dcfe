#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// Pictures as a forged or broken file holds them, made in a few bytes.

namespace dizur {

/// Whether this build's image plugins read `format`: the Windows build leaves out TIFF and MNG, for one.
bool qtReads(const char* format);

/// Of one dark green, as Qt writes the format.
QByteArray sample(QSize size, const char* format);

/// An ICO (type 1) or CUR (type 2) of one entry, whose directory says 256 × 256, as it does for any PNG inside.
QByteArray iconHolding(const QByteArray& png, int type = 1);

/// An ICNS of one entry for each PNG, in their order.
QByteArray appleIconHolding(const QList<QByteArray>& pngs);

/// `png` with `count` chunks of `type` holding `data`, after its header or, with `afterPixels`, before its end.
QByteArray pngWith(
    const QByteArray& png, const char* type, const QByteArray& data, int count = 1, bool afterPixels = false);

/// The data of a chunk of `type` (zTXt, iTXt or iCCP) whose packed part unpacks to `unpacked` bytes of text.
QByteArray packedChunkData(const char* type, qint64 unpacked);

/// An MNG whose header names its size, and nothing to draw.
QByteArray mngOf(QSize size);

/// A BMP whose header claims `size`, with 1 KB of pixels.
QByteArray bmpClaiming(QSize size);

/// A BMP of 16 × 16 pixels of 256 colours coded in runs: each of `rows` rows one run, then the end of the bitmap unless
/// `ends` is false.
QByteArray runCodedBmp(int rows, bool ends = true);

/// A BMP of 256 greys, of which colour `plantedByte` alone is magenta, with `pixels` as they are stored, and its pixel
/// offset moved by `offsetMoved` (below 0 into its headers): 8 bits to a pixel, coded in runs of 8 bits unless `rows`.
QByteArray greyBmp(QSize size, const QByteArray& pixels, bool rows = false, int offsetMoved = 0);

/// The byte that plantInFreedMemory() leaves, as the address sanitizer also does in what it hands out.
constexpr quint8 plantedByte = 0xBE;
/// Leaves plantedByte in blocks of `bytes` that were freed, as memory that a decoder may be given without clearing it.
void plantInFreedMemory(qsizetype bytes);

/// The picture as decodeImage() gives it, whole or to fit within `fitWithin`, after plantedByte is left in freed blocks
/// of the sizes that it takes as it is decoded, and that one of 32 × 32 takes, as a palette or as colours. Under the
/// address sanitizer every block that is handed out holds it in its first 4 KB; elsewhere freed blocks of a size serve
/// the next requests of that size.
QImage decodedAfterPlanting(const QByteArray& bytes, QSize fitWithin = {});
/// Whether a pixel of the picture shows plantedByte in each of its colours: memory that its decoder did not write.
bool showsPlanted(const QImage& image);

/// A GIF of black, red, green and blue whose picture codes the first `coded` of its pixels, each in a code of its own.
/// Its screen has the size of its picture, unless `screen` is given.
QByteArray gifCoding(QSize size, int coded, QSize screen = {});
/// The colour that gifCoding() gives a pixel, by its place in the picture: 0 to 3.
int gifColourAt(int pixel);

/// A TGA of true colour with `bytes` of its pixels, and the footer by which Qt's reader knows it.
QByteArray tgaWith(QSize size, int bytes);

/// A BMP of 34 bytes whose info header says it is 16 bytes long, which Qt's reader reads as the header of OS/2, with
/// sides of 16 bits: 15000 × 16000 at 24 bits, and no pixels.
QByteArray bmpOfShortHeader();
/// A GIF of 35 bytes whose screen is 0 × 0, which Qt's reader sizes by its frame of one pixel at (15999, 14999).
QByteArray gifOfFarFrame();
/// A GIF whose screen of 16000 × 15000 holds a picture of one pixel, which Qt's reader measures as 1 × 1 and decodes
/// whole: a comment of 15 KB gives it bytes enough for the screen's codes.
QByteArray gifOfCommentedScreen();
/// A TIFF of one pixel whose 1,000 tags of its own each point at one block of 1 MiB, which its reader reads for each.
QByteArray tiffOfManyTags();

} // namespace dizur
