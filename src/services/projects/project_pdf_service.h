#pragma once

#include "models/projects/journal_entry.h"

namespace dizur {

struct ProjectPdfImage {
    Id id = 0;
    QByteArray bytes;
    QString caption;
    std::optional<Id> logEntryId;
};

struct ProjectReport {
    Project project;
    QString workshopName;
    QList<JournalEntry> journal;
    JsonList consumption;
    JsonList videos;
    QList<ProjectPdfImage> images;
};

/// Lays a project out as an A4 report.
class ProjectPdfService {
public:
    /// Uses Windows' own fonts where they exist, and otherwise the embedded family that it is given.
    explicit ProjectPdfService(const QString& embeddedFamily);

    /// The PDF file. Slow, and safe on any thread. A picture that cannot be decoded makes it fail.
    QByteArray build(const ProjectReport& report) const;

private:
    QStringList m_families;
    bool m_hasUnicodeFont = false;
};

} // namespace dizur
