/*
 * Shows the pictures of a lot and lets the user add one in server mode. lotImages chooses the
 * source in a fixed order: the files of an offline copy, then the image ids from the server, and
 * last the single path of a local lot. The offline and server pictures share a tile that opens the
 * whole picture, while the local one is shown directly.
 */
#include "screens/stock/lot/lot_images.h"

#include "core/files.h"
#include "core/text.h"
#include "screens/stock/lot/lot_model.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_source_dialog.h"
#include "widgets/stock/picture_dialog.h"
#include "widgets/stock/stock_pictures.h"

namespace dizur {
namespace {

View tile(Surface& page, const PictureSource& thumbnail, const PictureSource& whole)
{
    // The tile itself shows only the thumbnail. The whole picture's source is copied into the tap
    // action and handed to the dialog when the user asks for it.
    return panel(picture(thumbnail).cover().radius(12).placeholder(Icon::BrokenImage).sized(220, 180))
        .radius(12)
        .named(u"Visa bilden"_s)
        .onTap([&page, whole] { return page.open<PictureDialog>(whole, QSize(1000, 760), 5); });
}

TextView noPicture()
{
    return text(u"Ingen bild sparad för komponenten."_s).muted();
}

View serverImages(Surface& page, const LotModel& model)
{
    const auto serverImage = [&page, &model](Id image) {
        // Capturing by reference is enough, since this is called only before serverImage returns.
        const auto source = [&](bool thumbnail) {
            return lotPicture(model.settings(), model.lot().id(), image, thumbnail);
        };
        return tile(page, source(true), source(false));
    };
    const auto isEmpty = [&model] { return model.imageIds().isEmpty(); };
    // A list that was never read is no lot without pictures.
    const auto unread = [&model] { return model.imagesUnread(); };
    const auto whyUnread = [&model] {
        return joinSentences(u"Bilderna kunde inte läsas."_s, sentence(model.imagesFailure()));
    };
    // Both messages wait until loading has ended. After that an unread list gives the reason for
    // the failure, and only a list that was read and is empty says that there is no picture.
    return column({
        progressBar().visibleWhen(model.loadingImages()),
        noPicture().visibleWhen(isEmpty).hiddenWhen(model.loadingImages()).hiddenWhen(unread),
        text(whyUnread).muted().visibleWhen(unread).hiddenWhen(model.loadingImages()),
        forEach(wrap().gap(12), &model.imageIds(), serverImage).hiddenWhen(isEmpty),
    });
}

View offlineImages(Surface& page, const QStringList& files)
{
    if (files.isEmpty())
        return text(u"Ingen bild tillgänglig i den synkroniserade lagerkopian."_s).muted();
    // The offline copy has one file for each picture, which serves as both thumbnail and whole.
    return forEach(wrap().gap(12), files,
        [&page](const QString& file) { return tile(page, PictureSource::file(file), PictureSource::file(file)); });
}

View localImage(const QString& path)
{
    // A path can remain after its file has gone, and that is shown in the same way as a lot that
    // never had a picture.
    if (path.isEmpty() || !fileExists(path))
        return noPicture();
    return picture(PictureSource::file(path)).radius(12).height(260);
}

} // namespace

View lotImages(Surface& page, const LotModel& model)
{
    if (model.offline())
        return offlineImages(page, model.offline()->imageFiles);
    return model.isOnServer() ? serverImages(page, model) : localImage(model.lot().imagePath());
}

Task<> addLotImage(Surface& page, LotModel& model)
{
    // Without server mode the user is told so before being asked for a photo. If the choice gives
    // no path, nothing is added and nothing is said.
    if (!model.isOnServer())
        page.showMessage(u"Fler bilder per komponent stöds i serverläge i den här versionen."_s);
    else if (const auto path = co_await pickPhoto(page, u"Komponentbild"_s, u"Fotografera komponent"_s))
        co_await model.addImage(*path);
}

} // namespace dizur
