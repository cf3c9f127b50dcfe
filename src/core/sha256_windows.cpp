/*
 * Computes the digest with Windows' CNG: one algorithm handle serves all digests, each object
 * holds a hash of its own, and a failed call throws a state error.
 */
#include "core/sha256.h"

#include "core/error.h"

#include <qt_windows.h>

#include <bcrypt.h>

namespace dizur {
namespace {

void check(NTSTATUS status)
{
    if (!BCRYPT_SUCCESS(status))
        throw Error::state(u"SHA-256 kunde inte beräknas."_s);
}

/// Opened once, which is slow, and shared by all threads.
BCRYPT_ALG_HANDLE algorithm()
{
    // Threads that race here wait for one initialisation. If check() throws, the static stays
    // unset and the next call tries again.
    static const BCRYPT_ALG_HANDLE handle = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        check(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
        return opened;
    }();
    return handle;
}

} // namespace

Sha256::Sha256()
{
    check(BCryptCreateHash(algorithm(), &m_context, nullptr, 0, nullptr, 0, 0));
}

Sha256::~Sha256()
{
    BCryptDestroyHash(m_context);
}

void Sha256::add(QByteArrayView bytes)
{
    // 2.5 GiB goes in as 1 GiB, 1 GiB and 0.5 GiB; an empty view makes no call.
    constexpr qsizetype mostPerCall = 1 << 30; // the length is 32 bits wide
    while (!bytes.isEmpty()) {
        const qsizetype length = std::min(bytes.size(), mostPerCall);
        check(BCryptHashData(m_context, reinterpret_cast<UCHAR*>(const_cast<char*>(bytes.data())), ULONG(length), 0));
        bytes = bytes.sliced(length);
    }
}

QString Sha256::finish()
{
    QByteArray digest(32, Qt::Uninitialized);
    check(BCryptFinishHash(m_context, reinterpret_cast<UCHAR*>(digest.data()), ULONG(digest.size()), 0));
    return QString::fromLatin1(digest.toHex());
}

} // namespace dizur
