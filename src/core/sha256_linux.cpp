/*
 * Computes the digest with OpenSSL's EVP calls, on a context that lives as long as its object, and
 * turns a failed call into a thrown state error.
 */
#include "core/sha256.h"

#include "core/error.h"

#include <openssl/evp.h>

namespace dizur {
namespace {

void check(bool succeeded)
{
    if (!succeeded)
        throw Error::state(u"SHA-256 kunde inte beräknas."_s);
}

EVP_MD_CTX* digestOf(void* context)
{
    return static_cast<EVP_MD_CTX*>(context);
}

} // namespace

Sha256::Sha256()
{
    // Held by a smart pointer until the setup has succeeded: a constructor that throws runs no
    // destructor, so a raw context would leak.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    check(context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr));
    m_context = context.release();
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(digestOf(m_context));
}

void Sha256::add(QByteArrayView bytes)
{
    check(EVP_DigestUpdate(digestOf(m_context), bytes.data(), size_t(bytes.size())));
}

QString Sha256::finish()
{
    QByteArray digest(32, Qt::Uninitialized);
    check(EVP_DigestFinal_ex(digestOf(m_context), reinterpret_cast<unsigned char*>(digest.data()), nullptr));
    return QString::fromLatin1(digest.toHex());
}

} // namespace dizur
