#pragma once

#include "models/documents/page_text.h"
#include "models/documents/revision_group.h"
#include "services/account/app_settings.h"

namespace dizur {

/// A kind of JSON file that is kept beside a PDF. Replacing one moves the old content to its backup.
struct Sidecar {
    QString suffix;
    QString backupSuffix;
    qint64 maxBytes;

    static const Sidecar metadata;
    static const Sidecar pageText;
    static const Sidecar revisions;
};

/// Bytes on the disk, by class of file.
struct DocumentStorageReport {
    qint64 pdf = 0;
    qint64 text = 0;
    qint64 metadata = 0;
    qint64 backup = 0;
    qint64 other = 0;
    std::optional<qint64> free;

    qint64 total() const { return pdf + text + metadata + backup + other; }
};

/// The folder that holds an account's offline documents: the names of its files, and how they are read. The readers
/// may run on any thread, and give nothing for a file that is missing, a link, too large or invalid.
class DocumentFolder {
public:
    /// Where it is right now. Creates it, and throws when the library's disk is missing.
    explicit DocumentFolder(AppSettings settings);

    const QString& path() const { return m_path; }
    /// Whether the library still lies where it did.
    bool isUnchanged() const;
    void requireUnchanged() const;

    QString pdfPath(const DocumentVersion& version) const;
    QString pathOf(const DocumentVersion& version, const Sidecar& sidecar) const;
    QString backupPathOf(const DocumentVersion& version, const Sidecar& sidecar) const;

    /// Every version that has metadata or a backup of it, by id and digest.
    QList<DocumentVersion> versions() const;

    /// These three fall back to the backup. There is no metadata unless it names the verified PDF's size.
    std::optional<TechnicalDocument> metadata(const DocumentVersion& version, std::optional<qint64> pdfSize) const;
    std::optional<PageText> pageText(const DocumentVersion& version) const;
    std::optional<RevisionGroup> revisions(const DocumentVersion& version) const;

    static std::optional<PageText> readPageText(const QString& path, const DocumentVersion& version);
    static std::optional<RevisionGroup> readRevisions(const QString& path, const DocumentVersion& version);

    /// All but the free space.
    DocumentStorageReport measure() const;

private:
    QString file(const DocumentVersion& version, const QString& suffix) const;

    AppSettings m_settings;
    QString m_path;
};

/// The workshop id. Throws an argument error unless the settings are those of a server account and the version, when
/// one is given, is valid.
Id documentOwner(const AppSettings& settings, const std::optional<DocumentVersion>& version = {});

} // namespace dizur
