/*
 * Keeps one picture size for all thumbnails and turns it into the side of a tile. currentSize()
 * holds the value and fills it from the preferences; setSize() changes it, announces the change
 * and then stores it. stockThumbnail() works out its side from that value and the window's width,
 * and builds its tile from the result.
 */
#include "widgets/stock/stock_thumbnail.h"

#include "platform/preferences.h"
#include "widgets/kit/choices.h"
#include "widgets/kit/label.h"
#include "widgets/kit/window.h"

namespace dizur {

namespace {

const QString sizeKey = u"dizur_stock_image_size"_s;
const QString earlierSizeKey = u"dizur_stock_image_large"_s;
// The order must be that of StockImageSize, since positions here are cast to and from its values.
const QStringList sizeNames{u"normal"_s, u"large"_s, u"extraLarge"_s};

StockImageSize storedSize()
{
    try {
        const Preferences& preferences = Preferences::get();
        // An unknown name has the index -1, which max() raises to 0, Normal. The earlier flag
        // counts only when no name is stored.
        if (const auto name = preferences.getString(sizeKey))
            return StockImageSize(std::max<qsizetype>(sizeNames.indexOf(*name), 0));
        return preferences.getBool(earlierSizeKey) == true ? StockImageSize::Large : StockImageSize::Normal;
    } catch (const Error&) {
        return StockImageSize::Normal;
    }
}

/// Loaded once for the application's window.
StockImageSize& currentSize()
{
    static QPointer<Window> loadedFor;
    static StockImageSize size = StockImageSize::Normal;
    // A QPointer becomes null when its window is destroyed, so the size is then loaded anew for
    // the next window.
    if (!loadedFor) {
        loadedFor = Window::current();
        size = storedSize();
    }
    return size;
}

} // namespace

StockImageSize StockImageSizePreference::size()
{
    return currentSize();
}

void StockImageSizePreference::setSize(StockImageSize size)
{
    currentSize() = size;
    stateChanged();
    Preferences::get().set(sizeKey, sizeNames.at(qsizetype(size)));
}

int stockThumbnailSide(int baseSize, StockImageSize size, int windowWidth)
{
    const auto scaled = [baseSize](double factor, int atLeast) { return std::max(qRound(baseSize * factor), atLeast); };
    // With a base of 56, ExtraLarge gives 260 in a window 900 wide (235 is below the least side)
    // and 180 in a narrower one (179 is too). Large gives 129, from 128.8.
    if (size == StockImageSize::ExtraLarge)
        return windowWidth >= 900 ? scaled(4.2, 260) : scaled(3.2, 180);
    return size == StockImageSize::Large ? scaled(2.3, 124) : baseSize;
}

AnyView stockThumbnail(Value<PictureSource> source, Icon fallback, int baseSize)
{
    const auto sideNow = [baseSize] { return stockThumbnailSide(baseSize, currentSize(), Window::current()->width()); };
    return rebuildOn(sideNow, [=](int side) {
        const PictureView tile = picture(source).asTile(fallback, side).silentOnFailure();
        return side == baseSize ? tile.cover() : tile;
    });
}

FlowView stockImageSizeToggle()
{
    const auto choice = [](StockImageSize size, const QString& label, Icon glyph) {
        return chip(label, glyph, [size] { StockImageSizePreference::setSize(size); }).selectedWhen([size] {
            return currentSize() == size;
        });
    };
    return wrap({
        text(u"Bildstorlek"_s).medium().muted(),
        choice(StockImageSize::Normal, u"Normal"_s, Icon::PhotoSizeSelectSmall),
        choice(StockImageSize::Large, u"Stor"_s, Icon::PhotoSizeSelectLarge),
        choice(StockImageSize::ExtraLarge, u"Extra stor"_s, Icon::Fullscreen),
    });
}

PanelView stockImageSizeSection()
{
    return card(stockImageSizeToggle()).padding({12, 10});
}

} // namespace dizur
