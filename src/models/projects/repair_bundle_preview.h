#pragma once

#include <QHash>
#include <QStringList>

namespace dizur {

struct RepairPreviewEntry {
    QString id;
    QStringList attachments;
    qint64 order = 0;
    QString title;
    QString bodyMd;
    QString kind;
    QString evidenceStatus;

    qsizetype attachmentCount() const { return attachments.size(); }
    QString evidenceLabel() const;

    bool operator==(const RepairPreviewEntry&) const = default;
};

struct RepairPreviewMedia {
    QString path;
    qint64 size = 0;

    /// In lower case, with its point.
    QString extension() const;

    bool operator==(const RepairPreviewMedia&) const = default;
};

/// What a repair bundle holds, once it has passed every check. It keeps no file's content.
struct RepairBundlePreview {
    QString bundleId;
    QString zipSha256;
    QString generatedAt;
    QString projectHintTitle;
    QString originLabel;
    bool complete = false;
    QStringList includedSources;
    QStringList missingSources;
    QString notes;
    QList<RepairPreviewEntry> entries;    ///< by `order`
    QHash<QString, qsizetype> dataCounts; ///< by the data file's bare name, such as "measurements"
    QList<RepairPreviewMedia> media;      ///< by path
    qint64 expandedBytes = 0;
    qsizetype fileCount = 0;

    qsizetype imageCount() const;
    qsizetype diagramCount() const;
    qsizetype pdfCount() const;
};

} // namespace dizur
