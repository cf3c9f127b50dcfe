#include "services/api/answer_unpacking.h"

#include "core/error.h"
#include "core/text.h"

#include <QScopeGuard>

#include <zlib.h>

namespace dizur {
namespace {

/// What one call to zlib may add to the body: the bound is checked between calls.
constexpr qsizetype step = 256 * 1024;

QByteArray encodingName(QByteArrayView encoding)
{
    return encoding.trimmed().toByteArray().toLower();
}

Error damaged()
{
    return Error::format(u"Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp."_s);
}

/// Whether a body sent as "deflate" has a wrapping, as the standard asks: zlib's, whose first two bytes pass its own
/// check, or gzip's. Some servers send bare deflate data instead, and browsers read that too.
bool isWrapped(const QByteArrayList& packed)
{
    QByteArray head;
    for (const QByteArray& piece : packed) {
        head += piece.first(std::min(piece.size(), 2 - head.size()));
        if (head.size() == 2)
            break;
    }
    if (head.size() < 2)
        return true;
    const auto first = uint(uchar(head[0]));
    const auto second = uint(uchar(head[1]));
    const bool gzip = first == 0x1f && second == 0x8b;
    const bool zlib = (first & 0x0f) == Z_DEFLATED && (first >> 4) + 8 <= MAX_WBITS && (first * 256 + second) % 31 == 0;
    return gzip || zlib;
}

} // namespace

bool isPackedEncoding(QByteArrayView encoding)
{
    const QByteArray name = encodingName(encoding);
    return !name.isEmpty() && name != "identity";
}

QByteArray unpackedBody(QByteArrayList packed, QByteArrayView encoding, qint64 keepAtMost)
{
    const QByteArray name = encodingName(encoding);
    if (name != "gzip" && name != "x-gzip" && name != "deflate")
        throw Error::format(
            u"Serverns svar är packat med "_s + QString::fromLatin1(name) + u", som Dizur inte kan packa upp."_s);
    QByteArray body;
    if (std::ranges::all_of(packed, &QByteArray::isEmpty))
        return body;
    z_stream stream{};
    // With 32 added to the window's bits, zlib tells gzip's wrapping from its own by the first bytes; negative bits
    // read bare deflate data.
    const bool wrapped = name != "deflate" || isWrapped(packed);
    if (inflateInit2(&stream, wrapped ? MAX_WBITS + 32 : -MAX_WBITS) != Z_OK)
        throw Error(u"Minnet räckte inte till för att packa upp serverns svar."_s);
    const auto end = qScopeGuard([&stream] { inflateEnd(&stream); });
    int result = Z_OK;
    for (QByteArray& piece : packed) {
        stream.next_in = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_in = uInt(piece.size());
        // zlib may hold back output that did not fit, even once it has taken all of the input.
        bool more = true;
        while (more && body.size() <= keepAtMost) {
            if (result == Z_STREAM_END) {
                // A new member of a gzip body that holds several. Bare deflate data has no members, and what
                // follows its end is not part of it.
                if (stream.avail_in == 0)
                    break;
                if (!wrapped || inflateReset(&stream) != Z_OK)
                    throw damaged();
            }
            const qsizetype before = body.size();
            body.resize(before + qsizetype(std::min<qint64>(step, keepAtMost + 1 - before)));
            stream.next_out = reinterpret_cast<Bytef*>(body.data() + before);
            stream.avail_out = uInt(body.size() - before);
            result = inflate(&stream, Z_NO_FLUSH);
            body.resize(body.size() - qsizetype(stream.avail_out));
            // Z_BUF_ERROR only asks for more input.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                throw damaged();
            more = result != Z_BUF_ERROR && (stream.avail_in > 0 || stream.avail_out == 0);
        }
        piece = {};
        if (body.size() > keepAtMost)
            return body;
    }
    if (result != Z_STREAM_END)
        throw damaged();
    return body;
}

} // namespace dizur
