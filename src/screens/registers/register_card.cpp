/*
 * Lays out one item as a card: thumbnail, text, and a trailing row of stock buttons and an arrow.
 * The register's kind decides the picture size, the lines of text and whether there are buttons.
 * The card changes nothing itself but passes a tap or a step of one to the caller's handlers.
 */
#include "screens/registers/register_card.h"

#include "models/registers/register_draft.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/lot_card.h"
#include "widgets/stock/stock_pictures.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {
namespace {

Icon fallbackIcon(RegisterKind kind, const RegisterItem& item)
{
    if (kind != RegisterKind::Consumable)
        return kind == RegisterKind::Tool ? Icon::Handyman : Icon::Construction;
    // Being out of stock is asked first, here and in the badge, since an empty item may also need
    // restocking and the graver state must win.
    return item.isOutOfStock() ? Icon::ErrorOutline : item.needsRestock() ? Icon::ShoppingCart : Icon::Inventory2;
}

View statusBadge(const RegisterItem& item)
{
    if (item.isOutOfStock())
        return badge(u"SLUT"_s, Tone::ErrorContainer);
    return item.needsRestock() ? badge(u"FYLL PÅ"_s, Tone::WarningContainer) : View();
}

View information(RegisterKind kind, const RegisterItem& item)
{
    const auto amount = [&](double number) { return trim(amountText(number) + u' ' + item.unit()); };
    // Category, particulars, place and alert share one line with dots between them. An item
    // without a location says "Oplacerad" there.
    const auto details = [&](const QString& particulars, const QString& alert = {}) {
        const QString place = orElse(item.location(), u"Oplacerad"_s);
        return text(joinNonEmpty({item.category(), particulars, place, alert}, u" · ")).size(13);
    };
    const FlowView lines = column().gap(2);
    if (kind == RegisterKind::Tool)
        return lines.of(
            {cardHeading(item.name()), details(joinNonEmpty({item.manufacturer(), item.model()}, u" ")).lines(3)});

    const View name = cardHeading(item.name(), statusBadge(item));
    const QString level = amount(item.reorderLevel());
    // A material has its alarm on the same line as its quantity, as in "larm ≤ 5 kg", while a
    // consumable gets a separate caption for it.
    if (kind == RegisterKind::Material)
        return lines.of({name,
            details(amount(item.quantity()), item.alertEnabled() ? u"larm ≤ "_s + level : u"larm av"_s).lines(3)});
    return lines.of({
        name,
        details(amount(item.quantity())).lines(1),
        caption(item.alertEnabled() ? u"Larm vid ≤ "_s + level : u"Larmsaldo av"_s),
    });
}

View stockControls(const RegisterItem& item, const Handler<double>& adjust)
{
    // The handler is copied into both buttons because they outlive this call. Minus is enabled
    // only while the quantity is above 0.
    return row().gap(0).of({
        iconButton(Icon::RemoveCircleOutline, u"Minska med 1"_s, [adjust] { return adjust(-1); })
            .enabledWhen(item.quantity() > 0),
        iconButton(Icon::AddCircleOutline, u"Öka med 1"_s, [adjust] { return adjust(1); }),
    });
}

} // namespace

View registerCard(
    const AppSettings& settings, RegisterKind kind, const RegisterItem& item, Action onOpen, Handler<double> onAdjust)
{
    const int side = kind == RegisterKind::Consumable ? 52 : 62;
    const View thumbnail = stockThumbnail(registerItemThumbnail(settings, kind, item), fallbackIcon(kind, item), side);
    const View controls = kind == RegisterKind::Tool ? View() : stockControls(item, onAdjust);
    const View trailing = row({controls, icon(Icon::ChevronRight).color(Tone::Outline)}).gap(0);
    return unifiedInventoryLotCard(thumbnail, information(kind, item), trailing, std::move(onOpen));
}

} // namespace dizur
