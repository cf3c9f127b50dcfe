/*
 * Describes each server picture as a key and a function that fetches its bytes. The thumbnail
 * functions find the image id and pass it on, and serverPicture() gives an empty source without a
 * server, an item or an image. The fetching functions run after these calls have returned, so they
 * hold copies of what they need.
 */
#include "widgets/stock/stock_pictures.h"

#include "services/api/api_service.h"

namespace dizur {

namespace {

template <class Download>
PictureSource serverPicture(
    const AppSettings& settings, const QString& kind, Id item, std::optional<Id> image, Download download)
{
    if (!settings.isServer() || item == 0 || !image)
        return {};
    // The key holds whatever tells one picture from another, the user included. For user 7, image
    // 9 of lot 5 ends in "7/lot/5/9", and its thumbnail in "7/lot-thumbnail/5/9", so the two sizes
    // are kept apart.
    const QStringList key{
        settings.serverUrl, intText(settings.userId.value_or(0)), kind, intText(item), intText(*image)};
    return {key.join(u'/'), [=, api = ApiService(settings)] { return download(api, item, *image); }};
}

} // namespace

PictureSource lotThumbnail(const AppSettings& settings, const StockLot& lot)
{
    const auto image = lot.thumbnailImageId();
    return image ? lotPicture(settings, lot.id(), *image, true) : PictureSource();
}

PictureSource lotPicture(const AppSettings& settings, Id lot, Id image, bool asThumbnail)
{
    // The lambda has captured both ids already and leaves the ones it is handed unnamed.
    return serverPicture(settings, asThumbnail ? u"lot-thumbnail"_s : u"lot"_s, lot, image,
        [=](const ApiService& api, Id, Id) { return api.stock().inventoryImageBytes(lot, image, asThumbnail); });
}

PictureSource registerItemThumbnail(const AppSettings& settings, RegisterKind kind, const RegisterItem& item)
{
    const auto image = item.thumbnailImageId();
    return image ? registerItemPicture(settings, kind, item.id(), *image, true) : PictureSource();
}

PictureSource registerItemPicture(const AppSettings& settings, RegisterKind kind, Id item, Id image, bool asThumbnail)
{
    const auto download = [=](const ApiService& api, Id, Id) {
        return api.registers().workshopItemImageBytes(kind, item, image, asThumbnail);
    };
    return serverPicture(
        settings, registerKindKey(kind) + (asThumbnail ? u"-thumbnail"_s : QString()), item, image, download);
}

PictureSource projectThumbnail(const AppSettings& settings, Id project, std::optional<Id> image)
{
    return serverPicture(settings, u"project"_s, project, image,
        [](const ApiService& api, Id id, Id cover) { return api.projects().projectImageThumbnailBytes(id, cover); });
}

} // namespace dizur
