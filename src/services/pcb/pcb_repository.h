#pragma once

#include "core/task.h"
#include "models/pcb/pcb_board.h"

#include <mutex>

namespace dizur {

/// A project's folder of circuit boards: the list boards.json, and a folder of photos for each board.
/// The blocking functions may run on any thread.
class PcbRepository {
public:
    explicit PcbRepository(Id projectId);

    /// Asking for a path creates nothing.
    const QString& dir() const { return m_dir; }
    QString boardsPath() const;
    QString photoFolder(const QString& boardId) const;

    /// The stored boards; none when there is no file.
    QList<PcbBoard> load() const { return parse(readBytes()); }

    /// Nothing when there is no file. It waits for a write that is under way.
    std::optional<QByteArray> readBytes() const;
    /// Fails with `whenNoList` unless the text is an array.
    static QList<PcbBoard> parse(
        const std::optional<QByteArray>& bytes, const QString& whenNoList = u"Ogiltig kretskortskarta"_s);

    /// Whoever writes boards.json holds this from the check that the file is as expected until it has been replaced.
    [[nodiscard]] static std::unique_lock<std::recursive_mutex> lockForWriting();

    /// Copies the file unchanged, once it has proved to be a picture.
    Task<PhotoCopy> copyPhoto(const QString& source, const QString& boardId, PcbSide side) const;

private:
    QString m_dir;
};

/// Whether the board has a photo of that side, and its file is there.
bool hasPhotoFile(const PcbBoard& board, PcbSide side);
bool hasCalibrationPhotos(const PcbBoard& board);

} // namespace dizur
