#include "services/kits/kit_stock.h"

#include "core/text.h"
#include "services/api/api_service.h"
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
    if (const auto lots = co_await orNothing(serverStock(settings)))
        co_return {*lots, u"Serverlager (nuvarande uppgifter)"_s};

    const auto snapshot = co_await OfflineInventoryCache(settings).read();
    if (!snapshot)
        throw Error::state(u"Ingen lagerkopia finns tillgänglig. Förbered lager offline i inställningarna."_s);
    const auto syncedAt = snapshot->syncedAt();
    const QString when = syncedAt ? syncedAt->toLocal().iso().replace(u'T', u' ') : u"okänt datum"_s;
    co_return {records<StockLot>(snapshot->rows(StockSection::Components)), u"Offlinelager, synkat "_s + when};
}

StockPhotos::StockPhotos(AppSettings settings) : m_settings(std::move(settings)), m_name(newUuid()) {}

QString StockPhotos::keyOf(const StockLot& lot) const
{
    const auto id = lotIdOf(lot);
    return id ? m_name + u':' + intText(*id) : QString();
}

Task<QByteArray> StockPhotos::thumbnail(StockLot lot)
{
    const Id id = lotIdOf(lot).value_or(0);
    const bool isFirst = !m_loads.contains(id);
    const Completer<> load = m_loads[id];
    if (isFirst) {
        const auto photo = co_await orNothing(readStockPhoto(lot));
        if (photo && !photo->thumbnail.isEmpty())
            m_photos.insert(id, *photo);
        load.complete();
    }
    co_await load.wait();
    if (!m_photos.contains(id))
        throw Error(u"Ingen bild tillgänglig"_s);
    co_return m_photos[id].thumbnail;
}

bool StockPhotos::hasThumbnail(const StockLot& lot) const
{
    const auto id = lotIdOf(lot);
    return id && m_photos.contains(*id);
}

Task<QByteArray> StockPhotos::fullImage(StockLot lot) const
{
    const Id id = lotIdOf(lot).value_or(0);
    const Photo photo = m_photos.value(id);
    const auto full = co_await orNothing(ApiService(m_settings).stock().inventoryImageBytes(id, photo.imageId));
    co_return full.value_or(photo.thumbnail);
}

Task<StockPhotos::Photo> StockPhotos::readStockPhoto(StockLot lot) const
{
    const auto id = lotIdOf(lot);
    if (!m_settings.isServer() || !id)
        co_return {};
    const StockApi api = ApiService(m_settings).stock();
    auto imageId = lot["thumbnail_image_id"].parsedInt();
    if (!imageId)
        imageId = (co_await api.listInventoryImages(*id)).value(0)["id"].parsedInt();
    if (!imageId)
        co_return {};
    co_return {*imageId, co_await api.inventoryImageBytes(*id, *imageId, true)};
}

} // namespace dizur
