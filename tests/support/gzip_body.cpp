/*
 * Packs a body of any length through one zlib stream, feeding it the repeated piece again and
 * again, so that only the packed output grows in memory.
 */
#include "support/gzip_body.h"

#include <zlib.h>

#include <stdexcept>

namespace dizur {
namespace {

void compress(z_stream& stream, QByteArray& out, QByteArrayView bytes, int flush)
{
    // zlib's input pointer is not const, though deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    do {
        char buffer[1 << 16];
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        // Other results pass: when the last round filled the buffer exactly, deflate may report
        // that it had nothing left to do.
        if (deflate(&stream, flush) == Z_STREAM_ERROR)
            throw std::runtime_error("deflate");
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
}

} // namespace

QByteArray compressed(Wrapping wrapping, QByteArrayView head, QByteArrayView piece, qint64 count, QByteArrayView tail)
{
    z_stream stream{};
    // 15 bits of window: 16 more ask for gzip's wrapping, and a negative count for none.
    const int windowBits = wrapping == Wrapping::Gzip ? 15 + 16 : wrapping == Wrapping::Zlib ? 15 : -15;
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    QByteArray out;
    compress(stream, out, head, Z_NO_FLUSH);
    for (qint64 done = 0; done < count; ++done)
        compress(stream, out, piece, Z_NO_FLUSH);
    // Needed even for an empty tail, since finishing writes out what zlib still holds and the end
    // of the stream.
    compress(stream, out, tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

} // namespace dizur
