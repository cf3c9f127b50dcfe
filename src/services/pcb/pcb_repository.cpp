/*
 * Keeps a project's boards.json and its board photos on disk, with every path derived from one
 * project folder. Reads of the list go through the same process-wide lock that writers hold, so a
 * reader meets the list before or after a replacement. Photos take no lock: each copy gets a name
 * of its own.
 */
#include "services/pcb/pcb_repository.h"

#include "core/files.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/images.h"

namespace dizur {

namespace {

// An extension outside the list, or none, becomes ".jpg": "A.PNG" gives ".png", "scan.tiff" gives
// ".jpg". The bytes are not converted.
QString photoExtension(const QString& source)
{
    const QString own = extension(source).toLower();
    return own == u".jpeg" || own == u".png" || own == u".webp" ? own : u".jpg"_s;
}

PhotoCopy copyInto(const QString& folder, const QString& source, PcbSide side)
{
    if (!fileExists(source))
        throw Error::fileSystem(u"Bilden saknas"_s, source);
    const QByteArray bytes = readFile(source);
    requireUsablePicture(bytes);

    // A coarse clock gives two copies the same time, and a photo is never overwritten.
    QString path;
    // If the name for time 1000 is taken, 1001 is tried next, until a free one is found.
    for (qint64 time = nowLocal().microseconds(); path.isEmpty() || fileExists(path); ++time)
        path = joinPath(folder, pcbSideKey(side) + u'_' + intText(time) + photoExtension(source));
    writeFile(path, bytes);
    return {path, imageSize(bytes)};
}

} // namespace

PcbRepository::PcbRepository(Id projectId)
    : m_dir(joinPath(applicationSupportPath(u"pcb_maps"_s), u"project_"_s + intText(projectId)))
{
}

QString PcbRepository::boardsPath() const
{
    return joinPath(m_dir, u"boards.json"_s);
}

QString PcbRepository::photoFolder(const QString& boardId) const
{
    return joinPath(m_dir, boardId);
}

std::optional<QByteArray> PcbRepository::readBytes() const
{
    // Windows cannot replace a file that is open for reading.
    const auto lock = lockForWriting();
    return fileExists(boardsPath()) ? std::optional(readFile(boardsPath())) : std::nullopt;
}

QList<PcbBoard> PcbRepository::parse(const std::optional<QByteArray>& bytes, const QString& whenNoList)
{
    // No file counts as an empty list, not as an error.
    const Json list = bytes ? Json::parse(*bytes) : Json::array();
    if (!list.isArray())
        throw Error::format(whenNoList);
    return records<PcbBoard>(list.asObjects());
}

std::unique_lock<std::recursive_mutex> PcbRepository::lockForWriting()
{
    // Recursive, because a writer that holds it calls readBytes(), which locks again. One mutex
    // serves all projects.
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

Task<PhotoCopy> PcbRepository::copyPhoto(const QString& source, const QString& boardId, PcbSide side) const
{
    // The folder is worked out now and captured by value, so the task does not need this
    // repository.
    return inBackground([folder = photoFolder(boardId), source, side] { return copyInto(folder, source, side); });
}

bool hasPhotoFile(const PcbBoard& board, PcbSide side)
{
    const auto path = board.photo(side);
    return path && fileExists(*path);
}

bool hasCalibrationPhotos(const PcbBoard& board)
{
    return hasPhotoFile(board, PcbSide::Front) && hasPhotoFile(board, PcbSide::Back);
}

} // namespace dizur
