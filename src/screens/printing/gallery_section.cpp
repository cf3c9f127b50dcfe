/*
 * Shows the project's photos in three pieces: a header with sorting and search, a card for each
 * photo, and a footer that reveals more. They share the filters held by the project model: the
 * header changes order and search text, and the footer raises the number of photos shown. Whenever
 * order or search changes, that number goes back to one page.
 */
#include "screens/printing/three_d_image_preview.h"
#include "screens/printing/three_d_sections.h"

namespace dizur {

View gallerySection(ThreeDContext context)
{
    const ThreeDIndex& index = context.index();
    ThreeDProjectModel::Filters& filters = context.model.filters;
    // photosShown is a running amount, not a page number. After two taps on the footer it stands
    // at three pages, and a new order or search puts it back to one.
    const auto toFirstPage = [&filters] { filters.photosShown = ThreeDProjectModel::galleryPage; };
    // The control reads and writes the filter through this pair of functions, so that setting the
    // order also resets the paging.
    const auto order = bound([&filters] { return filters.oldestFirst; },
        [&filters, toFirstPage](bool oldestFirst) {
            filters.oldestFirst = oldestFirst;
            toFirstPage();
        });
    // The unfiltered photo list decides the wording: if it is empty, the project has no photos,
    // otherwise the filter has hidden them.
    const auto whyEmpty = [&index] {
        return index.photos.isEmpty() ? u"Inga bilder finns ännu kopplade till projektet."_s
                                      : u"Inga bilder matchar filtret."_s;
    };
    return column().gap(12).of({
        column().gap(4).of({
            title([&index] { return u"Projektets bilder (%1 kopplingar)"_s.arg(intText(index.photos.size())); }),
            caption(u"Utvalda slutbilder visas överst. Övriga bilder sorteras efter kända bilddatum i filnamn eller "
                    "versionsordning (inte ZIP-importdatum). Okänt fotodatum förblir okänt. Inga kopior skapas."_s),
        }),
        row().gap(12).of({
            segmented(order, {{false, u"Nyast först"_s}, {true, u"Äldst först"_s}}),
            text([&index] { return intText(index.finalPhotoIds.size()) + u" utvalda slutbilder (unika fil-ID:n)"_s; })
                .muted()
                .grow(),
        }),
        searchField(u"Sök filnamn, del eller revision"_s, filters.gallerySearch).onChange(toFirstPage),
        nothingListed(Icon::PhotoLibrary, whyEmpty).visibleWhen([context] { return context.model.rows().isEmpty(); }),
    });
}

View sectionRow(ThreeDContext context, const ThreeDPhoto& photo)
{
    // The id is copied, since the handler outlives the photo parameter, while the index is asked
    // again on every call. The badge can thus follow a change in the chosen final photos without a
    // new card.
    const auto isFinal = [context, id = photo.id] { return context.index().finalPhotoIds.contains(id); };
    const auto showOrigin = [context, origin = photo.origin] { context.model.openRevision(origin); };
    const QString name = photo.file.name();
    // The note about an unknown photo date is decided once, when the card is built, unlike the
    // final-photo badge, whose condition is a function.
    return card().padding(10).of(column().gap(4).of({
        threeDImagePreview(context.model.api(), photo.file.image(), {200, 132}, name).align(Qt::AlignHCenter),
        space(2),
        text(name).medium().lines(2),
        caption(photo.origin.text()).lines(2),
        badge(u"Slutbild"_s, Tone::PrimaryContainer).visibleWhen(isFinal),
        onlyIf(!photo.day, caption(u"Fotodatum okänt · revision används för sortering"_s).size(11)),
        space(2).grow(),
        textButton(u"Visa ursprung"_s, showOrigin).dense(),
    }));
}

View galleryFooter(ThreeDContext context)
{
    ThreeDProjectModel& model = context.model;
    const auto label = [&model] { return u"Visa fler (%1 kvar)"_s.arg(intText(model.hiddenPhotos())); };
    // A whole page is added even when fewer photos remain, so photosShown is an upper limit and
    // may exceed the number of photos. The button goes away once hiddenPhotos() reaches 0.
    return outlinedButton(label, [&model] { model.filters.photosShown += ThreeDProjectModel::galleryPage; })
        .align(Qt::AlignHCenter)
        .visibleWhen([&model] { return model.hiddenPhotos() > 0; });
}

} // namespace dizur
