/*
 * Shows one register item with its pictures, its fields and, for a signed-in server user, its
 * reference library. The page works on its own copy of the item and takes a fresh one from the
 * register model after an edit. Picture ids are read from the server when the page starts, after
 * an edit or an added picture, and when the server returns after a failed read; the views rebuild
 * from the members those reads set. One busy flag covers editing, deleting and adding a picture,
 * and a separate one covers reading the picture list.
 */
#include "screens/registers/workshop_item_detail_screen.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/opener.h"
#include "screens/registers/register_actions.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/kit/zoom_view.h"
#include "widgets/review/inventory_library_card.h"
#include "widgets/stock/field_row.h"
#include "widgets/stock/stock_pictures.h"

namespace dizur {
namespace {

// Shared by the local picture and the first server picture, so both modes give the main picture
// the same height.
constexpr int largeImageHeight = 320;

class FullImageDialog : public Dialog {
public:
    explicit FullImageDialog(const PictureSource& source)
    {
        // The caller passes the full-size source here, not the thumbnail that was tapped.
        setSize(900, 700);
        setBody(column().padding({12, 0}).gap(4).of({
            iconButton(Icon::Close, u"Stäng"_s, [this] { close(); }).align(Qt::AlignRight),
            zoomablePicture(source, 0.5, 6).grow(),
        }));
    }
};

View emptyImageCard()
{
    // As tall as the card for an unread list, so the fields below stay in place when one replaces
    // the other.
    return card(emptyState(Icon::ImageNotSupported, u"Ingen bild sparad."_s)).height(220);
}

/// A list that was never read is no item without pictures.
View unreadImagesCard(const QString& failure)
{
    return card(emptyState(Icon::BrokenImage, joinSentences(u"Bilderna kunde inte läsas."_s, sentence(failure))))
        .height(220);
}

View iconRow(Icon glyph, const QString& label, const View& content)
{
    return row({icon(glyph).size(18).color(Tone::OnSurfaceVariant), fieldRow(label, content).grow()}).gap(12);
}

View field(Icon glyph, const QString& label, const QString& value)
{
    return iconRow(glyph, label, fieldValue(value));
}

View purchaseField(const QString& address)
{
    const QString label = u"Inköpslänk"_s;
    // An item without a link keeps its row with an empty value, so that no button can open an
    // empty address.
    if (address.isEmpty())
        return field(Icon::ShoppingCart, label, {});
    // The address is captured by value because the button is used long after this function has
    // returned.
    const View link =
        textButton(u"Öppna länk"_s, Icon::OpenInNew, [address] { Opener::get().openLink(address); }).dense();
    return iconRow(Icon::ShoppingCart, label, row({link}));
}

/// The page reads the flag more leniently than the list's warnings do.
bool showsAlertAsOn(const RegisterItem& item)
{
    // A number counts as on when it is not zero, and text only when it is "true", "1" or "yes" in
    // any letter case. The number 2 is therefore on, while the text "2" is off.
    const Json& flag = item["stock_alert_enabled"];
    const QString word = flag.rowText().toLower();
    return flag.isNumber() ? flag.asNumber() != 0 : word == u"true" || word == u"1" || word == u"yes";
}

View toolFields(const RegisterItem& tool)
{
    return column().gap(12).of({
        field(Icon::Business, u"Tillverkare"_s, tool.manufacturer()),
        field(Icon::Tag, u"Modell"_s, tool.model()),
        field(Icon::Inventory2, u"Antal"_s, trimmedText(tool.quantity(), 3)),
    });
}

View supplyFields(const RegisterItem& item)
{
    // An amount without a unit is shown in "st", for the balance and the alert level alike.
    const auto amount = [&](double number) { return trimmedText(number, 3) + u' ' + orElse(item.unit(), u"st"_s); };
    return column().gap(12).of({
        field(Icon::Inventory2, u"Saldo"_s, amount(item.quantity())),
        field(Icon::Notifications, u"Lagerlarm"_s,
            showsAlertAsOn(item) ? u"På · larma vid "_s + amount(item.reorderLevel()) + u" eller lägre"_s : u"Av"_s),
    });
}

} // namespace

// The model is kept by reference and must outlive the page, while the item is a copy that edit
// replaces.
WorkshopItemDetailScreen::WorkshopItemDetailScreen(RegisterModel& model, RegisterItem item)
    : m_model(model), m_item(std::move(item))
{
    const QString label = model.texts().label;
    // The title is a function, so a new name shows after an edit. An item without a name falls
    // back to the register's label.
    setTitle([this, label] { return orElse(m_item.name(), label); });
    setActions({
        iconButton(Icon::Edit, u"Redigera"_s, [this] { return edit(); }).disabledWhen(m_busy),
        iconButton(Icon::DeleteOutline, u"Radera "_s + label.toLower(), [this] { return remove(); })
            .disabledWhen(m_busy),
    });
    const View addImageButton =
        outlinedButton(u"Lägg till bild"_s, Icon::AddAPhoto, [this] { return addImage(); }).disabledWhen(m_busy);
    // Each rebuildOn names the values whose change rebuilds its part. The failure text counts only
    // until a first read has succeeded: after that a failed refresh leaves the key as it was, and
    // the pictures already shown stay.
    const View content = column().gap(12).of({
        progressBar().visibleWhen(m_loadingImages),
        rebuildOn([this] { return std::pair(m_images, m_imagesRead ? QString() : m_imagesFailure); },
            [this] { return imageSection(); })
            .hiddenWhen(m_loadingImages),
        onlyIf(model.settings().isServer(), addImageButton),
        padded({0, 8, 0, 0}, heading(u"Uppgifter"_s)),
        rebuildOn([this] { return m_item; }, [this] { return dataFields(); }),
        rebuildOn([this] { return std::pair(m_item.name(), m_item.model()); }, [this] { return libraryCard(); }),
    });
    // The busy bar lies on top of the scrolling content instead of inside it, so it stays in view
    // however far down the page is scrolled.
    setBody(stack({scrollable(content).contentWidth(860), progressBar().align(Qt::AlignTop).visibleWhen(m_busy)}));
    showsServerReadings();
    // A picture list that could not be read is read again once the shell has found the server again.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_imagesFailure.isEmpty() ? ready() : loadImages(); });
}

View WorkshopItemDetailScreen::imageSection()
{
    // The item's own path counts only in local mode. If the file is gone, control falls through to
    // the empty card, since loadImages fetches nothing in that mode.
    if (const QString path = m_item.imagePath(); !m_model.settings().isServer() && !path.isEmpty() && fileExists(path))
        return card(picture(PictureSource::file(path))).padding(8).height(largeImageHeight);
    // An empty list has two meanings: no read has succeeded yet, or the item has no pictures. The
    // failure card appears only in the first case, and only once a read has failed.
    if (m_images.isEmpty())
        return !m_imagesRead && !m_imagesFailure.isEmpty() ? unreadImagesCard(m_imagesFailure) : emptyImageCard();
    Views others;
    // The first id becomes the large picture and the rest small tiles: with ids 7, 9 and 12,
    // picture 7 is large and 9 and 12 wrap below it. The list cannot be empty here, which
    // constFirst requires.
    for (const Id image : m_images.mid(1))
        others.push_back(imageTile(image, false));
    return column({imageTile(m_images.constFirst(), true), onlyIf(!others.empty(), wrap(others))});
}

View WorkshopItemDetailScreen::imageTile(Id image, bool large)
{
    // One function builds both sources, so the tile and the dialog it opens cannot point at
    // different pictures. It captures the id by value because the tap comes after this method has
    // returned.
    const auto source = [this, image](bool asThumbnail) {
        return registerItemPicture(m_model.settings(), m_model.kind(), m_item.id(), image, asThumbnail);
    };
    const PictureView thumbnail = picture(source(true)).radius(8);
    // The large picture only has its height fixed, while the small ones fill a tile of 170 by 130.
    return card(large ? thumbnail.height(largeImageHeight) : thumbnail.cover().sized(170, 130))
        .padding(4)
        .named(u"Visa bilden"_s)
        .onTap([this, source] { return open<FullImageDialog>(source(false)); });
}

View WorkshopItemDetailScreen::dataFields()
{
    // Tools get maker, model and count. The other registers get balance and stock alert, and a
    // purchase link that tools do not show.
    const bool isTool = m_model.holdsTools();
    return card(column().gap(12).of({
        field(Icon::Category, u"Kategori"_s, m_item.category()),
        isTool ? toolFields(m_item) : supplyFields(m_item),
        field(Icon::Place, u"Placering"_s, orElse(m_item.location(), u"Oplacerad"_s)),
        onlyIf(!isTool, purchaseField(m_item.purchaseUrl())),
        field(Icon::Notes, u"Anteckningar"_s, m_item.notes()),
    }));
}

View WorkshopItemDetailScreen::libraryCard()
{
    const AppSettings& settings = m_model.settings();
    // A missing user id counts as 0 and is refused like any other id below 1, so the card needs
    // both server mode and a user. The constructor rebuilds it only when the item's name or model
    // changes, which spares it a restart when other fields are edited.
    if (!settings.isServer() || settings.userId.value_or(0) < 1)
        return {};
    return make<InventoryLibraryCard>(
        ApiService(settings), settings.workshopId(), sectionOf(m_model.kind()), m_item.id());
}

Task<> WorkshopItemDetailScreen::loadImages()
{
    // Local mode has no list to ask for, and a page that is no longer shown needs none.
    if (!m_model.settings().isServer() || !isShown())
        co_return;
    const auto loading = m_loadingImages.hold();
    // Reads may overlap, for instance when a picture is added while the first read is still
    // waiting. The later read takes a new ticket, and whatever the earlier one brings is then
    // dropped, so an old list cannot overwrite a newer one.
    const int ticket = m_imageLoads.next();
    try {
        const JsonList images =
            co_await ApiService(m_model.settings()).registers().listWorkshopItemImages(m_model.kind(), m_item.id());
        if (m_imageLoads.isCurrent(ticket)) {
            m_images = mapped(images, [](const Json& image) { return image["id"].asTruncated(); });
            m_imagesRead = true;
            m_imagesFailure.clear();
        }
    } catch (const Error& error) {
        // Only the failure text is set. Pictures from an earlier read stay, and the text makes the
        // page read again when the server returns.
        if (m_imageLoads.isCurrent(ticket)) {
            m_imagesFailure = error.message();
            showMessage(u"Kunde inte läsa bilder: "_s + error.message());
        }
    }
}

Task<> WorkshopItemDetailScreen::edit()
{
    const auto busy = m_busy.hold();
    co_await editItem(*this, m_model, m_item);
    // The model's list holds the item as it stands after the edit. If the id is no longer in it,
    // the page keeps its present copy.
    m_item = m_model.list().item(m_item.id()).value_or(m_item);
    // Or else the page would go on showing the old values without a word.
    if (!m_model.error().isEmpty())
        showMessage(m_model.error());
    // Runs whatever the edit led to, since its outcome is not examined here.
    co_await loadImages();
}

Task<> WorkshopItemDetailScreen::remove()
{
    const auto busy = m_busy.hold();
    // The page closes only when the item was really deleted; otherwise it stays open with the item
    // unchanged.
    if (co_await deleteItem(*this, m_model, m_item))
        finish(true);
}

Task<> WorkshopItemDetailScreen::addImage()
{
    const auto busy = m_busy.hold();
    // The error is kept as a value because a coroutine cannot await inside a catch block, and the
    // list has to be read before the error goes on.
    const std::optional<Error> failure = co_await failureOf(addItemImage(*this, m_model, m_item.id()));
    // Also after a failure, which may have stored the picture all the same.
    co_await loadImages();
    // Thrown last, so the caller still learns of the failure after the pictures have been
    // refreshed.
    if (failure)
        throw *failure;
}

} // namespace dizur
