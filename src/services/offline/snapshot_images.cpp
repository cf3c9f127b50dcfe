/*
 * Brings the stored image files of the fetched items up to date and builds the index that says
 * which images an item has and what is known of each file. The index starts with the entries of
 * sections outside the job, and items are then added one at a time from the server's image lists.
 * A file on disk is hashed and reused if it agrees with its record, and otherwise the image is
 * downloaded, checked and written. Failures become warnings, and the earlier records are kept
 * where there are any.
 */
#include "services/offline/snapshot_download.h"

#include "core/sha256.h"
#include "models/registers/register_item.h"
#include "platform/delivered_pictures.h"

namespace dizur {
namespace {

// 80 × 1,048,576 = 83,886,080 bytes. A file of exactly this size is still accepted.
constexpr qint64 maxImageBytes = qint64(80) << 20;

struct ServerImage {
    Id id = 0;
    QString createdAt;
};

/// What the copy knows of one stored image file.
class ImageMetadata : public Record {
public:
    using Record::Record;
    ImageMetadata(const QString& digest, const QString& createdAt)
        : Record(Json::object({{"sha256", digest}, {"created_at", createdAt}}))
    {
    }

    /// No file has this digest, so the next download fetches the image again.
    static ImageMetadata retry(const QString& createdAt) { return {u"__retry__"_s, createdAt}; }

    bool exists() const { return m_json.isObject(); }
    /// What was never recorded contradicts nothing.
    bool agreesWith(const QString& digest, const QString& createdAt) const
    {
        return m_json["sha256"].text(digest) == digest && m_json["created_at"].text(createdAt) == createdAt;
    }
};

// Keys start with the section, as in "x:7" for an item and "x:7:31" for one of its images, so the
// part before the first colon decides. Entries with an unknown section are kept.
Json withoutSections(const Json& byKey, const StockSections& sections)
{
    Json kept = Json::object();
    for (const auto& [key, value] : byKey.members()) {
        const auto section = sectionFromKey(key.section(u':', 0, 0));
        if (!section || !sections.contains(*section))
            kept.set(key, value);
    }
    return kept;
}

class ImagePass {
public:
    ImagePass(SnapshotDownload job, ImageIndex previous) : m_job(std::move(job)), m_previous(std::move(previous)) {}

    Task<ImagePassResult> run(SectionRows rows)
    {
        // Must come first: updateItem() adds to the index that this prepares, and keepPrevious()
        // looks in the grouping it makes. Items that are gone from the fetched rows drop out of
        // the index, since nothing adds them back.
        co_await inBackground([this] { indexPrevious(); });
        qint64 total = 0;
        for (const auto& [section, items] : rows)
            total += items.size();
        qint64 number = 0;
        for (const auto& [section, items] : rows) {
            for (const Json& row : items) {
                // Counted before the ID check, so that skipped rows do not keep the progress from
                // reaching the total.
                ++number;
                if (integerOrZero(row["id"]) < 1)
                    continue;
                m_job.report(
                    u"Bilder för %1: %2 av %3 artiklar"_s.arg(sectionKey(section), intText(number), intText(total)),
                    number, total);
                co_await updateItem(section, StockItem(row));
            }
        }
        co_return m_result;
    }

private:
    void indexPrevious()
    {
        m_result.index = {
            withoutSections(m_previous.images, m_job.sections), withoutSections(m_previous.metadata, m_job.sections)};
        // Groups the records by item, so "x:7:31" goes under "x:7". keepPrevious() can then find
        // an item's records without searching them all.
        for (const auto& [key, value] : m_previous.metadata.members())
            m_previousMetadataByItem[key.section(u':', 0, 1)].set(key, value);
    }

    Task<QList<ServerImage>> listImages(StockSection section, StockItem item) const
    {
        // A section without a register kind is served by the stock API instead. storeImage() makes
        // the same choice.
        const auto kind = registerKindOf(section);
        const auto listed = co_await (kind ? m_job.api.registers().listWorkshopItemImages(*kind, item.id())
                                           : m_job.api.stock().listInventoryImages(item.id()));
        QList<ServerImage> images;
        for (const Json& image : listed)
            images.append({integerOrZero(image["id"]), image["created_at"].text()});
        // When the server lists no images, the item's thumbnail stands in for them. Without a
        // thumbnail the ID is 0, which the next step removes, and the list ends up empty.
        if (images.isEmpty())
            images.append(ServerImage{item.thumbnailImageId().value_or(0), {}});
        images.removeIf([](const ServerImage& image) { return image.id < 1; });
        co_return images;
    }

    Task<> updateItem(StockSection section, StockItem item)
    {
        const QString itemKey = OfflineInventorySnapshot::itemKey(section, item.id());
        QList<ServerImage> images;
        try {
            images = co_await listImages(section, item);
        } catch (const Error& error) {
            // A list that could not be fetched says nothing about the images, so the earlier
            // entries stay instead of the item being shown without any.
            keepPrevious(itemKey);
            m_result.warnings.append(itemKey + u": "_s + error.text());
            co_return;
        }
        Json ids = Json::array();
        for (const ServerImage& image : std::as_const(images)) {
            // Added before the download is tried, so the index names the image even if its file
            // could not be fetched.
            ids.append(image.id);
            const QString key = itemKey + u':' + intText(image.id);
            ImageMetadata metadata(m_previous.metadata[key]);
            try {
                metadata = ImageMetadata(co_await storeImage(section, item.id(), image, metadata), image.createdAt);
            } catch (const Error& error) {
                // An earlier record is left as it was. Its old creation time then differs from a
                // changed image's new one, which leads to another download next time. Without a
                // record, a file on disk would be accepted unseen, and the retry mark prevents
                // that.
                if (!metadata.exists())
                    metadata = ImageMetadata::retry(image.createdAt);
                m_result.warnings.append(u"%1 bild %2: %3"_s.arg(itemKey, intText(image.id), error.text()));
            }
            m_result.index.metadata.set(key, metadata);
        }
        m_result.index.images.set(itemKey, ids);
    }

    void keepPrevious(const QString& itemKey)
    {
        if (!m_previous.images.has(itemKey))
            return;
        m_result.index.images.set(itemKey, m_previous.images[itemKey]);
        m_result.index.metadata.merge(m_previousMetadataByItem.value(itemKey));
    }

    /// Gives the digest of the stored file.
    Task<QString> storeImage(StockSection section, Id itemId, ServerImage image, ImageMetadata known)
    {
        const std::optional<QString> onDisk = co_await inBackground([&] {
            const auto path = m_job.files.storedImage(section, itemId, image.id);
            return path ? std::optional(sha256OfFile(*path)) : std::nullopt;
        });
        // A file whose content has changed on disk, or an image with another creation time on the
        // server, is downloaded again.
        if (onDisk && known.agreesWith(*onDisk, image.createdAt)) {
            ++m_result.reused;
            co_return *onDisk;
        }
        const auto kind = registerKindOf(section);
        const QByteArray bytes =
            co_await (kind ? m_job.api.registers().workshopItemImageBytes(*kind, itemId, image.id, false, maxImageBytes)
                           : m_job.api.stock().inventoryImageBytes(itemId, image.id, false, maxImageBytes));
        if (bytes.isEmpty() || bytes.size() > maxImageBytes)
            throw Error::state(u"Tom bild eller fil över 80 MB."_s);
        const QString digest = co_await inBackground([&] {
            // Comes before the write, so a picture that is turned down here does not replace the
            // file already stored.
            requireWholeDeliveredPicture(bytes); // kept as delivered, in any format
            m_job.files.writeImage(section, itemId, image.id, bytes);
            return sha256(bytes);
        });
        ++m_result.downloaded;
        co_return digest;
    }

    const SnapshotDownload m_job;
    const ImageIndex m_previous;
    QHash<QString, Json> m_previousMetadataByItem;
    ImagePassResult m_result;
};

} // namespace

Task<ImagePassResult> downloadImages(SnapshotDownload job, SectionRows rows, ImageIndex previous)
{
    ImagePass pass(std::move(job), std::move(previous));
    co_return co_await pass.run(std::move(rows));
}

} // namespace dizur
