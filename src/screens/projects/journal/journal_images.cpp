/*
 * Shows journal pictures either as a scrolling row of small tiles or as one large picture with its
 * markings drawn in, and opens the gallery when one is tapped. Both forms go through the same tap
 * panel, which keeps its own copy of the picture list but only a reference to the workspace, so
 * the workspace must outlive the views. The tiles use the plain thumbnail; only the large form
 * renders markings.
 */
#include "screens/projects/journal/journal_images.h"

#include "core/lists.h"
#include "screens/projects/images/images_view.h"
#include "screens/projects/images/project_gallery.h"
#include "screens/projects/project_views.h"
#include "services/media/annotation_renderer.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

constexpr QSize tileSize(126, 94);

PanelView opensGallery(ProjectWorkspace& workspace, const ProjectImage& image, const ProjectImages& gallery)
{
    const auto open = [&workspace, id = image.id(), gallery] {
        // The position is looked up by id at the tap. An image that is not in the list gives -1,
        // which is raised to 0, so the gallery then opens at its first picture.
        const qsizetype position = mapped(gallery, &ProjectImage::id).indexOf(id);
        return workspace.area<ProjectGallery>().openJournalGallery(gallery, std::max<qsizetype>(position, 0));
    };
    return panel().radius(8).named(image.caption(u"Arbetsjournalbild"_s)).onTap(open);
}

View journalImageThumb(ProjectWorkspace& workspace, const ProjectImage& image, const ProjectImages& gallery)
{
    const View thumbnail = picture(projectThumbnail(workspace, image, 360))
                               .cover()
                               .failure(Icon::BrokenImage, u"Bilden är inte tillgänglig offline"_s)
                               .sized(tileSize.width(), tileSize.height());
    return withDeleteCross(workspace, image, opensGallery(workspace, image, gallery).of(thumbnail));
}

Task<QByteArray> loadMarked(PictureSource plain, WorkshopAnnotations markings)
{
    // Both parameters are taken by value so that the coroutine's frame keeps them while the plain
    // picture loads; the lambda that started it may be gone by then.
    co_return co_await renderAnnotatedImage(co_await plain.load(), markings);
}

Value<PictureSource> withMarkings(Value<PictureSource> source, const QString& annotationsJson)
{
    const WorkshopAnnotations markings = WorkshopAnnotation::decodeList(annotationsJson);
    if (markings.isEmpty())
        return source;
    // Nothing is rendered here: the plain source is read again whenever this value is, and the
    // markings are drawn only when the returned source loads.
    return [source, markings] {
        const PictureSource plain = source();
        return PictureSource{plain.key + u":marked"_s, [plain, markings] { return loadMarked(plain, markings); }};
    };
}

} // namespace

View journalImageStrip(ProjectWorkspace& workspace, const ProjectImages& images)
{
    if (images.isEmpty())
        return {};
    Views tiles;
    for (const ProjectImage& image : images)
        tiles.push_back(journalImageThumb(workspace, image, images));
    return scrollableRow(row(tiles));
}

View journalInlineImage(ProjectWorkspace& workspace, const ProjectImage& image, const ProjectImages& gallery)
{
    const View whole = picture(withMarkings(projectThumbnail(workspace, image, 900), image.annotationsJson()))
                           .failure(Icon::BrokenImage, u"Bild saknas offline"_s)
                           .maxHeight(380);
    const View tag = padded(8, chip(u"Markerad"_s, Icon::Edit).color(Tone::SecondaryContainer))
                         .align(Qt::AlignRight | Qt::AlignBottom);
    return opensGallery(workspace, image, gallery)
        .maxWidth(560)
        .align(Qt::AlignLeft)
        .of(stack({whole, onlyIf(!isBlank(image.annotationsJson()), tag)}));
}

} // namespace dizur
