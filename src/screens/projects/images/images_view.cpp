/*
 * Shows a project's pictures as a grid of cards, with a button for adding one. Cards and menus do
 * no work themselves: opening, adding and deleting go to the workspace's ProjectGallery,
 * publishing to DummiesPublishing and analysis to analyzeProjectImage(). Opening is offered
 * offline too, while the menu and the delete cross need a connection.
 */
#include "screens/projects/images/images_view.h"

#include "screens/projects/assistant/image_analysis.h"
#include "screens/projects/images/project_gallery.h"
#include "screens/projects/project_views.h"
#include "screens/projects/publishing/dummies_publishing.h"
#include "widgets/kit/hover.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// The action runs long after the card was built, so it owns a copy of the image. The workspace is
// held by reference and must outlive it.
Action deletion(ProjectWorkspace& workspace, const ProjectImage& image)
{
    return [&workspace, image] { return workspace.area<ProjectGallery>().deleteProjectImage(image); };
}

QList<MenuItem> imageMenu(ProjectWorkspace& workspace, const ProjectImage& image)
{
    const auto analyze = [&workspace, image] { return analyzeProjectImage(workspace, image); };
    const auto publish = [&workspace, image] { return workspace.area<DummiesPublishing>().publishDummies(image); };
    return {
        {.label = u"AI-analysera"_s, .action = analyze, .icon = Icon::AutoAwesome, .enabled = !workspace.busy},
        {u"Publicera till dummies"_s, publish, Icon::MenuBook},
        {u"Ta bort"_s, deletion(workspace, image), Icon::Delete},
    };
}

View imageCard(ProjectWorkspace& workspace, const ProjectImage& image)
{
    const QString name = image.caption(u"Projektbild"_s);
    const View thumbnail = picture(projectThumbnail(workspace, image, 640))
                               .cover()
                               .failure(Icon::BrokenImage, u"Bilden är inte tillgänglig offline"_s);
    const auto open = [&workspace, image] { return workspace.area<ProjectGallery>().openProjectImage(image); };
    // Passed as a function and not as a finished list, so that imageMenu() reads the busy flag
    // when the menu is made, not when the card is.
    const auto menu = [&workspace, image] { return imageMenu(workspace, image); };
    const View footer = row()
                            .padding({6, 0, 0, 2})
                            .of({
                                column({text(name).medium().lines(2), caption(image.kind()).lines(1)}).gap(0).grow(),
                                onlyIf(workspace.isOnline(), menuButton(Icon::MoreVert, u"Bildmeny"_s, menu).dense()),
                            });
    const View content = column({panel(thumbnail).radius(8).named(name).onTap(open).grow(), footer});
    // The inset counts from the card's outer edge: 12 less the card's padding of 6 puts the cross
    // 6 inside the thumbnail.
    return withDeleteCross(workspace, image, card(content).padding(6), 12).aspectRatio(0.95);
}

} // namespace

View imagesView(ProjectWorkspace& workspace)
{
    const auto addImage = [&] { return workspace.area<ProjectGallery>().addImage(); };
    const auto unavailable = [&] { return workspace.busy || workspace.isOffline(); };
    const View add = filledButton(u"Bild"_s, Icon::AddAPhoto, addImage).disabledWhen(unavailable);
    // The list is given the address of the workspace's images, not a copy, so it depends on the
    // workspace staying alive.
    const View cards =
        virtualList(&workspace.images, [&](const ProjectImage& image) { return imageCard(workspace, image); })
            .columns(210)
            .gap(10)
            .padding({16, 0, 16, 16})
            .empty(emptyState(Icon::PhotoLibrary, u"Inga projektbilder ännu."_s));
    return column({row({heading(u"Projektbilder"_s).grow(), add}).padding({16, 12}), cards}).gap(0);
}

AnyView withDeleteCross(ProjectWorkspace& workspace, const ProjectImage& image, const View& content, int inset)
{
    // Offline the content comes back without a cross. deleteProjectImage() checks the connection
    // again, since it can be lost while the cross is showing.
    if (!workspace.isOnline())
        return view(content);
    const View cross = tonalIconButton(Icon::Close, u"Ta bort bilden"_s, deletion(workspace, image))
                           .color(QColor(0, 0, 0, 190))
                           .dense();
    return shownOnHover(content, padded(inset, cross).align(Qt::AlignRight | Qt::AlignTop));
}

} // namespace dizur
