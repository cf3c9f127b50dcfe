#include "services/offline/offline_inventory_sync.h"

#include "core/lists.h"
#include "core/text.h"
#include "services/offline/stock_outbox.h"

namespace dizur {
namespace {

struct Queue {
    StockOutbox outbox;
    QString errorPrefix;
};

} // namespace

QString unbookedNote(const OfflineInventorySyncResult& result)
{
    if (result.stoppedAt.isEmpty())
        return {};
    // The run stops at the first change that fails, so those after it were not sent either.
    return joinSentences(u"Köade ändringar är inte kvitterade och skickas igen vid nästa synk."_s,
        mapped(result.stoppedAt, [](const QString& stop) { return sentence(stop); }).join(u' '));
}

Task<OfflineInventorySyncResult> OfflineInventorySync::sync(
    AppSettings settings, ApiService api, StockSyncOptions options)
{
    static BusyFlag syncing;
    if (syncing)
        throw Error::state(u"En annan lagersynkronisering pågår."_s);
    if (!settings.isServer() || !settings.userId)
        throw Error::state(u"Lagersynkronisering kräver ett serverkonto."_s);
    const auto hold = syncing.hold();
    if (!co_await api.healthCheck())
        throw Error::state(u"Servern är offline; de lokala köerna bevaras."_s);

    // Deposits first, so that the stock is there for the withdrawals.
    const QList<Queue> queues = {
        {OfflineInventoryDepositOutbox(settings), u"Påfyllning: "_s}, {OfflineInventoryOutbox(settings), u"Uttag: "_s}};
    OfflineInventorySyncResult result;
    QList<StockOutbox> readable;
    for (const Queue& queue : queues) {
        try {
            const InventoryOutboxSyncResult run = co_await queue.outbox.sync(api);
            result.acknowledged += run.acknowledged;
            result.review += run.review;
            result.failed += run.failed;
            if (!run.stoppedAt.isEmpty())
                result.stoppedAt.append(queue.errorPrefix + run.stoppedAt);
        } catch (const Error& error) {
            if (result.error)
                throw Error::state(u"Båda köerna kunde inte behandlas; lokala transaktioner bevaras."_s);
            result.error = queue.errorPrefix + error.text();
        }
        try {
            result.open += queue.outbox.openCount();
            readable.append(queue.outbox);
        } catch (const Error&) {
            // A queue that cannot be opened has just been reported, and must not hide what the other one booked.
            if (!result.error)
                throw;
        }
    }

    const OfflineInventoryCache cache(settings);
    if (!cache.isEnabled())
        co_return result;
    CopyReach copy;
    try {
        copy = (co_await cache.reach()).value_or(CopyReach());
    } catch (const Error& error) {
        // A copy that cannot be read is renewed like a missing one; the download puts it aside.
        if (error.kind() != Error::Kind::Format)
            throw;
    }
    const auto isAhead = [&](const StockOutbox& outbox) { return outbox.hasReceiptsAfter(copy); };
    if (!options.onlyWhenAcknowledged || result.acknowledged > 0 || std::ranges::any_of(readable, isAhead))
        result.snapshot =
            co_await cache.prepare(api, cache.selectedSections(), {.refreshImages = options.refreshImages});
    co_return result;
}

} // namespace dizur
