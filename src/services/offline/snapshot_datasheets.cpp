/*
 * Goes through a list of component lots one by one and brings the offline PDF copies up to date,
 * gathering status details, a tally and warnings in one shared result. For a lot it asks the
 * server for its documents, records the library's view of them, and then checks every listed
 * document against the cache before fetching it. Failures are caught separately for the status,
 * the document and the lot, so one of them becomes a warning and a count while the pass goes on.
 */
#include "services/offline/snapshot_download.h"

#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/offline/inventory_datasheet_cache.h"

namespace dizur {
namespace {

constexpr auto listLimit = 45s;
constexpr auto fileLimit = 90s;

struct ServerDatasheet {
    Id id = 0;
    Id lotId = 0;
    qint64 size = 0;
    QString digest;

    // A null number becomes 0, which isValidFor() turns down. A value of another type throws out
    // of checkLot(), so the lot's remaining documents are passed over.
    static ServerDatasheet of(const Json& row)
    {
        return {integerOrZero(row["id"]), integerOrZero(row["lot_id"]), integerOrZero(row["size_bytes"]),
            row["sha256"].text()};
    }
    bool isValidFor(Id lot) const
    {
        return isSha256(digest) && id >= 1 && lotId == lot && size >= InventoryDatasheetCache::minBytes
            && size <= InventoryDatasheetCache::maxBytes;
    }
};

// A status only says that a document is stored. The digest comes from the server's own list, and
// only if the entry has the same document ID and lot and a well-formed digest.
std::optional<QString> storedDigest(const Json& status, const JsonList& documents, Id lotId)
{
    if (status["state"].asString() != u"stored")
        return std::nullopt;
    const auto stored = firstWhere(documents, [&](const Json& document) {
        return document["id"] == status["document_id"] && document["lot_id"] == Json(lotId)
            && isSha256(document["sha256"].text());
    });
    return stored ? std::optional((*stored)["sha256"].text()) : std::nullopt;
}

/// All of the lot's documents, or an error.
QList<DatasheetDetail> detailsOf(const Json& library, const JsonList& documents, Id ownerId, const StockLot& lot)
{
    if (!identityNamesLot(library["identity"], ownerId, lot))
        throw Error::format(u"Databladets lageridentitet avviker"_s);
    if (!library["pdf_status"].isArray())
        throw Error::format(u"PDF-status saknas"_s);
    // One malformed status throws away the whole list, so a lot gets all its details or none.
    return mapped(library["pdf_status"].items(), [&](const Json& status) {
        if (!status["url"].isString() || !status["state"].isString())
            throw Error::format(u"Ogiltig dokumentstatus"_s);
        return DatasheetDetail(library["identity"], status, storedDigest(status, documents, lot.id()), nowUtc());
    });
}

class DatasheetPass {
public:
    explicit DatasheetPass(SnapshotDownload job) : m_job(std::move(job)) {}

    Task<DatasheetPassResult> run(QList<StockLot> lots)
    {
        for (const StockLot& lot : std::as_const(lots)) {
            // Such a lot is not counted as checked. With three lots of which one has ID 0, the
            // last progress report says 2 of 3.
            if (lot.id() < 1) {
                fail(u"PDF: komponentlagerpost utan giltigt ID"_s);
                continue;
            }
            const qint64 done = ++m_result.tally.checkedLots;
            m_job.report(
                u"Datablad: %1 av %2 komponenter"_s.arg(intText(done), intText(lots.size())), done, lots.size());
            if (const auto error = co_await failureOf(checkLot(lot)))
                fail(u"PDF-lista lagerpost %1: %2"_s.arg(intText(lot.id()), error->text()));
        }
        co_return m_result;
    }

private:
    void fail(const QString& warning)
    {
        m_result.warnings.append(warning);
        ++m_result.tally.failed;
    }

    Task<> checkLot(StockLot lot)
    {
        const JsonList documents = co_await withTimeout(m_job.api.stock().listInventoryDatasheets(lot.id()), listLimit);
        // A status that cannot be recorded does not keep the lot's PDFs from being fetched.
        if (const auto error = co_await failureOf(recordStatus(lot, documents)))
            fail(u"PDF-status lagerpost %1: %2"_s.arg(intText(lot.id()), error->text()));
        if (documents.isEmpty() && !lot.datasheetUrl().isEmpty())
            ++m_result.tally.linkOnly;

        // A row repeated with the same ID and digest is handled once. The same ID with another
        // digest counts as a document of its own.
        std::set<std::pair<Id, QString>> seen;
        for (const Json& row : documents) {
            const ServerDatasheet document = ServerDatasheet::of(row);
            if (!document.isValidFor(lot.id())) {
                fail(u"PDF för lagerpost %1 har ogiltig servermetadata"_s.arg(lot.id()));
            } else if (seen.emplace(document.id, document.digest).second) {
                ++m_result.tally.serverDocuments;
                if (const auto error = co_await failureOf(store(document)))
                    fail(u"PDF lagerpost %1 dokument %2: %3"_s.arg(
                        intText(lot.id()), intText(document.id), error->text()));
            }
        }
    }

    Task<> recordStatus(StockLot lot, JsonList documents)
    {
        const Json library = co_await withTimeout(
            m_job.api.library().readLibrarySnapshot(m_job.ownerId, sectionKey(StockSection::Components), lot.id()),
            listLimit);
        m_result.details += detailsOf(library, documents, m_job.ownerId, lot);
    }

    Task<> store(ServerDatasheet document)
    {
        if (co_await InventoryDatasheetCache::verified(m_job.ownerId, document.lotId, document.digest)) {
            ++m_result.tally.reused;
            co_return;
        }
        const QByteArray bytes = co_await withTimeout(
            m_job.api.stock().inventoryDatasheetBytes(document.lotId, document.id, document.size), fileLimit);
        // The size is compared first, so bytes of the wrong length are refused without being
        // hashed.
        if (bytes.size() != document.size || co_await inBackground([&] { return sha256(bytes); }) != document.digest)
            throw Error::format(u"PDF-storlek eller SHA-256 avviker"_s);
        co_await InventoryDatasheetCache::save(m_job.ownerId, document.lotId, document.digest, bytes);
        // The copy is checked again from the cache after saving, so a PDF counts as downloaded
        // only when a later pass can reuse it.
        if (!co_await InventoryDatasheetCache::verified(m_job.ownerId, document.lotId, document.digest))
            throw Error::format(u"Offlinefilen klarade inte slutverifieringen"_s);
        ++m_result.tally.downloaded;
    }

    const SnapshotDownload m_job;
    DatasheetPassResult m_result;
};

} // namespace

Task<DatasheetPassResult> downloadDatasheets(SnapshotDownload job, QList<StockLot> lots)
{
    // The pass must live in this coroutine until run() has finished, since run() works on its
    // members. Returning run()'s task without awaiting it would leave that task with a destroyed
    // object.
    DatasheetPass pass(std::move(job));
    co_return co_await pass.run(std::move(lots));
}

} // namespace dizur
