#include "widgets/stock/stock_pictures.h"

#include "services/api/api_service.h"

namespace dizur {

namespace {

template <class Download>
PictureSource thumbnail(
    const AppSettings& settings, const QString& kind, Id item, std::optional<Id> image, Download download)
{
    if (!settings.isServer() || item == 0 || !image)
        return {};
    const QStringList key{
        settings.serverUrl, intText(settings.userId.value_or(0)), kind, intText(item), u"thumbnail"_s, intText(*image)};
    return {key.join(u'/'), [=, api = ApiService(settings)] { return download(api, item, *image); }};
}

} // namespace

PictureSource lotThumbnail(const AppSettings& settings, const StockLot& lot)
{
    return thumbnail(settings, u"lot"_s, lot.id(), lot.thumbnailImageId(),
        [](const ApiService& api, Id id, Id image) { return api.stock().inventoryImageBytes(id, image, true); });
}

PictureSource registerItemThumbnail(const AppSettings& settings, RegisterKind kind, const RegisterItem& item)
{
    const auto download = [kind](const ApiService& api, Id id, Id image) {
        return api.registers().workshopItemImageBytes(kind, id, image, true);
    };
    return thumbnail(settings, registerKindKey(kind), item.id(), item.thumbnailImageId(), download);
}

PictureSource projectThumbnail(const AppSettings& settings, Id project, std::optional<Id> image)
{
    return thumbnail(settings, u"project"_s, project, image,
        [](const ApiService& api, Id id, Id cover) { return api.projects().projectImageThumbnailBytes(id, cover); });
}

} // namespace dizur
