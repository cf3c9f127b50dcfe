/*
 * Builds the stock source file from the offline copy and the two outboxes of queued changes, then
 * lets the user choose where to save it. The copy must pass each check of completeness before the
 * outboxes are read, so a partial stock ends in an error and not in a file.
 */
#include "services/archive/inventory_export_coordinator.h"

#include "models/archive/offline_source_file.h"
#include "platform/clock.h"
#include "platform/pickers.h"
#include "services/offline/offline_inventory_cache.h"
#include "services/offline/stock_outbox.h"

namespace dizur {
namespace {

Task<OfflineInventorySnapshot> readWholeCopy(AppSettings settings)
{
    if (!settings.isServer() || settings.userId.value_or(0) <= 0)
        throw Error::state(u"Lagerexport kräver Windows och inloggat Dizur-serverkonto."_s);
    const OfflineInventoryCache cache(settings);
    if (!cache.isEnabled())
        throw Error::state(u"Lageroffline är inte aktiverat."_s);
    if (cache.selectedSections() != allStockSections())
        throw Error::state(u"Export av hela lagret kräver att alla fyra lagerdelarna finns i offlineurvalet."_s);
    const auto copy = co_await cache.read();
    if (!copy || !copy->syncedAt())
        throw Error::state(u"Ingen fullständig lokal lagerkopia finns."_s);
    // The selection checked above is only a setting. A section that was chosen after the last sync
    // passes that check but is caught here, as the copy does not hold it yet.
    if (copy->downloadedSections() != allStockSections()) {
        throw Error::state(
            u"Offlinekopian saknar verifierad hämtning av alla fyra sektionerna. Kör Synka lager online först."_s);
    }
    co_return *copy;
}

Task<std::optional<QString>> saveSourceFile(AppSettings settings)
{
    const OfflineInventorySnapshot copy = co_await readWholeCopy(settings);
    const QByteArray text = co_await inBackground([&] {
        // Both outboxes are read with the reach of this very copy, so the queued changes are
        // matched to the stock they are listed with.
        const auto deposits = OfflineInventoryDepositOutbox(settings).entries(copy.reach());
        const auto withdrawals = OfflineInventoryOutbox(settings).entries(copy.reach());
        return offlineSourceFile(copy, withdrawals, deposits, nowLocal()).toUtf8();
    });
    co_return co_await Pickers::get().saveFile(u"Spara lagerkällfil för ChatGPT"_s, u"DIZUR_LAGER_KALLFIL.md"_s, text);
}

} // namespace

Task<std::optional<QString>> InventoryExportCoordinator::exportOffline() const
{
    // The coroutine takes the settings by value, so it does not refer back to this object.
    return saveSourceFile(m_settings);
}

} // namespace dizur
