/*
 * Digests a buffer or a file in one call, feeding a file piece by piece to one running digest.
 */
#include "core/sha256.h"

#include "core/files.h"

namespace dizur {

QString sha256(QByteArrayView bytes)
{
    Sha256 digest;
    digest.add(bytes);
    return digest.finish();
}

QString sha256OfFile(const QString& path)
{
    Sha256 digest;
    readFileInChunks(path, [&](QByteArrayView chunk) { digest.add(chunk); });
    return digest.finish();
}

} // namespace dizur
