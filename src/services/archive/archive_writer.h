#pragma once

#include "models/archive/archive_format.h"
#include "models/archive/inventory_archive_part_planner.h"

namespace dizur {

/// Builds one archive in a staging folder inside the chosen one, and moves it out when it is complete. It never
/// overwrites a file. Every call blocks on the disk, so make them from a worker, one at a time.
class ArchiveWriter {
public:
    ArchiveWriter(QString folder, ArchiveIdentity identity);

    /// Creates the staging folder. From then on, end with finish() or, after any failure, discard().
    void begin();
    /// `maxBytes` is the limit for its kind of file.
    ArchivedFile addMedia(const QString& path, const Attachment& file, qint64 maxBytes);
    /// What addMedia() says of a file past its limit; without its size where only the start of it was received.
    static Error tooLarge(const QString& path, qint64 maxBytes, std::optional<qint64> size = std::nullopt);
    /// Gives the parts, the metadata part first.
    QList<ArchivePart> finish(const ArchiveContents& contents);
    /// Removes all that was written, in the chosen folder too, as far as it goes. Gives, for each file or folder that
    /// stayed, why it could not be removed.
    QStringList discard() noexcept;

private:
    QString staged(const QString& name) const;
    QString looseFile(qsizetype index) const;
    void closeMediaPart();
    void writeMetadataPart(const ArchiveContents& contents);
    ArchivePart verifiedPart(const QString& name) const;
    void moveIntoPlace(const QString& name, const QString& whenTaken);

    QString m_folder;
    ArchiveIdentity m_identity;
    QString m_staging;
    InventoryArchivePartPlanner m_planner;
    int m_openPart = 0;
    QList<ArchivedFile> m_openFiles;
    QList<ArchivedFile> m_files;
    QStringList m_partNames;
    qint64 m_mediaBytes = 0;
    QStringList m_moved;
};

} // namespace dizur
