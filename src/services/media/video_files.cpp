#include "services/media/video_files.h"

#include "core/files.h"
#include "platform/clock.h"

#include <QFile>

#include <mutex>

namespace dizur {
namespace {

constexpr QLatin1StringView sidecarSuffix(".dizur-video.json");

bool isFree(const QString& videoPath)
{
    return pathType(videoPath) == PathType::Missing && pathType(videoSidecarPath(videoPath)) == PathType::Missing;
}

} // namespace

QString projectVideoFolder(const QString& root, Id projectId)
{
    return createFolder(joinPath(root, u"Projekt_"_s + intText(projectId)));
}

QString videoSidecarPath(const QString& videoPath)
{
    return videoPath + sidecarSuffix;
}

bool isVideoSidecar(const QString& path)
{
    return path.endsWith(sidecarSuffix);
}

std::optional<LocalWorkshopVideo> readVideoSidecar(const QString& sidecarPath)
{
    const Json json = Json::parse(readFile(sidecarPath));
    if (!json.isObject())
        return std::nullopt;
    // The video is the file beside its sidecar. A sidecar that names another file elsewhere, as one copied into the
    // folder may, must not have that file played, moved or removed as a video.
    LocalWorkshopVideo video = LocalWorkshopVideo::fromJson(json, nowLocal());
    if (video.localPath.isEmpty() || !isSamePath(videoSidecarPath(video.localPath), sidecarPath))
        return std::nullopt;
    return video;
}

void writeVideoSidecar(const LocalWorkshopVideo& video)
{
    writeFileSafely(videoSidecarPath(video.localPath), video.toJson().toUtf8(2));
}

QString claimVideoPath(const QString& folder, const QString& name)
{
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);
    QString path = joinPath(folder, name);
    for (qint64 stamp = nowUtc().microseconds(); !isFree(path); ++stamp)
        path = joinPath(folder, baseNameWithoutExtension(name) + u'_' + intText(stamp) + extension(name));
    if (!QFile(path).open(QIODevice::NewOnly))
        throw Error::fileSystem(u"Filen kunde inte skapas"_s, path);
    return path;
}

} // namespace dizur
