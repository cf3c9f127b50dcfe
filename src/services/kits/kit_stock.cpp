/*
 * Fetches the stock that a kit is compared with, and the pictures of its lots. In server mode the
 * live stock is tried first and the offline copy second, with a label that tells which one was
 * used. StockPhotos keeps its state by lot id: the first caller for an id does the fetching, and
 * later callers wait for the same completer and then read the stored photo or error.
 */
#include "services/kits/kit_stock.h"

#include "core/text.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "services/local/workshop_store.h"
#include "services/offline/offline_inventory_cache.h"

namespace dizur {
namespace {

Task<QList<StockLot>> serverStock(AppSettings settings)
{
    co_return co_await ApiService(settings).stock().listInventory(settings.workshopId());
}

std::optional<Id> lotIdOf(const StockLot& lot)
{
    return lot["id"].parsedInt();
}

} // namespace

Task<LabelledStock> loadStockToCompare(AppSettings settings)
{
    if (!settings.isServer())
        co_return {co_await WorkshopStore::of(settings)->listInventory(), u"Lokalt lager"_s};
    // Kept outside the try block because a coroutine cannot await inside a catch handler. The
    // handler only notes the reason, and the offline copy is read after it.
    QString why;
    try {
        co_return {co_await serverStock(settings), u"Serverlager (nuvarande uppgifter)"_s};
    } catch (const Error& error) {
        // Said with the failure's own reason, so that a refused certificate or an ended session is named.
        why = sentence(joinSentences(u"Serverlagret kunde inte hämtas."_s, error.message()));
    }

    const auto snapshot = co_await OfflineInventoryCache(settings).read();
    if (!snapshot) {
        throw Error::state(
            joinSentences(u"Ingen lagerkopia finns tillgänglig. Förbered lager offline i inställningarna."_s, why));
    }
    const auto syncedAt = snapshot->syncedAt();
    const QString when = syncedAt ? syncedAt->toLocal().iso().replace(u'T', u' ') : u"okänt datum"_s;
    co_return {records<StockLot>(snapshot->rows(StockSection::Components)),
        joinSentences(u"Offlinelager, synkat "_s + when, why), true};
}

StockPhotos::StockPhotos(AppSettings settings) : m_settings(std::move(settings)), m_name(newUuid()) {}

QString StockPhotos::keyOf(const StockLot& lot) const
{
    const auto id = lotIdOf(lot);
    // The prefix is unique to the comparison, so the same lot in two comparisons gets two
    // different keys.
    return id ? m_name + u':' + intText(*id) : QString();
}

Task<QByteArray> StockPhotos::thumbnail(StockLot lot)
{
    // Lots without an id share the key 0. Nothing is fetched for them, so they end in the error
    // for a missing picture.
    const Id id = lotIdOf(lot).value_or(0);
    // A failure is forgotten only when the server has returned since. If it was noted at count 2,
    // the stored error is thrown again while the count is 2, and at 3 both entries go, which makes
    // this caller the first one again.
    if (const auto failure = m_failures.find(id); failure != m_failures.end() && failure->second != serverReturns()) {
        m_failures.erase(failure);
        m_loads.remove(id);
    }
    // Must be asked before the next line, where the index operator inserts the missing completer.
    const bool isFirst = !m_loads.contains(id);
    // A copy, not a reference: other lots may be added to the hash during the await, which can
    // move its entries.
    const Completer<> load = m_loads[id];
    if (isFirst) {
        try {
            const Photo photo = co_await readStockPhoto(lot);
            if (!photo.thumbnail.isEmpty())
                m_photos.insert(id, photo);
        } catch (const Error& error) {
            m_failures.insert(id, {error, serverReturns()});
        }
        // Reached after success and failure alike. Without it the other callers would wait
        // forever, and so would this one just below.
        load.complete();
    }
    co_await load.wait();
    if (const auto failure = m_failures.find(id); failure != m_failures.end())
        throw failure->first;
    if (!m_photos.contains(id))
        throw Error(u"Ingen bild tillgänglig"_s);
    co_return m_photos[id].thumbnail;
}

bool StockPhotos::hasThumbnail(const StockLot& lot) const
{
    const auto id = lotIdOf(lot);
    return id && m_photos.contains(*id);
}

Task<QByteArray> StockPhotos::fullImage(StockLot lot, QString* failure) const
{
    const Id id = lotIdOf(lot).value_or(0);
    const Photo photo = m_photos.value(id);
    const auto full =
        co_await orNothing(ApiService(m_settings).stock().inventoryImageBytes(id, photo.imageId), failure);
    co_return full.value_or(photo.thumbnail);
}

Task<StockPhotos::Photo> StockPhotos::readStockPhoto(StockLot lot) const
{
    const auto id = lotIdOf(lot);
    if (!m_settings.isServer() || !id)
        co_return {};
    const StockApi api = ApiService(m_settings).stock();
    // A lot that names its thumbnail saves a request. Otherwise the first listed image is used,
    // and an empty list gives no id.
    auto imageId = lot["thumbnail_image_id"].parsedInt();
    if (!imageId)
        imageId = (co_await api.listInventoryImages(*id)).value(0)["id"].parsedInt();
    // The caller does not store a photo without a thumbnail, so this ends in the error for a
    // missing picture, not in a fetch failure.
    if (!imageId)
        co_return {};
    co_return {*imageId, co_await api.inventoryImageBytes(*id, *imageId, true)};
}

} // namespace dizur
