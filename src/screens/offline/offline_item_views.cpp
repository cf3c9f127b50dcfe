/*
 * Builds the parts of an offline stock card and the read-only dialog for items that are not lots.
 * Pictures come from files on disk through one shared helper, which gives each a cache key and
 * reads it off the UI thread. The text parts are made from the row alone and leave out what is
 * blank.
 */
#include "screens/offline/offline_item_views.h"

#include "core/files.h"
#include "services/offline/offline_inventory_cache.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/lot_card.h"
#include "widgets/stock/offline_library_card.h"
#include "widgets/stock/picture_dialog.h"

namespace dizur {
namespace {

PictureSource storedPicture(
    const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row, Id imageId)
{
    // The lambda owns copies of the cache, section and ids, because it runs in the background when
    // the row and settings passed in by reference may be gone.
    const auto read = [cache = OfflineInventoryCache(settings), section = row.section, itemId = row.item.id(),
                          imageId] {
        // A picture without a file gives empty bytes, not an error.
        const auto file = cache.imageFile(section, itemId, imageId);
        return file ? readFile(*file) : QByteArray();
    };
    // With the metadata in its key, a picture that has been downloaded anew is not taken from the cache.
    const QString imageKey = OfflineInventorySnapshot::itemKey(row.section, row.item.id()) + u':' + intText(imageId);
    const QString version = stock.snapshot().rawImageMetadata()[imageKey].text();
    // The account scope is part of the key too, so the same item and picture number in two
    // accounts do not share an entry.
    return {
        u"offline %1 %2 %3"_s.arg(settings.accountScope(), imageKey, version), [read] { return inBackground(read); }};
}

class ItemDialog : public Dialog {
public:
    // The whole content is built here from the references, and the class has no fields that keep
    // them.
    ItemDialog(const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row)
    {
        setTitle(orElse(row.item.name(), sectionLabel(row.section)));
        setSize(650);
        setContent(column().gap(12).of({
            text(
                u"Läskopia – saldot kan ha förändrats på servern. Offlineändringar påverkar inte servern förrän de kvitterats."_s)
                .italic()
                .muted(),
            offlineLibraryCard(stock.libraryEntries(row)),
            fields(row),
            pictures(settings, stock, row),
        }));
        setActions({cancelButton(u"Stäng"_s)});
    }

private:
    static View fields(const OfflineStockRow& row)
    {
        Views lines;
        // Blank values get no line. The span mutes the name and its colon: for "Typ" it covers 4
        // characters, and the value after it keeps the normal colour.
        const auto add = [&](const QString& name, const QString& value) {
            if (!isBlank(value))
                lines.push_back(text(name + u": "_s + value)
                        .spans(QList<Span>{{.length = name.size() + 1, .color = Tone::OnSurfaceVariant}})
                        .selectable());
        };
        for (const auto& [key, value] : row.item.json().members()) {
            // Keys that begin with an underscore are left out of the list shown to the user.
            if (!key.startsWith(u'_'))
                add(key, value.text());
        }
        add(u"Lagerplatshierarki"_s, row.locationPath);
        return column(lines).gap(4);
    }

    View pictures(const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row)
    {
        Views tiles;
        for (const Id imageId : stock.snapshot().imageIds(row.section, row.item.id())) {
            // The thumbnail and the enlarged view share one source, and so one cache key. The tap
            // action copies it, since it outlives the loop.
            const PictureSource source = storedPicture(settings, stock, row, imageId);
            const View frame = picture(source).placeholder(Icon::ImageNotSupported).radius(8).sized(108, 82);
            const Action enlarge = [this, source] { return open<PictureDialog>(source, QSize(850, 630), 8); };
            // The number is taken before the tile is added, so the first one is named "Visa bild
            // 1".
            tiles.push_back(panel(frame).radius(8).named(u"Visa bild %1"_s.arg(tiles.size() + 1)).onTap(enlarge));
        }
        // Without tiles the divider and the heading go as well, so no empty section is left.
        return onlyIf(!tiles.empty(), column({divider(), title(u"Artikelbilder"_s), wrap(tiles)}));
    }
};

} // namespace

View offlineThumbnail(const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row)
{
    // The tile icon tells two cases apart: a row with no picture gets the plain stock icon, while
    // one that names a picture gets the icon for a missing image.
    return picture(row.imageId ? storedPicture(settings, stock, row, *row.imageId) : PictureSource())
        .asTile(row.imageId ? Icon::ImageNotSupported : Icon::Inventory2, lotThumbnailSize)
        .failure(Icon::BrokenImage);
}

View offlineRowInfo(const OfflineStockRow& row)
{
    // The registered value is shown for components only, and not when it is empty. The interpreted
    // value has its own line, marked as unverified, so the two cannot be confused.
    const bool hasValue = row.section == StockSection::Components && !row.registeredValue.isEmpty();
    const QString interpreted = row.interpretedValue.isEmpty()
        ? QString()
        : u"AI-värde: %1 (tolkat, ej verifierat)"_s.arg(row.interpretedValue);
    return column().gap(2).of({
        cardHeading(orElse(row.item.name(), u"(namn saknas)"_s)),
        text(joinNonEmpty({sectionLabel(row.section), row.item.category()}, u" · ")).size(13).muted(),
        onlyIf(hasValue, text(u"Värde: "_s + row.registeredValue).size(13)),
        cardLine(Icon::AutoAwesome, interpreted, Tone::Tertiary),
        cardLine(Icon::Place, row.locationPath),
    });
}

View offlineQuantity(const OfflineStockRow& row)
{
    const QString label = row.quantityText();
    // Only the first line of the label is bold. A label such as "12 st\npreliminärt" gives a
    // length of 5, and one without a line break is bold throughout.
    const Span figure{.length = label.section(u'\n', 0, 0).size(), .bold = true, .color = Tone::OnSurface};
    // One width for every card keeps the buttons in line.
    return text(label).spans(QList<Span>{figure}).color(Tone::Warning).rightAligned().width(150);
}

Task<> showOfflineItem(
    Surface& opener, const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row)
{
    return opener.open<ItemDialog>(settings, stock, row);
}

} // namespace dizur
