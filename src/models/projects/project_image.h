#pragma once

#include "models/projects/journal_entry.h"

namespace dizur {

/// A project's picture, on the server or in the local store.
class ProjectImage : public Record {
public:
    using Record::Record;

    std::optional<Id> id() const { return m_json["id"].optTruncated(); }
    /// As stored; `fallback` when it is blank.
    QString caption(const QString& fallback = {}) const;
    QString kind(const QString& whenMissing = u"general"_s) const { return m_json["image_kind"].text(whenMissing); }
    QString annotationsJson() const { return m_json["annotations_json"].text(); }
    bool wasSentToAi() const { return !m_json["ai_last_used_at"].isNull(); }
    /// The journal entry that it was uploaded for.
    std::optional<Id> logEntryId() const { return m_json["log_entry_id"].optTruncated(); }
    /// The journal entries that a repair import linked it to.
    QList<Id> repairLogEntryIds() const;
    /// The file of a local project's picture.
    QString path() const { return m_json["path"].text(); }
};
using ProjectImages = QList<ProjectImage>;

/// "1 bild", "2 bilder", or with an adjective "2 kopplade bilder".
QString imageCountText(qsizetype count, const QString& adjective = {});

/// Gives each image that a repair import's link names that link's journal entries.
ProjectImages withImportLinks(const JsonList& images, const JsonList& links);

/// The images that are linked to the entry, in the order of `images`.
ProjectImages imagesForLog(const JournalEntry& entry, const ProjectImages& images);
/// A read copy may lack the links, so here an image that only the entry's content names counts too.
ProjectImages offlineImagesForJournalEntry(const JournalEntry& entry, const ProjectImages& images);

} // namespace dizur
