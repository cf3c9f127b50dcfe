/*
 * Reads and writes the journal's rows for one server address and owner. A new batch is written
 * with its requests, images and image chunks in one transaction; later writes only add receipts or
 * set the closing time. Reading an image puts its chunks together again and checks count, order,
 * sizes and digest before any bytes are returned. Methods that make several dependent writes open
 * their own transaction, while the single-statement ones join that of the caller.
 */
#include "services/intake/save_journal_store.h"

#include "core/database.h"
#include "core/sha256.h"
#include "platform/clock.h"
#include "services/intake/save_journal_database.h"

namespace dizur {
namespace {

// The table refuses larger chunks. Files already written depend on this size too, since
// readChunks() derives the expected count and sizes from it.
constexpr qint64 chunkBytes = 256 * 1024;

// Each fragment holds two placeholders, so the bound values must follow the order in which the
// fragments are put into the statement.
const QString inScope = u"server_url = ? AND owner_id = ?"_s;
const QString ofImage = u"request_id = ? AND image_position = ?"_s;

void insertImage(Database& database, const QString& requestId, qint64 position, const FrozenImage& image)
{
    // The image row goes first, because the chunks refer to it by foreign key.
    database.insert(u"online_inventory_images"_s,
        Json::object({{"request_id", requestId}, {"image_position", position}, {"byte_count", image.bytes.size()},
            {"sha256", image.sha256}}));
    // An image of 600000 bytes gives chunks at offsets 0, 262144 and 524288 with positions 0, 1
    // and 2; the last holds the remaining 75712 bytes.
    for (qint64 offset = 0; offset < image.bytes.size(); offset += chunkBytes) {
        database.executeWithBlob(
            u"INSERT INTO online_inventory_image_chunks (request_id, image_position, chunk_position, data) "
            "VALUES (?, ?, ?, ?)"_s,
            {requestId, position, offset / chunkBytes},
            QByteArrayView(image.bytes).sliced(offset, std::min(chunkBytes, image.bytes.size() - offset)));
    }
}

QByteArray readChunks(Database& database, const QString& requestId, qint64 position, qint64 byteCount)
{
    const QString chunksOfImage = u" FROM online_inventory_image_chunks WHERE "_s + ofImage;
    // Only the positions are fetched here. The data follows one chunk at a time, after the count
    // is known to be right.
    const JsonList chunks = database.query(
        u"SELECT chunk_position"_s + chunksOfImage + u" ORDER BY chunk_position"_s, {requestId, position});
    // The division rounds up: for 600000 bytes, (600000 + 262143) / 262144 gives 3. One chunk more
    // or less is refused.
    if (chunks.size() != (byteCount + chunkBytes - 1) / chunkBytes)
        throw Error::state(u"Bildblock saknas eller är extra."_s);
    QByteArray bytes;
    bytes.reserve(byteCount);
    for (qint64 index = 0; index < chunks.size(); ++index) {
        // The count alone would not show a gap: positions 0, 2 and 3 are three chunks, but index 1
        // finds 2.
        if (chunks.at(index)["chunk_position"].optInt() != index)
            throw Error::state(u"Ogiltig bildblocksordning."_s);
        const auto chunk = database.queryBlob(
            u"SELECT data"_s + chunksOfImage + u" AND chunk_position = ?"_s, {requestId, position, index});
        // Each chunk but the last must be full, and the last must hold exactly what remains of
        // byteCount.
        if (!chunk || chunk->size() != std::min(chunkBytes, byteCount - bytes.size()))
            throw Error::state(u"Skadat bildblock."_s);
        bytes += *chunk;
    }
    return bytes;
}

} // namespace

std::optional<QString> SaveJournalStore::activeBatch() const
{
    return saveJournalDatabase()
        .queryValue(u"SELECT batch_id FROM online_inventory_batches WHERE closed_at IS NULL AND "_s + inScope,
            {m_serverUrl, m_ownerId})
        .optString();
}

std::optional<Json> SaveJournalStore::openBatch(const QString& batchId) const
{
    // A closed batch gives no row, just like an unknown one or one of another account.
    return saveJournalDatabase().queryRow(
        u"SELECT * FROM online_inventory_batches WHERE batch_id = ? AND closed_at IS NULL AND "_s + inScope,
        {batchId, m_serverUrl, m_ownerId});
}

QList<SaveJournalRow> SaveJournalStore::inspect(const QString& batchId) const
{
    // Each request carries the epoch of its batch and the number of its stored images and image
    // receipts, so callers can see whether a row is complete without loading image data.
    const QString sql = uR"(
        SELECT r.*, b.server_epoch,
            (SELECT COUNT(*) FROM online_inventory_images WHERE request_id = r.request_id) AS secured_image_count,
            (SELECT COUNT(*) FROM online_inventory_image_receipts WHERE request_id = r.request_id)
                AS acknowledged_image_count
        FROM online_inventory_requests r JOIN online_inventory_batches b USING (batch_id)
        WHERE batch_id = ? AND %1 ORDER BY position)"_s.arg(inScope);
    return records<SaveJournalRow>(saveJournalDatabase().query(sql, {batchId, m_serverUrl, m_ownerId}));
}

FrozenImage SaveJournalStore::readVerifiedImage(const QString& requestId, qint64 position) const
{
    Database& database = saveJournalDatabase();
    const QString sql = uR"(
        SELECT byte_count, sha256 FROM online_inventory_images
        JOIN online_inventory_requests USING (request_id) JOIN online_inventory_batches USING (batch_id)
        WHERE %1 AND %2)"_s.arg(ofImage, inScope);
    // The join up to the batch limits the image to this account, since the image table itself has
    // no owner.
    const auto image = database.queryRow(sql, {requestId, position, m_serverUrl, m_ownerId});
    if (!image)
        throw Error::state(u"Säkrad bild saknas för detta konto."_s);
    // A size that cannot be read becomes 0 and is refused with the others out of range, before
    // readChunks() reserves memory for it.
    const qint64 byteCount = (*image)["byte_count"].optInt().value_or(0);
    if (byteCount < 1 || byteCount > save_limits::imageBytes)
        throw Error::state(u"Ogiltig bildstorlek."_s);
    // An image's rows are written together and never change, and the digest proves that they were read whole.
    const QByteArray bytes = readChunks(database, requestId, position, byteCount);
    const QString digest = sha256(bytes);
    // The chunk checks prove only sizes and order. A changed byte within a chunk shows up here.
    if (digest != (*image)["sha256"].text())
        throw Error::state(u"Bildens kontrollsumma stämmer inte."_s);
    return {bytes, digest};
}

std::optional<StoredImageReceipt> SaveJournalStore::imageReceipt(const QString& requestId, qint64 position) const
{
    const auto row = saveJournalDatabase().queryRow(
        u"SELECT * FROM online_inventory_image_receipts WHERE "_s + ofImage, {requestId, position});
    if (!row)
        return std::nullopt;
    // A receipt that cannot be decoded is still returned, with a null Json, so a caller can tell
    // it from a missing one. sendImage() counts it as present and does not upload again.
    return StoredImageReceipt{(*row)["parent_sha256"].text(),
        Json::tryParse((*row)["receipt_json"].text().toUtf8()).value_or(Json()), (*row)["acknowledged_at"].text()};
}

void SaveJournalStore::insertBatch(
    const QString& batchId, const QString& epoch, const QList<NewSaveRequest>& requests) const
{
    Database& database = saveJournalDatabase();
    Database::Transaction transaction(database);
    // This runs inside the transaction and gives a clear message. The unique index would also
    // refuse a second open batch.
    if (activeBatch())
        throw Error::state(u"Tidigare sparomgång måste granskas först."_s);
    database.insert(u"online_inventory_batches"_s,
        Json::object({{"batch_id", batchId}, {"server_url", m_serverUrl}, {"owner_id", m_ownerId},
            {"created_at", nowUtc().iso()}, {"server_epoch", epoch}}));
    // Positions count from 0 without gaps, which the closing step requires. The request row must
    // come before its images, as they refer to it.
    for (qsizetype position = 0; position < requests.size(); ++position) {
        const NewSaveRequest& request = requests.at(position);
        database.insert(u"online_inventory_requests"_s,
            Json::object({{"request_id", request.requestId}, {"batch_id", batchId}, {"position", position},
                {"operation", request.intent.operation}, {"target_id", request.intent.targetId},
                {"payload_json", request.payloadText},
                {"image_paths_json", Json::arrayOf(request.intent.imagePaths).encode()}}));
        for (qsizetype image = 0; image < request.images.size(); ++image)
            insertImage(database, request.requestId, image, request.images.at(image));
    }
    transaction.commit();
}

void SaveJournalStore::storeReceipt(const SaveJournalRow& row, const Json& receipt) const
{
    // The last condition keeps the first receipt: storing another for the same request matches no
    // row and changes nothing.
    saveJournalDatabase().update(u"online_inventory_requests"_s,
        Json::object({{"receipt_json", receipt.encode()}, {"acknowledged_at", nowUtc().iso()}}),
        u"request_id = ? AND batch_id = ? AND receipt_json IS NULL"_s, {row.requestId(), row.batchId()});
}

void SaveJournalStore::storeImageReceipt(
    const QString& requestId, qint64 position, const QString& parentSha256, const Json& receipt) const
{
    // A plain insert, so a second receipt for the same image fails. keepImageReceipt() therefore
    // looks for one first.
    saveJournalDatabase().insert(u"online_inventory_image_receipts"_s,
        Json::object({{"request_id", requestId}, {"image_position", position}, {"parent_sha256", parentSha256},
            {"receipt_json", receipt.encode()}, {"acknowledged_at", nowUtc().iso()}}));
}

bool SaveJournalStore::close(const QString& batchId, const QString& epoch) const
{
    // A null epoch never equals a bound value in SQL, so a batch without an epoch cannot be closed
    // here.
    const int changed =
        saveJournalDatabase().update(u"online_inventory_batches"_s, Json::object({{"closed_at", nowUtc().iso()}}),
            u"batch_id = ? AND closed_at IS NULL AND server_epoch = ? AND "_s + inScope,
            {batchId, epoch, m_serverUrl, m_ownerId});
    // A second call finds closed_at already set, changes no row and gives false.
    return changed == 1;
}

} // namespace dizur
