#pragma once

#include <QByteArrayList>

namespace dizur {

/// Whether a body sent with this Content-Encoding arrives packed; "identity", or none, is the body as it is.
bool isPackedEncoding(QByteArrayView encoding);

/// The body that a server sent packed with gzip or deflate, as it arrived, unpacked; deflate in zlib's wrapping or
/// bare, as browsers take it. Unpacking stops once it has
/// given `keepAtMost` + 1 bytes, so that the caller tells a body that is larger by its size; the pieces are freed as
/// they are used. An unknown encoding, or a body that is damaged or cut short, is a format error. This takes its time
/// on a large body: run it on a worker.
QByteArray unpackedBody(QByteArrayList packed, QByteArrayView encoding, qint64 keepAtMost);

} // namespace dizur
