/*
 * Ties project images to journal entries. withImportLinks() copies the links of a repair import
 * into each image's JSON, where repairLogEntryIds() reads them back. imagesForLog() relies on
 * that, so the links must be merged in before it is called. offlineImagesForJournalEntry() widens
 * its result with the images named in the entry's blocks.
 */
#include "models/projects/project_image.h"

#include "core/lists.h"
#include "core/text.h"

#include <QHash>

namespace dizur {
namespace {

constexpr auto importLinksKey = "repair_log_entry_ids";

} // namespace

QString ProjectImage::caption(const QString& fallback) const
{
    const QString stored = m_json["caption"].text();
    return isBlank(stored) ? fallback : stored;
}

QList<Id> ProjectImage::repairLogEntryIds() const
{
    QList<Id> ids;
    for (const Json& element : m_json[importLinksKey].items()) {
        if (const auto id = element.optTruncated())
            ids.append(*id);
    }
    return ids;
}

QString imageCountText(qsizetype count, const QString& adjective)
{
    return joinNonEmpty({intText(count), adjective, count == 1 ? u"bild"_s : u"bilder"_s}, u" ");
}

ProjectImages withImportLinks(const JsonList& images, const JsonList& links)
{
    QHash<Id, Json> entriesOf;
    for (const Json& link : links) {
        // When two links name the same image, the later one replaces the earlier; their entries
        // are not merged.
        if (const auto id = link["image_id"].optTruncated(); id && link["log_entry_ids"].isArray())
            entriesOf.insert(*id, link["log_entry_ids"]);
    }
    return mapped(images, [&](const Json& image) {
        const std::optional<Id> id = ProjectImage(image).id();
        return ProjectImage(id && entriesOf.contains(*id) ? image.with(importLinksKey, entriesOf.value(*id)) : image);
    });
}

ProjectImages imagesForLog(const JournalEntry& entry, const ProjectImages& images)
{
    const std::optional<Id> id = entry.id();
    const std::optional<Id> ownImage = entry.imageId();
    return filtered(images, [&](const ProjectImage& image) {
        // Two absent ids compare equal, so without these guards an entry lacking an id would match
        // every image that has no log entry.
        return (id && (image.logEntryId() == id || image.repairLogEntryIds().contains(*id)))
            || (ownImage && image.id() == ownImage);
    });
}

ProjectImages offlineImagesForJournalEntry(const JournalEntry& entry, const ProjectImages& images)
{
    QList<std::optional<Id>> ids = mapped(imagesForLog(entry, images), &ProjectImage::id);
    ids += mapped(entry.blocks().value_or(JournalBlocks()), &JournalBlock::imageId);
    // Filtering `images` anew keeps their order and gives no image twice for being both linked and
    // named. Blocks without a picture put empty ids in the list, hence the test of image.id().
    return filtered(images, [&](const ProjectImage& image) { return image.id() && ids.contains(image.id()); });
}

} // namespace dizur
