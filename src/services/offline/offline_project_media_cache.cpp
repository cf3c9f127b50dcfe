#include "services/offline/offline_project_media_cache.h"

#include "core/files.h"
#include "core/sha256.h"
#include "platform/clock.h"
#include "platform/delivered_pictures.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {
namespace {

constexpr qint64 maxImageBytes = 80 << 20;

QString areaOf(const AppSettings& settings)
{
    return OfflineLibraryStorage::mediaDirectoryFor(settings, u"projects"_s);
}

QString imagePath(const AppSettings& settings, Id projectId, Id imageId)
{
    if (projectId < 1 || imageId < 1)
        throw Error::format(u"Felaktigt projekt- eller bild-ID."_s);
    return joinPath(areaOf(settings), u"projekt_%1/bilder/bild_%2.bin"_s.arg(intText(projectId), intText(imageId)));
}

/// The digest of each stored image, beside the pictures' folder so that it lists only pictures. A copy from before
/// digests were kept has none, and is trusted as before.
QString digestPath(const QString& imagePath)
{
    return joinPath(
        parentPath(parentPath(imagePath)), u"kontroll"_s, baseNameWithoutExtension(imagePath) + u".sha256"_s);
}

std::optional<QString> storedDigest(const QString& imagePath)
{
    const QString path = digestPath(imagePath);
    return fileExists(path) ? std::optional(QString::fromLatin1(readFile(path))) : std::nullopt;
}

/// Whether the file still has the digest it was stored with.
bool isStored(const QString& path)
{
    if (!fileExists(path) || fileSize(path) == 0)
        return false;
    const auto digest = storedDigest(path);
    return !digest || sha256OfFile(path) == *digest;
}

QList<Id> distinctIds(const JsonList& images)
{
    QList<Id> ids;
    for (const Json& image : images) {
        const Id id = image["id"].optTruncated().value_or(0);
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

/// False when another download has stored the image meanwhile.
bool store(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw Error(u"Servern returnerade en tom bild."_s);
    if (bytes.size() > maxImageBytes)
        throw Error(u"Bild större än 80 MB – hämtas inte automatiskt."_s);
    if (isStored(path))
        return false;
    requireWholeDeliveredPicture(bytes);
    // A damaged copy stays until the new one has replaced it; its digest, once that has happened.
    writeFileSafely(path, bytes,
        {.temporarySuffix = u".hamtas_"_s + intText(nowUtc().microseconds()),
            .mismatchMessage = u"Verifiering av nedladdad bild misslyckades."_s});
    writeFileSafely(digestPath(path), sha256(bytes).toLatin1());
    return true;
}

/// False when the image was already there.
Task<bool> fetchImage(AppSettings settings, ApiService api, Id projectId, Id imageId)
{
    if (co_await inBackground([&] { return isStored(imagePath(settings, projectId, imageId)); }))
        co_return false;
    // Kept exactly as the server delivered it, in any format: store() refuses what is cut or no picture.
    const QByteArray bytes = co_await api.projects().projectImageFile(projectId, imageId, maxImageBytes);
    // The path is found anew: the library may have moved, or its disk gone, during the download.
    co_return co_await inBackground([&] { return store(imagePath(settings, projectId, imageId), bytes); });
}

Task<ProjectMediaResult> fetchImages(AppSettings settings, ApiService api, Id projectId, QList<Id> ids)
{
    areaOf(settings); // without the library the whole call fails, and nothing is fetched
    ProjectMediaResult result{.total = int(ids.size())};
    for (const Id id : std::as_const(ids)) {
        try {
            const bool downloaded = co_await fetchImage(settings, api, projectId, id);
            ++(downloaded ? result.downloaded : result.reused);
        } catch (const Error& error) {
            result.errors.append(u"Bild %1: %2"_s.arg(intText(id), error.message()));
        }
    }
    co_return result;
}

} // namespace

Task<QByteArray> OfflineProjectMediaCache::readImage(Id projectId, Id imageId) const
{
    return inBackground([settings = m_settings, projectId, imageId] {
        const QString path = imagePath(settings, projectId, imageId);
        if (!fileExists(path)) {
            throw Error::state(
                u"Bilden finns inte offline. Anslut till servern och välj Gör tillgängligt offline på projektet."_s);
        }
        QByteArray bytes = readFile(path);
        if (bytes.isEmpty())
            throw Error::format(u"Den sparade projektbilden är tom."_s);
        if (const auto digest = storedDigest(path); digest && sha256(bytes) != *digest)
            throw Error::format(
                u"Den sparade projektbilden är skadad. Anslut till servern och välj Gör tillgängligt offline på projektet, så hämtas den på nytt."_s);
        return bytes;
    });
}

Task<ProjectMediaResult> OfflineProjectMediaCache::prepareImages(
    const ApiService& api, Id projectId, const JsonList& images) const
{
    return fetchImages(m_settings, api, projectId, distinctIds(images));
}

} // namespace dizur
