/*
 * Builds the card of one lot: its picture to the left, its name, part number and proposal boxes to
 * the right. The boxes keep no state of their own but read and write the selection in
 * CombinedImport, so a change made elsewhere on the page shows here too. A tap on the picture
 * opens a dialog that loads the original image by itself. The views hold references to the page
 * and the model, which must therefore outlive them.
 */
#include "screens/archive/batch_item_card.h"

#include "widgets/kit/kit.h"
#include "widgets/kit/zoom_view.h"
#include "widgets/stock/stock_pictures.h"

namespace dizur {
namespace {

constexpr int pictureSide = 65;

// Shows the loading state until start() has finished, then either the picture or the error, as
// outcome() decides from m_error.
class OriginalImageDialog : public Dialog {
public:
    OriginalImageDialog(Id lot, PictureSource source) : m_source(std::move(source))
    {
        setSize(960, 680);
        const View head = row()
                              .padding({24, 12, 12, 12})
                              .of({
                                  title(u"Originalbild – lagerpost "_s + intText(lot)).grow(),
                                  iconButton(Icon::Close, u"Stäng bild"_s, [this] { close(); }),
                              });
        const View body = when(&m_isLoading, [] { return loadingState(); }, [this] { return outcome(); }).grow();
        setBody(column({head, body}).gap(0));
    }

protected:
    Task<> start() override
    {
        // The error is stored before m_isLoading falls, because that change is what brings
        // outcome() into view.
        if (const auto failure = co_await failureOf(m_source.load()))
            m_error = u"Kunde inte öppna bild: "_s + failure->message();
        m_isLoading = false;
    }

private:
    View outcome() const { return m_error.isEmpty() ? zoomablePicture(m_source, 0.6, 8) : errorState(m_error); }

    PictureSource m_source;
    bool m_isLoading = true;
    QString m_error;
};

// Gives a plain placeholder tile, with nothing to tap, when the lot has no image id or its
// identity is not confirmed. Otherwise the tile shows the thumbnail and opens the original.
View itemPicture(Surface& page, CombinedImport& model, const AppSettings& settings, const ReviewRow& entry)
{
    const Id lot = entry.item.lotId();
    const auto image = entry.lot["thumbnail_image_id"].optInt();
    if (!image || !entry.identityOk())
        return picture(PictureSource()).asTile(Icon::ImageNotSupported, pictureSide);
    // The outer lambda is called only within this function and may capture by reference. The
    // loader inside it runs later, so it copies the lot, the image id and the flag.
    const auto source = [&](bool thumbnail) {
        return PictureSource{lotPicture(settings, lot, *image, thumbnail).key,
            [=, images = model.images()] { return images.bytes(lot, *image, thumbnail); }};
    };
    const QString hint = u"Klicka för att förstora originalbilden"_s;
    return panel(picture(source(true)).asTile(Icon::Image, pictureSide))
        .radius(8)
        .onTap([&page, lot, original = source(false)] { return page.open<OriginalImageDialog>(lot, original); })
        .named(hint)
        .tooltip(hint);
}

// A proposal that is not among the safe ones still gets its box, with the reason beneath, but the
// box cannot be ticked. While the model is busy, every box is locked.
View proposalBox(CombinedImport& model, ProposalKind kind, Id lot, const QString& label, const QStringList& details)
{
    const auto isSelected = [=, &model] { return model.selected().of(kind).contains(lot); };
    return checkbox(label, bound(isSelected, [=, &model](bool on) { model.setSelected(kind, lot, on); }))
        .dense()
        .subtitle(joinNonEmpty(details, u"\n"))
        .enabledWhen([=, &model] { return !model.isBusy() && model.safe().of(kind).contains(lot); });
}

// Gives no box, one or two, depending on which proposals the row has. A metadata box lists its
// changes below the reason, one on each line.
View proposalBoxes(CombinedImport& model, const ReviewRow& entry)
{
    const Id lot = entry.item.lotId();
    Views boxes;
    if (entry.ai.exists()) {
        const QString label = u"AI-värde: "_s + entry.ai.statusLabel() + u" · "_s + entry.item.aiValueText();
        boxes.push_back(proposalBox(model, ProposalKind::AiValue, lot, label, {entry.ai.reason()}));
    }
    if (entry.metadata.exists()) {
        boxes.push_back(proposalBox(model, ProposalKind::Metadata, lot, u"Metadata: "_s + entry.metadata.statusLabel(),
            QStringList{entry.metadata.reason()} + entry.metadata.changeLines()));
    }
    return column(boxes).gap(0);
}

} // namespace

View batchItemCard(Surface& page, CombinedImport& model, const AppSettings& settings, const ReviewRow& entry)
{
    const QString number = u"Lagerpost "_s + intText(entry.item.lotId());
    // The stored name serves as the title only once the identity is confirmed. Lot 12 without a
    // name is titled "Lagerpost 12"; unconfirmed, it gets the warning text instead.
    const View name = entry.identityOk() ? title(entry.lot["name"].text(number))
                                         : title(number + u" – identitet ej verifierad"_s).color(Tone::Warning);
    const View details = column().gap(4).grow().of({
        name,
        text(number + u" · Artikelnummer: "_s + entry.lot["part_number"].text(u"Ej angivet"_s)).muted(),
        proposalBoxes(model, entry),
        caption(u"Saldo, plats, kostnad och verifierade mätvärden ändras inte."_s),
    });
    return card(row({itemPicture(page, model, settings, entry), details}).gap(16).alignItems(Qt::AlignTop));
}

} // namespace dizur
