/*
 * Stores PDF datasheets in a folder for each owner and lot, with the SHA-256 of the content as
 * file name, so a copy can be checked without any other record. save() checks the bytes before it
 * writes them, while the readers hash the file anew at each call and remember no verdict.
 * localFiles() is the verified half of copies().
 */
#include "services/offline/inventory_datasheet_cache.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/folders.h"

namespace dizur {
namespace {

const QString suffix = u".pdf"_s;

bool hasDigest(const QString& path, const QString& digest)
{
    // The file is hashed last, once the digest is well formed and the file is there.
    return isSha256(digest) && fileExists(path) && sha256OfFile(path) == digest;
}

} // namespace

bool InventoryDatasheetCache::validHash(const QString& text)
{
    return isSha256(text);
}

QString InventoryDatasheetCache::directory(Id ownerId, Id lotId)
{
    if (ownerId < 1 || lotId < 1)
        throw Error::state(u"Ogiltigt användar-ID eller lagerpost"_s);
    // Owner 7 and lot 42 give a path that ends in user_7/lot_42.
    return joinPath(
        applicationSupportPath(u"dizur_pdf_offline_v1"_s), u"user_"_s + intText(ownerId), u"lot_"_s + intText(lotId));
}

Task<QString> InventoryDatasheetCache::save(Id ownerId, Id lotId, QString digest, QByteArray bytes)
{
    return inBackground([=] {
        // This comes before the path is built, so only a digest computed from these very bytes
        // becomes a file name. Sizes from 64 to 15728640 bytes pass, both ends included.
        if (sha256(bytes) != digest || bytes.size() < minBytes || bytes.size() > maxBytes || !bytes.startsWith("%PDF-"))
            throw Error::state(u"Ogiltig PDF eller SHA-256; inget lagrades offline"_s);
        QString path = joinPath(directory(ownerId, lotId), digest + suffix);
        writeFileSafely(path, bytes, {.temporarySuffix = u".part"_s});
        return path;
    });
}

Task<std::optional<QString>> InventoryDatasheetCache::verified(Id ownerId, Id lotId, QString digest)
{
    return inBackground([=]() -> std::optional<QString> {
        // The digest becomes part of a path below, so other text is turned away first.
        if (!validHash(digest))
            return std::nullopt;
        const QString path = joinPath(directory(ownerId, lotId), digest + suffix);
        return hasDigest(path, digest) ? std::optional(path) : std::nullopt;
    });
}

Task<QStringList> InventoryDatasheetCache::localFiles(Id ownerId, Id lotId)
{
    co_return (co_await copies(ownerId, lotId)).verified;
}

QString InventoryDatasheetCache::damagedLine(const QStringList& damaged, const QString& remedy)
{
    const QStringList names = mapped(damaged, baseName);
    if (names.isEmpty())
        return {};
    // The remedy lands in mid-sentence, before a comma, so it must not end with a full stop.
    if (names.size() == 1)
        return u"Den lokala kopian "_s + names.first() + u" är skadad och öppnas inte. "_s + remedy
            + u", så hämtas den på nytt."_s;
    return u"De lokala kopiorna "_s + names.join(u", "_s) + u" är skadade och öppnas inte. "_s + remedy
        + u", så hämtas de på nytt."_s;
}

Task<DatasheetCopies> InventoryDatasheetCache::copies(Id ownerId, Id lotId)
{
    return inBackground([=] {
        DatasheetCopies copies;
        for (const FolderEntry& entry : listFolder(directory(ownerId, lotId))) {
            const QString digest = entry.name.chopped(suffix.size());
            // Files with other names, such as a .part file left by a broken write, count neither
            // as verified nor as damaged.
            if (!entry.name.endsWith(suffix) || !isSha256(digest))
                continue;
            (hasDigest(entry.path, digest) ? copies.verified : copies.damaged).append(entry.path);
        }
        return copies;
    });
}

} // namespace dizur
