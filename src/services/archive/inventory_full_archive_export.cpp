/*
 * Writes the whole online stock, with its pictures and datasheets, to an archive in a folder the
 * user picks. A run reads a snapshot, archives the attachments lot by lot, and then reads the
 * stock and the attachment lists a second time. The archive is finished only if both readings have
 * the same fingerprints; a failure while reading or writing discards what was written. The
 * contents object gathers the index while the writer stores the files, and both are filled in
 * step. Checks, hashing and file work run in the background, between awaited requests.
 */
#include "services/archive/inventory_full_archive_export.h"

#include "core/files.h"
#include "core/text.h"
#include "models/archive/archive_checks.h"
#include "platform/clock.h"
#include "platform/pickers.h"
#include "services/api/api_service.h"
#include "services/archive/archive_writer.h"

#include <QRandomGenerator>
#include <QSet>

namespace dizur {
namespace {

// Ten bytes from the system's random generator, written as 20 hexadecimal digits. The cast keeps
// the low eight bits of each generated number.
QString uid()
{
    QByteArray bytes(10, Qt::Uninitialized);
    std::ranges::generate(bytes, [] { return char(QRandomGenerator::system()->generate()); });
    return QString::fromLatin1(bytes.toHex());
}

// Turns a typed listing into plain JSON records, the form in which the snapshot is checked and
// compared.
template <class Row>
Task<JsonList> asJson(Task<QList<Row>> listing)
{
    co_return Json::arrayOf(co_await listing).items();
}

/// A lot of any section, with what the first reading found for it.
struct ReadLot {
    StockSection section;
    Id id;
    Json record;
    // Kept as the server listed them, because requireSameAttachments() compares them with a later
    // listing.
    JsonList images;
    // This and the sources stay empty for lots that are not components.
    JsonList datasheets;
    JsonList sources;

    bool isComponent() const { return section == StockSection::Components; }
    QString key() const { return sectionKey(section) + u'/' + intText(id); }
};

/// A datasheet listed under the lot that names another lot would be archived as this lot's. One that names no lot is
/// taken as the lot's.
JsonList requireOwn(JsonList datasheets, Id lot)
{
    for (const Json& datasheet : std::as_const(datasheets)) {
        if (!datasheet["lot_id"].isNull() && datasheet["lot_id"] != Json(lot))
            throw Error::state(u"Datablad "_s + datasheet["id"].text(u"utan ID"_s) + u" i listan för lagerpost "_s
                + intText(lot) + u" hör till en annan lagerpost."_s);
    }
    return datasheets;
}

/// One export: everything is read and archived, then read again, and only kept if nothing has changed.
class ExportRun {
public:
    ExportRun(ApiService api, bool includePrivate, const QString& folder, const ArchiveIdentity& identity)
        : m_api(std::move(api)),
          m_includePrivate(includePrivate),
          m_folder(folder),
          m_identity(identity),
          m_writer(folder, identity)
    {
    }

    Task<InventoryFullArchiveResult> run()
    {
        co_await inBackground([this] { m_writer.begin(); });
        // The failure is taken as a value because C++ does not allow co_await inside a catch
        // block, and discard() has to be awaited.
        if (const auto failure = co_await failureOf(write())) {
            const QStringList left = co_await inBackground([this] { return m_writer.discard(); });
            // Files that could not be removed are reported together with the failure that caused
            // the removal, so neither hides the other.
            if (!left.isEmpty())
                throw ArchiveLeftBehind(*failure, left);
            throw *failure;
        }
        // Must come before the next line, which empties the contents and the lots that the result
        // is counted from.
        const InventoryFullArchiveResult done = result();
        destroyInBackground(std::pair(std::exchange(m_contents, {}), std::exchange(m_lots, {})));
        co_return done;
    }

private:
    Task<> write()
    {
        StockSnapshot stock = co_await readSnapshot();
        // The contents must exist before the loop, as archiveImages() and archiveDatasheets() add
        // to them.
        m_contents.emplace(stock);
        for (const auto& [section, records] : stock.sections) {
            for (const Json& record : records) {
                ReadLot lot{section, checkedId(record["id"], sectionKey(section) + u" id"_s), record, {}, {}, {}};
                // The listing is stored in the lot before its pictures are fetched, so a change
                // made during the downloads shows in the second listing.
                lot.images = co_await listImages(lot);
                co_await archiveImages(lot);
                if (lot.isComponent()) {
                    lot.datasheets = requireOwn(co_await m_api.stock().listInventoryDatasheets(lot.id), lot.id);
                    lot.sources = co_await readSources(lot, lot.datasheets);
                    co_await archiveDatasheets(lot);
                }
                // The lot is moved away only once its attachments are archived.
                // requireSameAttachments() later walks this list.
                m_lots.push_back(std::move(lot));
            }
        }
        // Both comparisons come before finish(), so a stock that changed midway does not become a
        // finished archive.
        co_await requireSameStock(stock);
        co_await requireSameAttachments();
        // The parts are what result() later lists and adds up.
        m_parts = co_await inBackground([this] { return m_writer.finish(*m_contents); });
        destroyInBackground(std::move(stock));
    }

    // Used for the first and the second reading alike. Both must fetch the same lists and pass the
    // same check, or their fingerprints would differ without any change in the stock.
    Task<StockSnapshot> readSnapshot() const
    {
        const Id owner = m_identity.ownerId;
        StockSnapshot stock;
        stock.includePrivate = m_includePrivate;
        stock.locations = co_await asJson(m_api.stock().listLocations(owner));
        stock.sections[StockSection::Components] = co_await asJson(m_api.stock().listInventory(owner));
        stock.sections[StockSection::Tools] = co_await asJson(m_api.registers().listTools(owner));
        stock.sections[StockSection::Consumables] = co_await asJson(m_api.registers().listConsumables(owner));
        stock.sections[StockSection::Materials] = co_await asJson(m_api.registers().listMaterials(owner));
        stock.aiValues = co_await asJson(m_api.review().listInventoryAiValues(owner));
        // Left empty in both readings when private contents are not wanted.
        if (m_includePrivate)
            stock.libraryReferences = co_await asJson(m_api.library().listLibraryReferences(owner));
        co_return co_await inBackground([&] { return checkedSnapshot(std::move(stock)); });
    }

    Task<JsonList> listImages(const ReadLot& lot) const
    {
        // A section without a register kind is served by the stock API, the others by the
        // registers. imageBytes() must make the same choice, or an id would be looked up in the
        // wrong place.
        const auto kind = registerKindOf(lot.section);
        return kind ? m_api.registers().listWorkshopItemImages(*kind, lot.id)
                    : m_api.stock().listInventoryImages(lot.id);
    }

    /// A picture past the archive's limit comes cut there.
    Task<QByteArray> imageBytes(const ReadLot& lot, Id image) const
    {
        const auto kind = registerKindOf(lot.section);
        return kind ? m_api.registers().workshopItemImageBytes(*kind, lot.id, image, false, maxArchivedImageBytes)
                    : m_api.stock().inventoryImageBytes(lot.id, image, false, maxArchivedImageBytes);
    }

    Task<JsonList> readSources(ReadLot lot, JsonList datasheets) const
    {
        // Without private contents both readings give an empty list, so the later comparison of
        // sources passes.
        if (!m_includePrivate)
            co_return {};
        const Id owner = m_identity.ownerId;
        const Json library = co_await m_api.library().readLibrarySnapshot(owner, sectionKey(lot.section), lot.id);
        co_return documentSources(owner, lot.record, library, datasheets);
    }

    Task<> archiveImages(ReadLot lot)
    {
        QSet<Id> seen;
        for (const Json& image : std::as_const(lot.images)) {
            const Id id = checkedId(image["id"], u"image_id"_s);
            // The archive path is made from section, lot and image id, so a repeated id would lead
            // to the same path twice.
            if (seen.contains(id))
                throw Error::state(u"Dubblett bild-ID "_s + intText(id) + u", "_s + lot.key());
            seen.insert(id);
            const QByteArray bytes = co_await imageBytes(lot, id);
            const QString path = archivedImagePath(lot.section, lot.id, id);
            // Cut short, it would pass for a picture that is no JPEG.
            if (bytes.size() > maxArchivedImageBytes)
                throw ArchiveWriter::tooLarge(path, maxArchivedImageBytes);
            if (!isWholeJpeg(bytes))
                throw Error::state(u"Originalbild "_s + lot.key() + u'/' + intText(id) + u" är inte giltigt JPEG."_s);
            // The references captured here point into this coroutine's frame, which stays in place
            // while the background work is awaited.
            const ArchivedFile file = co_await inBackground(
                [&] { return m_writer.addMedia(path, Attachment(bytes), maxArchivedImageBytes); });
            // Recorded only after the file has been stored, since the entry needs the ArchivedFile
            // that addMedia() returns.
            m_contents->addImage(lot.section, lot.record, image, file);
        }
    }

    Task<> archiveDatasheets(ReadLot lot)
    {
        m_contents->addSources(lot.sources);
        // A component with a link but no stored datasheet is recorded as linked only. Once at
        // least one datasheet is stored, this entry is not made, even if the lot also has a link.
        if (lot.datasheets.isEmpty() && !StockLot(lot.record).datasheetUrl().isEmpty())
            m_contents->addLinkedDatasheet(lot.record);
        QSet<Id> seen;
        for (const Json& datasheet : std::as_const(lot.datasheets)) {
            const Id id = checkedId(datasheet["id"], u"document_id"_s);
            const QString which = intText(id) + u" för lagerpost "_s + intText(lot.id);
            if (seen.contains(id))
                throw Error::state(u"Dubbelt datablad "_s + which);
            seen.insert(id);
            // Checked before the download, so a malformed checksum is reported without fetching
            // the file.
            if (!isSha256(datasheet["sha256"].text()))
                throw Error::state(u"Ogiltig SHA för datablad "_s + intText(id));
            const QByteArray bytes = co_await m_api.stock().inventoryDatasheetBytes(lot.id, id, maxArchivedPdfBytes);
            const ArchivedFile file = co_await inBackground([&] {
                const Attachment pdf(bytes);
                // The bytes are compared with the datasheet's record before addMedia(), so a file
                // that does not match is not written to the archive.
                if (!matchesDatasheet(pdf, datasheet))
                    throw Error::state(u"Datablad "_s + which + u" saknas eller har fel integritet."_s);
                return m_writer.addMedia(archivedDatasheetPath(lot.id, id), pdf, maxArchivedPdfBytes);
            });
            m_contents->addStoredDatasheet(lot.record, datasheet, file);
        }
    }

    Task<> requireSameStock(StockSnapshot first) const
    {
        StockSnapshot second = co_await readSnapshot();
        const auto isSame = [&] {
            // The exchange moves the second snapshot into a temporary that is destroyed here, so
            // that a large stock is also freed in the background.
            return fingerprint(first.toJson()) == fingerprint(std::exchange(second, {}).toJson());
        };
        if (!co_await inBackground(isSame))
            throw Error::state(u"Lagret eller AI-värdena ändrades under exporten. Prova igen när lagret är stilla."_s);
    }

    // Compares lists and not file contents, so no picture or PDF is downloaded again. It must run
    // after the loop in write() has filled m_lots.
    Task<> requireSameAttachments() const
    {
        for (const ReadLot& lot : m_lots) {
            if (fingerprint(co_await listImages(lot)) != fingerprint(lot.images))
                throw Error::state(u"Bildlista ändrades under exporten: "_s + lot.key());
        }
        for (const ReadLot& lot : m_lots) {
            if (!lot.isComponent())
                continue;
            const JsonList datasheets = co_await m_api.stock().listInventoryDatasheets(lot.id);
            // The sources are derived from the datasheets too, so with private contents a changed
            // datasheet may be reported by this check before the next one sees it.
            if (fingerprint(co_await readSources(lot, datasheets)) != fingerprint(lot.sources))
                throw Error::state(u"Databladskällor eller primärval ändrades: "_s + intText(lot.id));
            if (fingerprint(datasheets) != fingerprint(lot.datasheets))
                throw Error::state(u"Datablad ändrades under exporten: lagerpost "_s + intText(lot.id));
        }
    }

    InventoryFullArchiveResult result() const
    {
        InventoryFullArchiveResult result;
        result.indexPath = joinPath(m_folder, m_identity.indexName());
        result.components = m_contents->lotCount(StockSection::Components);
        // The remainder after the components: 12 lots with 9 components give 3 other items.
        result.otherItems = std::ssize(m_lots) - result.components;
        result.images = m_contents->imageCount();
        result.storedPdfs = m_contents->storedPdfCount();
        result.linkedOnlyDatasheets = m_contents->linkedOnlyCount();
        for (const ArchivePart& part : m_parts) {
            result.partPaths.append(joinPath(m_folder, part.filename));
            // The total covers the parts alone; the size of the index file is not included.
            result.totalPartBytes += part.bytes;
        }
        return result;
    }

    ApiService m_api;
    bool m_includePrivate;
    QString m_folder;
    ArchiveIdentity m_identity;
    ArchiveWriter m_writer;
    // Optional because it is built from the snapshot, which is not read until write() runs.
    std::optional<ArchiveContents> m_contents;
    std::vector<ReadLot> m_lots;
    QList<ArchivePart> m_parts;
};

Task<std::optional<InventoryFullArchiveResult>> exportStock(AppSettings settings, ApiService api, bool includePrivate)
{
    if (!settings.isServer() || settings.userId.value_or(0) <= 0)
        throw Error::state(u"Komplett lagerarkiv kräver Windows och ett inloggat serverkonto."_s);
    // Asked before the folder picker opens, so the user does not choose a folder for an export
    // that cannot start.
    if (!co_await api.healthCheck())
        throw Error::state(u"Servern är offline. Fullständig ZIP-export kräver onlineanslutning."_s);
    const auto folder = co_await Pickers::get().pickFolder(u"Välj mapp för komplett lagerarkiv (ZIP)"_s);
    // Cancelling is not an error; the caller gets an empty result.
    if (!folder)
        co_return std::nullopt;
    // The folder can disappear between the choice and this point, for instance when a drive is
    // removed.
    if (!folderExists(*folder))
        throw Error::state(u"Den valda exportmappen finns inte längre."_s);
    // The identity is made once, with a single time and two separate random ids, and is shared by
    // the writer and the result. The run lives in this coroutine's frame, so the background steps
    // that capture it must be awaited before it ends, as run() does.
    ExportRun run(api, includePrivate, *folder, {settings.workshopId(), nowUtc(), uid(), uid()});
    co_return co_await run.run();
}

} // namespace

Task<std::optional<InventoryFullArchiveResult>> InventoryFullArchiveExport::exportOnline(
    const ApiService& api, bool includePrivate) const
{
    // Settings and API are copied into the coroutine's parameters, so the caller's ApiService need
    // not outlive the export.
    return exportStock(m_settings, api, includePrivate);
}

} // namespace dizur
