/*
 * Draws a row of a kit's component list and the dialog with the stock lots that may serve that
 * part. The row only shows the comparison it is given; its button runs an action supplied by the
 * caller, and showStockDetails() opens the dialog. In the dialog, each lot's card loads a
 * thumbnail through the shared StockPhotos, and a double click asks the same object for the full
 * picture.
 */
#include "screens/kits/kit_part_views.h"

#include "screens/kits/image_preview.h"
#include "services/kits/kit_stock.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

/// Holds on to the photos, since a picture's load may outlast the dialog's rows.
Task<QByteArray> thumbnailOf(std::shared_ptr<StockPhotos> photos, StockLot lot)
{
    // Awaited here instead of returning the inner task, so that this frame holds `photos` and
    // `lot` until the bytes have come.
    co_return co_await photos->thumbnail(lot);
}

// A list to read and compare from: its one action closes it, and nothing is chosen or reserved.
class CandidatesDialog : public Dialog {
public:
    CandidatesDialog(const ComparedPart& compared, std::shared_ptr<StockPhotos> photos, bool isServer)
        : m_photos(std::move(photos)), m_isServer(isServer)
    {
        setTitle(u"Lagerkandidater · "_s + compared.part.name());
        // The height grows by 154 for each lot up to three: one lot gives 324, two give 478, and
        // three or more give 632.
        setSize(710, 170 + 154 * int(std::min<qsizetype>(compared.candidates.size(), 3)));
        setBody(virtualList(compared.candidates, [this](const StockLot& lot) { return candidateCard(lot); })
                .padding({24, 8})
                .header(text(u"Kontrollera effektklass, tolerans, färg, kapsling och montering. "
                             "Detta reserverar inte komponenter."_s)
                        .muted()));
        setActions({cancelButton(u"Stäng – tillbaka till byggprojektet"_s)});
    }

private:
    View candidateCard(const StockLot& lot)
    {
        // Fields without a text of their own fall back to a dash, so that the labels beside them
        // never stand alone.
        const auto shown = [&](const char* key) { return lot[key].text(u"-"_s); };
        const View facts = column().gap(2).grow().of({
            text(lot["name"].text(u"Komponent"_s)).bold(),
            text(u"Plats: "_s + lot["location"].text(u"Ej angiven"_s)),
            text(u"Kategori: "_s + shown("category") + u" · Variant: "_s + shown("subtype")),
            text(u"Komponent-ID: "_s + shown("component_id") + u" · Lagerpost: "_s + shown("id")),
            caption(u"Dubbelklicka på bilden för att förstora"_s),
        });
        return card(row({stockPhoto(lot), facts, title(intText(lot.quantity()) + u" st"_s)}).gap(16));
    }

    View stockPhoto(const StockLot& lot)
    {
        // The loader captures the photos and the lot by value and not `this`, since it may still
        // be running when the dialog is gone.
        const PictureSource source{m_photos->keyOf(lot), [photos = m_photos, lot] { return thumbnailOf(photos, lot); }};
        const View photo =
            picture(source)
                .placeholder(Icon::ImageNotSupported)
                .failure(Icon::ImageNotSupported, m_isServer ? u"Ingen bild tillgänglig"_s : u"Bilden saknas lokalt"_s)
                .sized(132, 112);
        // Enlarging waits for the thumbnail, which is also what is shown if the full picture
        // cannot be fetched.
        const Condition loaded = [this, lot] { return m_photos->hasThumbnail(lot); };
        return enlargeable(
            photo, u"Dubbelklicka för att förstora lagerbilden"_s, loaded, [this, lot] { return enlarge(lot); });
    }

    Task<> enlarge(StockLot lot)
    {
        QString failure;
        // A failure does not end the task: the message says that the thumbnail is shown instead,
        // and the preview still opens with the bytes returned.
        const QByteArray bytes = co_await m_photos->fullImage(lot, &failure);
        if (!failure.isEmpty()) {
            showMessage(
                joinSentences(joinSentences(u"Lagerbilden kunde inte hämtas i full storlek."_s, sentence(failure)),
                    u"Miniatyren visas i stället."_s));
        }
        co_await showImagePreview(*this, bytes, lot["name"].text(u"Lagerbild"_s));
    }

    std::shared_ptr<StockPhotos> m_photos;
    // Only picks the wording for a picture that could not be loaded.
    bool m_isServer;
};

} // namespace

View requirementTile(const ComparedPart& compared, Action showCandidates)
{
    const KitPart& part = compared.part;
    const bool enough = compared.isEnough();
    // The order matters: a part that is not enough is a warning only once it has been compared, so
    // a newly opened kit is not full of warnings.
    const Color ink = enough ? Tone::Success : compared.isCompared ? Tone::Warning : Tone::OnSurfaceVariant;
    const View lines = column().gap(2).grow().of({
        text(part.ref() + u" · "_s + part.name()).medium(),
        caption(part.notes()),
        text(compared.stockText()).size(13).color(ink),
        caption(compared.locationText()),
    });
    // Hidden when there are no candidates, as the dialog would then have an empty list.
    const View details = textButton(u"Visa lagerpost / komponent"_s, std::move(showCandidates))
                             .dense()
                             .visibleWhen(!compared.candidates.isEmpty());
    const PanelView tile = card().padding({14, 8}).of(row().gap(12).of({
        icon(enough ? Icon::CheckCircle : Icon::Inventory2).color(ink),
        row({lines, details}).stackBelow(480).grow(),
        text(intText(part.quantity()) + u" st"_s).bold(),
    }));
    // Only a part with enough in stock is tinted, in the same ink as its icon; the others keep the
    // plain card.
    return enough ? tile.background(ink.withOpacity(0.08)).border(ink.withOpacity(0.45)) : tile;
}

Task<> showStockDetails(Surface& opener, ComparedPart compared, std::shared_ptr<StockPhotos> photos, bool isServer)
{
    return opener.open<CandidatesDialog>(compared, std::move(photos), isServer);
}

} // namespace dizur
