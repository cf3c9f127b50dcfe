#pragma once

#include "widgets/kit/layout.h"
#include "widgets/kit/picture.h"

namespace dizur {

enum class StockImageSize { Normal, Large, ExtraLarge };

/// How large the pictures of every stock, register and project list are. It belongs to the user, not to an account.
class StockImageSizePreference {
public:
    /// Read from the preferences at its first use; Normal when they cannot be read.
    static StockImageSize size();
    /// Takes effect even when it cannot be stored, which then throws.
    static void setSize(StockImageSize size);
};

/// The side of a thumbnail that is `baseSize` at the normal size.
int stockThumbnailSide(int baseSize, StockImageSize size, int windowWidth);

/// An item's square picture at the size that the user has chosen. It never shows an error, only `fallback`.
/// For a fixed size use picture().asTile().
AnyView stockThumbnail(Value<PictureSource> source, Icon fallback, int baseSize);

/// "Bildstorlek" and its three chips; alone, or on a card.
FlowView stockImageSizeToggle();
PanelView stockImageSizeSection();

} // namespace dizur
