/*
 * Builds a new offline stock copy from the server's lists and the parts of the previous copy that
 * are not renewed, and writes it as the last step. An error before that leaves the stored copy in
 * place, apart from a damaged one that has been moved aside. Image and datasheet files are stored
 * along the way by their own passes, whose indexes, counts and warnings are then folded into the
 * copy and the result.
 */
#include "services/offline/snapshot_download.h"

#include "core/lists.h"
#include "platform/clock.h"
#include "services/offline/stock_outbox.h"

namespace dizur {
namespace {

using Contents = OfflineInventorySnapshot::Contents;

// One step for the locations and one for each section that exists. A job with fewer sections
// therefore ends below the total.
constexpr qint64 listSteps = 1 + stockSections.size();
constexpr qsizetype maxStoredWarnings = 100;

Task<JsonList> fetchRows(ApiService api, Id ownerId, StockSection section)
{
    if (section == StockSection::Tools)
        co_return mapped(co_await api.registers().listTools(ownerId), &Record::json);
    if (section == StockSection::Consumables)
        co_return mapped(co_await api.registers().listConsumables(ownerId), &Record::json);
    if (section == StockSection::Materials)
        co_return mapped(co_await api.registers().listMaterials(ownerId), &Record::json);
    // Whatever is not one of the three registers above is read as the component inventory.
    co_return mapped(co_await api.stock().listInventory(ownerId), &Record::json);
}

Task<SectionRows> fetchSections(SnapshotDownload job)
{
    SectionRows fetched;
    for (const StockSection section : job.sections) {
        const JsonList rows = co_await fetchRows(job.api, job.ownerId, section);
        fetched[section] = rows;
        // The section is already in `fetched`, so the first one reports step 2: one for the
        // locations and one for itself.
        job.report(u"Hämtade %1 artiklar: %2"_s.arg(intText(rows.size()), sectionKey(section)), 1 + std::ssize(fetched),
            listSteps);
    }
    co_return fetched;
}

// Takes renewed sections from the fetched list and the others from the previous one. A reference
// with an unknown section key counts as not renewed: an old one stays, a fetched one is dropped.
QList<LibraryReference> mergedReferences(
    const QList<LibraryReference>& previous, const QList<LibraryReference>& fetched, const StockSections& renewed)
{
    const auto isRenewed = [&](const LibraryReference& reference) {
        const auto section = sectionFromKey(reference.section());
        return section && renewed.contains(*section);
    };
    return filtered(previous, std::not_fn(isRenewed)) + filtered(fetched, isRenewed);
}

void takeImages(const ImagePassResult& pass, Contents& next, InventorySyncResult& result)
{
    // The whole index can be replaced, because the pass has already carried over the entries of
    // sections outside the job.
    next.images = pass.index.images;
    next.imageMetadata = pass.index.metadata;
    result.imagesDownloaded = pass.downloaded;
    result.imagesReused = pass.reused;
    result.imageFailures = pass.warnings.size();
    result.warnings += pass.warnings;
}

void takeDatasheets(const DatasheetPassResult& pass, Contents& next, InventorySyncResult& result)
{
    next.pdfStatus = pass.tally.toJson(nowUtc());
    next.pdfDetails = pass.details;
    result.serverPdfs = pass.tally.serverDocuments;
    result.pdfsDownloaded = pass.tally.downloaded;
    result.pdfsReused = pass.tally.reused;
    result.pdfFailures = pass.tally.failed;
    result.linkOnly = pass.tally.linkOnly;
    result.warnings += pass.warnings;
}

/// None when the queue cannot be read: its bookings then count until a copy knows them.
std::optional<qint64> lastBooking(const StockOutbox& queue)
{
    try {
        return queue.lastBooking();
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

qint64 integerOrZero(const Json& value)
{
    return value.isNull() ? 0 : value.optInt().value_or(truncateToInteger(value.asNumber()));
}

Task<InventorySyncResult> downloadSnapshot(SnapshotDownload job)
{
    job.files.folder(); // without the library nothing is fetched
    if (!co_await job.api.healthCheck())
        throw Error::state(u"Servern är offline. Den befintliga lagerkopian behålls."_s);
    job.report(u"Hämtar lagerplatser och lagerlistor"_s, 0, listSteps);
    const QList<Location> locations = co_await job.api.stock().listLocations(job.ownerId);
    // Before the rows are read: a change that is booked from now on may be missing from them, and must go on counting.
    const Timestamp syncedAt = nowUtc();
    // Read before the rows for the same reason as the time. If the last number is 7 here and a
    // booking is answered during the fetch, it gets 8 and still counts as missing from this copy.
    const auto lastWithdrawal = lastBooking(OfflineInventoryOutbox(job.files.settings()));
    const auto lastDeposit = lastBooking(OfflineInventoryDepositOutbox(job.files.settings()));
    SectionRows fetched = co_await fetchSections(job);

    InventorySyncResult result;
    // Large copies are taken apart, put together and freed on a worker.
    Contents next = co_await inBackground([&] {
        // Sections that a damaged copy held are empty and not downloaded until a download fetches them.
        Contents kept = job.files.readForReplacing(result.setAside).value_or(OfflineInventorySnapshot()).contents();
        // Only fetched sections are replaced, so the rows of the others stay as the previous copy
        // had them.
        for (const auto& [section, rows] : fetched)
            kept.rows[section] = rows;
        return kept;
    });
    next.scope = job.files.scope();
    next.syncedAt = syncedAt;
    next.lastWithdrawal = lastWithdrawal;
    next.lastDeposit = lastDeposit;
    next.locations = locations;
    next.downloadedSections.insert(job.sections.begin(), job.sections.end());
    const bool hasComponents = job.sections.contains(StockSection::Components);
    if (hasComponents)
        next.aiValues = co_await job.api.review().listInventoryAiValues(job.ownerId);
    const auto references = co_await job.api.library().listLibraryReferences(job.ownerId);
    next.libraryReferences = mergedReferences(next.libraryReferences, references, job.sections);

    for (const auto& [section, rows] : fetched)
        result.items += rows.size();
    // Without this option the copy keeps its earlier image index, PDF status and warnings.
    if (job.options.refreshImages) {
        takeImages(co_await downloadImages(job, fetched, {next.images, next.imageMetadata}), next, result);
        if (hasComponents)
            takeDatasheets(
                co_await downloadDatasheets(job, records<StockLot>(fetched[StockSection::Components])), next, result);
        // With 130 warnings the copy stores the first 100 and the count 130, while the caller gets
        // them all.
        next.warnings = result.warnings.mid(0, maxStoredWarnings);
        next.warningCount = result.warnings.size();
    }
    // The rows are also in `next` by now, so this copy is released before the snapshot is turned
    // into text.
    fetched.clear();
    co_await inBackground([&] { job.files.write(OfflineInventorySnapshot::of(std::exchange(next, {}))); });
    co_return result;
}

} // namespace dizur
