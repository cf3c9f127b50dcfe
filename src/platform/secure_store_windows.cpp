/*
 * Stores each secret as a DPAPI-encrypted file whose name comes from its key. Writing encrypts
 * before it touches the file, and reading gives nothing when the file is missing or cannot be
 * decrypted. encrypt() and decrypt() share blobOf() for input and take() for output.
 */
#include "platform/secure_store.h"

#include "core/files.h"
#include "platform/folders.h"

#include <qt_windows.h>

#include <wincrypt.h>

namespace dizur {
namespace {

// The blob points into `bytes` without copying, so the array must stay alive and unchanged while
// the blob is in use.
DATA_BLOB blobOf(QByteArray& bytes)
{
    return {DWORD(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
}

// Takes over a buffer that DPAPI allocated: copies it, wipes it, as it may hold a decrypted
// secret, and frees it with LocalFree, as DPAPI requires. The blob must not be used afterwards.
QByteArray take(const DATA_BLOB& blob)
{
    QByteArray bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

QByteArray encrypt(QByteArray plain)
{
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw Error(u"Windows kunde inte skydda inloggningen: "_s + qt_error_string(int(GetLastError())));
    return take(out);
}

std::optional<QByteArray> decrypt(QByteArray sealed)
{
    DATA_BLOB in = blobOf(sealed);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    return take(out);
}

// Percent encoding keeps separators out of the file name: the key "a/b" gives "a%2Fb.bin", not a
// file in a subfolder.
QString fileOf(const QString& key)
{
    return joinPath(
        applicationSupportPath(u"secrets"_s), QString::fromLatin1(key.toUtf8().toPercentEncoding()) + u".bin"_s);
}

/// One file for each secret, encrypted through DPAPI with the key of the signed-in Windows user.
class ProtectedFiles : public SecureStore {
public:
    Task<std::optional<QString>> read(QString key) override
    {
        const QString file = fileOf(key);
        // What cannot be decrypted, as after a move to another computer, counts as absent: the user signs in again.
        const auto plain = fileExists(file) ? decrypt(readFile(file)) : std::nullopt;
        co_return plain ? std::optional(QString::fromUtf8(*plain)) : std::nullopt;
    }

    Task<> write(QString key, QString value) override
    {
        writeFileSafely(fileOf(key), encrypt(value.toUtf8()));
        co_return;
    }

    Task<> remove(QString key) override
    {
        removeFile(fileOf(key));
        co_return;
    }
};

} // namespace

SecureStore& SecureStore::system()
{
    static ProtectedFiles store;
    return store;
}

} // namespace dizur
