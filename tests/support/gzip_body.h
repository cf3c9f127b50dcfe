#pragma once

#include <QByteArray>

namespace dizur {

/// How a packed body is wrapped: as "Content-Encoding: gzip", as "deflate" in zlib's format, or as bare deflate data,
/// which some servers send for "deflate".
enum class Wrapping { Gzip, Zlib, Raw };

/// `head`, then `piece` `count` times, then `tail`, compressed piece by piece: a gigabyte of blanks fits in a megabyte
/// without ever being held whole.
QByteArray compressed(
    Wrapping wrapping, QByteArrayView head, QByteArrayView piece, qint64 count, QByteArrayView tail = {});

/// The same with gzip's wrapping.
inline QByteArray gzipped(QByteArrayView head, QByteArrayView piece, qint64 count, QByteArrayView tail = {})
{
    return compressed(Wrapping::Gzip, head, piece, count, tail);
}

} // namespace dizur
