/*
 * Builds the card of a lot from a picture, lines of information and a quantity control, inside a
 * frame that picks one of two arrangements by width. lotCard() puts the parts together, while the
 * frame and the line helpers can also serve other cards. The texts read the lot through functions
 * instead of keeping a copy from when the card was built, so the same widgets can show a changed
 * lot.
 */
#include "widgets/stock/lot_card.h"

#include "widgets/kit/kit.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

/// A row of three, or two with the third at the right below them. The same widgets serve both, so that resizing the
/// window costs no focus and no picture.
class CardLayout : public Box {
public:
    CardLayout(const View& thumbnail, const View& info, const View& trailing)
        : m_thumbnail(held(thumbnail)), m_info(held(info)), m_trailing(held(trailing))
    {
    }

protected:
    // Measuring and arranging share placesFor(), so that the height asked for fits the places
    // given at the same width.
    int measureHeight(int width) const override { return placesFor(width).height; }

    void arrange(QRect area) override
    {
        const Places places = placesFor(area.width());
        // The places are reckoned from 0,0 and must be moved to where the card's area begins.
        place(m_thumbnail, places.thumbnail.translated(area.topLeft()));
        place(m_info, places.info.translated(area.topLeft()));
        place(m_trailing, places.trailing.translated(area.topLeft()));
    }

private:
    struct Places {
        QRect thumbnail;
        QRect info;
        QRect trailing;
        int height = 0;
    };

    QWidget* held(const View& content)
    {
        // An empty view becomes an empty column, so that the layout never has to test its three
        // widgets for null.
        const View part = content ? content : View(column({}));
        add(part.widget());
        return part.widget();
    }

    static QRect naturalRect(const QWidget* widget, int available)
    {
        // The height is asked for the capped width, because a widget squeezed below its natural
        // width may wrap and grow taller.
        const int width = std::min(naturalWidthOf(widget), available);
        return {0, 0, width, heightOf(widget, width)};
    }

    Places placesFor(int width) const
    {
        constexpr int wideFrom = 560;
        constexpr int leastInfoWidth = 220;
        constexpr int gap = 12;
        QRect thumbnail = naturalRect(m_thumbnail, width);
        QRect trailing = naturalRect(m_trailing, width);
        trailing.moveLeft(width - trailing.width());
        const int infoLeft = thumbnail.width() + gap;
        // A wide card must also leave the information enough room. At width 560 with a picture 74
        // wide and a control 136 wide, the information starts at 86 and gets 424 - 12 - 86 = 326,
        // so all stand in one row. A control 250 wide would leave 212, and go below.
        const bool wide = width >= wideFrom && trailing.left() - gap - infoLeft >= leastInfoWidth;
        // Clamped because the picture and the gap alone can exceed a very narrow card: at width
        // 80, a picture 74 wide would leave -6.
        const int infoWidth = std::max(0, (wide ? trailing.left() - gap : width) - infoLeft);
        QRect info(infoLeft, 0, infoWidth, heightOf(m_info, infoWidth));

        if (!wide) {
            // When the control starts to the right of the picture it need only clear the
            // information, and may stand beside the picture's lower part; otherwise it must go
            // below both. With a picture 74 high, information 20 high and a control 40 high, the
            // top is 26 and the height max(74, 66) = 74, so the control moves down to 34 to end
            // level with the picture.
            const bool besidePicture = trailing.left() >= infoLeft;
            const int top = (besidePicture ? info.height() : std::max(info.height(), thumbnail.height())) + 6;
            const int height = std::max(thumbnail.height(), top + trailing.height());
            trailing.moveTop(height - trailing.height());
            return {thumbnail, info, trailing, height};
        }
        const int height = std::max({thumbnail.height(), info.height(), trailing.height()});
        // The tallest part sets the height, and the others are centred against it.
        for (QRect* part : {&thumbnail, &info, &trailing})
            part->moveTop((height - part->height()) / 2);
        return {thumbnail, info, trailing, height};
    }

    QWidget* m_thumbnail;
    QWidget* m_info;
    QWidget* m_trailing;
};

QString interpretedLine(const std::optional<AiValue>& value)
{
    // The empty text makes cardLine() leave out the whole line, icon included.
    if (!value)
        return {};
    return u"Tolkat värde (ej verifierat): "_s + value->label()
        + (value->isCorrected() ? u" · manuellt rättat"_s : QString());
}

QString makerLine(const StockLot& lot)
{
    // Without a part number the line is empty, even when the manufacturer is known.
    return lot.partNumber().isEmpty() ? QString() : joinNonEmpty({lot.manufacturer(), lot.partNumber()}, u" · ");
}

QString placeLine(const StockLot& lot)
{
    return u"Placering: "_s + orElse(lot.location(), u"Oplacerad"_s) + u" · på denna plats: "_s
        + intText(lot.quantity());
}

View links(const LotCard& shown)
{
    // Holds only whether each link is offered, so a change of quantity alone does not replace the
    // buttons. The datasheet link needs a handler and a lot id besides its address.
    const auto offered = [shown] {
        const StockLot lot = shown.lot();
        return std::pair(
            shown.onDatasheets && lot.optId() && !lot.datasheetUrl().isEmpty(), !lot.purchaseUrl().isEmpty());
    };
    return rebuildOn(offered, [shown](std::pair<bool, bool> has) -> View {
        const auto [datasheet, purchase] = has;
        if (!datasheet && !purchase)
            return {};
        return wrap().gap(0).of({
            onlyIf(datasheet, textButton(u"Datablad PDF"_s, Icon::PictureAsPdf, shown.onDatasheets).dense()),
            onlyIf(purchase, textButton(u"Köp fler"_s, Icon::ShoppingCart, shown.onPurchase).dense()),
        });
    });
}

View information(const LotCard& shown)
{
    // Makes a text from a member of StockLot or from a function that takes a lot, such as
    // makerLine(); std::invoke calls both alike. The lot is read each time the text is evaluated.
    const auto ofLot = [lot = shown.lot](
                           auto read) -> Text { return [lot, read] { return std::invoke(read, lot()); }; };
    const auto soldOut =
        when([lot = shown.lot] { return lot().isOutOfStock(); }, [] { return badge(u"SLUT"_s, Tone::ErrorContainer); });
    const Text interpreted = [aiValue = shown.aiValue] { return interpretedLine(aiValue()); };
    return column().gap(2).of({
        cardHeading(ofLot(&StockLot::displayName), soldOut),
        text(ofLot(&StockLot::detailLine)).size(13).lines(2),
        cardLine(Icon::AutoAwesome, interpreted, Tone::Secondary),
        text(ofLot(makerLine)).size(13).muted().lines(2),
        cardLine(Icon::Place, ofLot(placeLine)),
        links(shown),
    });
}

View quantityControl(const LotCard& shown)
{
    // The figure, its colour and the minus button all ask for the quantity anew. At zero or below
    // the figure turns to the error colour and minus is disabled, while plus stays available.
    const auto quantity = [lot = shown.lot] { return lot().quantity(); };
    const auto step = [adjust = shown.onAdjust](qint64 delta) { return [=] { return adjust(delta); }; };
    const auto figure = text([quantity] { return intText(quantity()); })
                            .size(16)
                            .bold()
                            .centered()
                            .lines(1)
                            .color([quantity] { return quantity() > 0 ? Tone::OnSurface : Tone::Error; })
                            .align(Qt::AlignVCenter);
    const auto buttons = row({
        iconButton(Icon::Remove, u"Ta bort 1 från lagret"_s, step(-1)).dense().enabledWhen([quantity] {
            return quantity() > 0;
        }),
        panel(figure).radius(8).height(32).grow().onTap(shown.onSetQuantity).tooltip(u"Ändra lagersaldo"_s),
        iconButton(Icon::Add, u"Lägg till 1 i lagret"_s, step(1)).dense(),
    });
    const PanelView control = panel(buttons.gap(0)).background(Tone::SurfaceLow).border(Tone::OutlineVariant);
    // A press that misses a button, or meets the disabled minus, must not open the lot.
    control.widget()->setAttribute(Qt::WA_NoMousePropagation);
    return control.radius(20).padding(4).width(136);
}

} // namespace

PanelView unifiedInventoryLotCard(const View& thumbnail, const View& info, const View& trailing, Action onTap)
{
    return card(make<CardLayout>(thumbnail, info, trailing)).padding(10).onTap(std::move(onTap));
}

AnyView cardHeading(Text name, const View& tag)
{
    const TextView label = text(std::move(name)).size(15).medium().lines(2);
    return tag ? view(row({label, tag})) : view(label);
}

AnyView cardLine(Icon glyph, Text line, Color color)
{
    return when([line] { return !line().isEmpty(); },
        [=] {
            // The icon sits at the top in a box 18 high, so that it stays by the first line when
            // the text takes two.
            const auto label = text(line).size(13).color(color).lines(2);
            return row().gap(4).alignItems(Qt::AlignTop).of({icon(glyph).size(15).color(color).height(18), label});
        });
}

PanelView lotCard(const LotCard& shown)
{
    return unifiedInventoryLotCard(stockThumbnail(shown.thumbnail, Icon::Memory, lotThumbnailSize), information(shown),
        quantityControl(shown), shown.onOpen);
}

} // namespace dizur
