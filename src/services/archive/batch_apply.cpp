/*
 * Carries out the chosen proposals of a batch against the server. run() reviews the batch anew,
 * saves a copy of the affected lots, writes AI values, then metadata, then queues datasheets, and
 * ends with a fresh review. The steps leave their counts, the backup path and the receipt lines in
 * members as they go. When a step throws, failureText() can therefore still tell how far the work
 * came.
 */
#include "services/archive/batch_apply.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "models/archive/archive_format.h"
#include "platform/clock.h"
#include "platform/folders.h"

namespace dizur {
namespace {

// A missing count is 0, and a fraction is cut: 3.7 becomes 3.
qint64 writtenCount(const Json& value)
{
    return truncateToInteger(value.orElse(0).asNumber());
}

// Keeps the rows whose id is among `lots`, in their own order. A row without a whole number there
// is looked up as 0.
template <class Rows>
Json rowsOfLots(const Rows& rows, const char* idKey, const LotIds& lots)
{
    return Json::arrayOf(
        filtered(rows, [&](const Json& row) { return lots.contains(row[idKey].optInt().value_or(0)); }));
}

} // namespace

BatchApply::BatchApply(const BatchServer& server, CombinedBatch batch, Proposals selected, Progress progress)
    : m_server(server), m_batch(std::move(batch)), m_selected(std::move(selected)), m_progress(std::move(progress))
{
}

Task<BatchReview> BatchApply::run()
{
    m_progress(u"Verifierar förslagen på nytt …"_s);
    const BatchReview before = co_await m_server.review(m_batch);
    // Everything selected must still be safe by this new review. One proposal that no longer is
    // stops the whole import, before anything is written.
    if (!before.safe().includes(m_selected))
        throw Error::state(u"Lagerdata har ändrats. Läs in filen igen innan import."_s);
    // Has to be done before the first write, or the copy would show the lots as already changed.
    m_backupPath = co_await savePreimage();
    co_await writeAiValues();
    co_await writeMetadata();
    co_await queueDatasheets(before);
    // Asks again, so the caller sees what the server holds after the writes and not what was
    // expected.
    co_return co_await m_server.review(m_batch);
}

Task<QString> BatchApply::savePreimage() const
{
    const Id owner = m_server.ownerId();
    const LotIds lots = m_selected.lots();
    const Json lotsBefore = rowsOfLots(co_await m_server.api().stock().listInventory(owner), "id", lots);
    const Json aiBefore = rowsOfLots(co_await m_server.api().review().listInventoryAiValues(owner), "lot_id", lots);
    // With three lots chosen and two found, the import stops here. The AI rows are not counted
    // this way, so a lot without any does not stop it.
    if (lotsBefore.size() != std::ssize(lots))
        throw Error::state(u"Lagerpost saknas vid säkerhetskopiering."_s);

    const QString path = joinPath(applicationSupportPath(u"dizur_combined_batch_backups"_s),
        u"FORE_COMBINED_BATCH_"_s + timeDigits(nowUtc()) + u".json"_s);
    // The name is made from the time, and a copy that already has it is kept, not replaced.
    if (pathType(path) != PathType::Missing)
        throw Error::state(u"Före-importkopia finns redan."_s);
    const Json preimage = Json::object({
        {"format", "dizur-combined-batch-preimage/1"},
        {"recorded_utc", nowUtc().iso()},
        {"owner_id", owner},
        {"selected_ai_lot_ids", Json::arrayOf(m_selected.ai)},
        {"selected_metadata_lot_ids", Json::arrayOf(m_selected.metadata)},
        {"live_lots_before", lotsBefore},
        {"live_ai_before", aiBefore},
        {"source", m_batch.source},
        {"proposals", rowsOfLots(m_batch.items, "lot_id", lots)},
        {"notice", "Revisionskopia – inte automatisk databasåterställning."},
    });
    // The lambda may borrow the locals, since the coroutine waits here and its frame holds them
    // until the file is written.
    co_await inBackground([&] {
        writeFileSafely(path, preimage.toUtf8(), {.mismatchMessage = u"Före-importkopian kunde inte verifieras."_s});
    });
    co_return path;
}

Task<> BatchApply::writeAiValues()
{
    const QList<Id> lots(m_selected.ai.begin(), m_selected.ai.end());
    // Returns before `aiDocument` is asked for its value, so a batch of metadata alone passes
    // through without a request or a receipt line.
    if (lots.isEmpty())
        co_return;
    m_progress(u"Sparar "_s + intText(lots.size()) + u" valda AI-värden …"_s);
    const Json reply =
        co_await m_server.api().review().applyInventoryAiBatch(m_server.ownerId(), m_batch.aiDocument.value(), lots);
    // Takes the server's count, not the number asked for: five chosen and three created gives 3.
    m_aiWritten = writtenCount(reply["created"]);
    m_receiptLines += u"AI-värden: "_s + intText(m_aiWritten) + u" skrivna."_s;
}

Task<> BatchApply::writeMetadata()
{
    int round = 0;
    for (const Json& document : std::as_const(m_batch.metadataDocuments)) {
        const Json items = rowsOfLots(document["items"].items(), "lot_id", m_selected.metadata);
        QList<Id> lots = mapped(records<BatchItem>(items.items()), &BatchItem::lotId);
        // A document with none of the chosen lots is passed over before `round` grows. Of three
        // documents where the second has none, the others are shown as rounds 1 and 2.
        if (lots.isEmpty())
            continue;
        std::ranges::sort(lots);
        m_progress(u"Sparar metadataomgång "_s + intText(++round) + u" …"_s);
        // The whole document is sent, and `lots` names the part of it to apply.
        const Json reply =
            co_await m_server.api().review().applyInventoryMetadataBatch(m_server.ownerId(), document, lots);
        const qint64 written = writtenCount(reply["metadata_written"]);
        // Added after each answer, so a failure in the second round still leaves the first one
        // counted.
        m_metadataWritten += written;
        m_receiptLines += u"Metadataomgång: %1 granskade, %2 lagerposter uppdaterade."_s.arg(lots.size()).arg(written);
    }
}

Task<> BatchApply::queueDatasheets(BatchReview before)
{
    // Read after the writes and held against the review from before them, so a lot whose identity
    // or link has changed meanwhile is skipped and not queued.
    LiveLots after = co_await m_server.readLive();
    const BatchReview::DatasheetLots lots = before.datasheetLots(m_selected, after);
    destroyInBackground(std::move(after));
    if (lots.skipped > 0) {
        m_receiptLines += u"PDF-kö: "_s + intText(lots.skipped)
            + u" poster hoppades över på grund av ändrad identitet eller länk. Granska dem på nytt."_s;
    }
    // The callback adds to the member as jobs are reported, so those already acknowledged stay
    // counted if the queueing fails later.
    co_await m_server.queueDatasheets(lots.confirmed, [this](qsizetype jobs) { m_pdfJobs += jobs; });
    m_receiptLines += u"PDF-kö: "_s + intText(m_pdfJobs) + u" godkända lagerposter kölagda/återanvända."_s;
}

// The figures are what the server has confirmed. A write whose answer was lost is not among them,
// which is why the text asks for the file to be read again. An empty backup path means that the
// failure came before the copy was finished.
QString BatchApply::failureText(const Error& failure) const
{
    return joinSentences(u"Import/köläggning avbröts eller saknar slutkvitto: "_s + failure.message(),
               u"AI-värden rapporterat skrivna: "_s)
        + intText(m_aiWritten) + u". Metadata rapporterat skrivna: "_s + intText(m_metadataWritten)
        + u". PDF-jobb kvitterade: "_s + intText(m_pdfJobs) + u". Före-importkopia: "_s
        + orElse(m_backupPath, u"ej skapad"_s)
        + u". Läs in samma fil igen innan nytt försök; servern avgör vad som redan är lika."_s;
}

} // namespace dizur
