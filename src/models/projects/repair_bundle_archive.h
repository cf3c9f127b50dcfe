#pragma once

#include <QMap>
#include <QStringList>

// The ZIP level of a repair bundle: which names it may hold, and how large they may be.
namespace dizur::repair_bundle {

constexpr qint64 maxZipBytes = 64 << 20;

inline const QString manifestPath = QStringLiteral("manifest.json");
inline const QString journalPath = QStringLiteral("journal.json");
inline const QString transcriptPath = QStringLiteral("raw/transcript.md");
inline const QString originPath = QStringLiteral("origin.json");
inline const QString assetsPath = QStringLiteral("data/assets.json");

/// The bare names of the data files, in the order in which they are checked.
const QStringList& dataNames();
QString dataPath(const QString& name);
/// What every manifest must list.
const QStringList& requiredPaths();

struct File {
    qint64 size = 0;
    QString sha256;
    /// Only of the files named above. Attachments and further sources are just measured.
    QByteArray content;
};
using Files = QMap<QString, File>;

/// Judges the central directory from the raw bytes before anything is inflated.
Files unpack(const QByteArray& zip);

} // namespace dizur::repair_bundle
