/*
 * Carries out what the user does with a project's pictures: storing, viewing, marking and
 * deleting. New pictures go through the WorkshopStore chosen by the settings, then any dummies
 * publication waiting for the same file path is sent with the new image id, and the workspace
 * reloads. Viewing reads from the server or from a local file, depending on the session. Busy
 * flags in the workspace cover the transfers, and two flags of the gallery's own keep a second
 * viewer from opening over the first.
 */
#include "screens/projects/images/project_gallery.h"

#include "core/files.h"
#include "core/lists.h"
#include "screens/projects/assistant/image_analysis.h"
#include "screens/projects/project_camera.h"
#include "screens/projects/project_views.h"
#include "screens/projects/publishing/dummies_publishing.h"
#include "services/local/workshop_store.h"
#include "services/media/annotation_renderer.h"
#include "services/media/annotation_sidecar.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_source_dialog.h"
#include "widgets/media/project_image_viewer.h"
#include "widgets/media/swipe_image_gallery.h"

namespace dizur {
namespace {

// The fields write straight into the upload, so it has to live until the form is closed.
View imageForm(ProjectImageUpload& upload, bool isServer)
{
    // The first text is the value kept in the upload, the second is what the user reads.
    const QList<Option<QString>> kinds{
        {u"general"_s, u"Översikt / allmän"_s},
        {u"closeup"_s, u"Närbild"_s},
        {u"measurement"_s, u"Mätning"_s},
        {u"fault"_s, u"Felbild"_s},
        {u"after"_s, u"Efter reparation"_s},
    };
    return column().gap(12).of({
        onlyIf(
            fileExists(upload.path), picture(PictureSource::file(upload.path)).maxHeight(360).align(Qt::AlignHCenter)),
        // The local store keeps no kind of picture.
        serverOnly(isServer, dropdown(u"Bildtyp"_s, upload.kind, kinds)),
        textArea(u"Beskrivning"_s, upload.caption, 2, 4).autofocus(),
    });
}

// The image is taken by value, because a coroutine outlives the call that started it and a
// reference could dangle after the first wait. The caller must have checked that the image has an
// id.
Task<QByteArray> markedBytes(ProjectSession& session, ProjectImage image)
{
    const WorkshopAnnotations markings = WorkshopAnnotation::decodeList(image.annotationsJson());
    const QByteArray bytes = co_await session.imageBytes(*image.id());
    // Without markings the fetched bytes are passed on untouched, and nothing is rendered.
    if (markings.isEmpty())
        co_return bytes;
    co_return co_await renderAnnotatedImage(bytes, markings);
}

SwipeGalleryItem galleryItem(ProjectSession& session, const ProjectImage& image)
{
    SwipeGalleryItem item{.title = image.caption(u"Arbetsjournalbild"_s), .caption = image.kind({})};
    // On the server the item gets a loader, so a gallery of many pictures can be opened before
    // their bytes are fetched. Otherwise, or without an id, it points to a picture file.
    if (session.isServer() && image.id())
        item.loader = [&session, image] { return markedBytes(session, image); };
    else
        item.image = projectPictureFile(session, image);
    return item;
}

} // namespace

Task<> ProjectGallery::addImage()
{
    const std::optional<QString> path = co_await pickPhoto(
        m_workspace.page, u"Projektbild"_s, u"Fotografera projekt"_s, projectCameraOptions(m_workspace));
    if (!path)
        co_return;
    // Lives in this coroutine while the dialog is awaited, which is what lets the form and the
    // lambdas refer to it.
    ProjectImageUpload upload{.path = *path};
    UnclearWrite storing;
    const auto send = [&] {
        // The caption is trimmed in a copy, so a failed attempt leaves the text in the form just
        // as it was typed.
        ProjectImageUpload sent = upload;
        sent.caption = trim(sent.caption);
        return storeImage(sent);
    };
    // Stored before the form closes, so that a failure keeps what was typed.
    co_await ask(m_workspace.page,
        {.title = u"Lägg till projektbild"_s,
            .content = imageForm(upload, m_workspace.isServer()),
            .accept = u"Spara"_s,
            .onAccept = [&] { return storing.attempt(send, [this] { return m_workspace.load(); }); },
            .width = 620,
            // The picture taken or chosen for it is input, described or not.
            .holdsInput = true});
}

Task<> ProjectGallery::storeImage(ProjectImageUpload upload)
{
    // Not const, since it is released by hand before the last reload. If storing throws, it is
    // released as the coroutine unwinds.
    auto busy = m_workspace.busy.hold();
    // Markings are found by the photo's path. A photo without any is sent with a null string.
    upload.annotationsJson = annotationsForPath(upload.path).value_or(QString());
    const auto store = WorkshopStore::of(m_workspace.settings());
    const ProjectImage image(co_await store->addProjectImage(m_workspace.projectId(), upload));
    // The picture is stored by now, so a failure here must not keep the form for a second one.
    if (image.id()) {
        DummiesPublishing& publishing = m_workspace.area<DummiesPublishing>();
        if (const auto failure = co_await failureOf(publishing.publishPendingDummiesForPath(upload.path, *image.id())))
            m_workspace.page.showMessage(failure->text());
    }
    busy.reset();
    co_await m_workspace.load();
}

Task<> ProjectGallery::storeImages(QStringList paths)
{
    // Held over the whole batch, so the workspace does not look free between two pictures.
    const auto busy = m_workspace.busy.hold();
    const auto send = [this](const QString& path) { return storeImageOf(path); };
    const std::optional<Error> failure =
        co_await failureOf(sendPictures(paths, send, [this] { return m_workspace.load(); }));
    if (failure)
        m_workspace.page.showMessage(failure->text());
    // Runs after a failure as well, because pictures sent before the failing one are already
    // stored. An empty list reloads nothing.
    if (!paths.isEmpty())
        co_await m_workspace.load();
}

// Sets neither the busy flag nor reloads, as storeImages() does both for the batch. Caption and
// kind keep the upload's defaults.
Task<> ProjectGallery::storeImageOf(QString path)
{
    ProjectImageUpload upload{.path = path, .annotationsJson = annotationsForPath(path).value_or(QString())};
    const ProjectImage image(
        co_await WorkshopStore::of(m_workspace.settings())->addProjectImage(m_workspace.projectId(), upload));
    // The picture is stored by now: a publication that fails is told, and the next picture still goes.
    if (image.id()) {
        DummiesPublishing& publishing = m_workspace.area<DummiesPublishing>();
        if (const auto failure = co_await failureOf(publishing.publishPendingDummiesForPath(path, *image.id())))
            m_workspace.page.showMessage(failure->text());
    }
}

Task<> ProjectGallery::openProjectImage(ProjectImage image)
{
    // The flag is held until the viewer closes, so a second tap does nothing, whether the picture
    // is still loading or already shown.
    if (m_openingImage)
        co_return;
    const auto opening = m_openingImage.hold();
    const std::optional<QByteArray> bytes = co_await readForViewer(image);
    // readForViewer() has told the user of an error by now, so there is nothing to add here.
    if (!bytes)
        co_return;
    ViewedImage viewed{*bytes, image.caption(u"Projektbild"_s), image.kind(), image.annotationsJson()};
    // The viewer gets its analyze, publish and save actions just when the project is online as it
    // opens. Without them it shows the picture alone.
    if (m_workspace.isOnline()) {
        viewed.onAnalyze = [this, image] { return analyzeProjectImage(m_workspace, image); };
        viewed.onPublishDummies = [this, image] { return m_workspace.area<DummiesPublishing>().publishDummies(image); };
        viewed.onAnnotationsSaved = [this, id = *image.id()](const QString& json) { return saveMarkings(id, json); };
    }
    co_await openProjectImageViewer(m_workspace.page, viewed);
}

Task<> ProjectGallery::openJournalGallery(ProjectImages images, qsizetype start)
{
    // An empty list has no picture to start on, and a gallery that is already opening or open is
    // left alone.
    if (images.isEmpty() || m_openingGallery)
        co_return;
    const auto opening = m_openingGallery.hold();
    try {
        const auto items =
            mapped(images, [this](const ProjectImage& image) { return galleryItem(m_workspace, image); });
        co_await openSwipeImageGallery(m_workspace.page, items, start);
    } catch (const Error& error) {
        m_workspace.page.showMessage(u"Kunde inte öppna bildgalleriet: "_s + error.text());
    }
}

Task<> ProjectGallery::deleteProjectImage(ProjectImage image)
{
    // Deleting goes straight to the server API, so it takes a connection and a server id.
    // Otherwise it ends without asking.
    if (!m_workspace.isOnline() || !image.id())
        co_return;
    if (!co_await confirmDestructive(m_workspace.page, u"Ta bort bilden?"_s,
            u"Bilden tas bort permanent från projektet. Vill du fortsätta?"_s, u"Ta bort"_s))
        co_return;
    co_await m_workspace.reloadAfter(
        m_workspace.api().projects().deleteProjectImage(m_workspace.projectId(), *image.id()), UnclearWrite::deleted);
}

Task<std::optional<QByteArray>> ProjectGallery::readForViewer(ProjectImage image)
{
    try {
        if (m_workspace.isServer() && image.id()) {
            // Busy lasts for the fetch and not for the viewing, since the flag is released when
            // this function returns.
            const auto busy = m_workspace.busy.hold();
            co_return co_await m_workspace.imageBytes(*image.id());
        }
        // The path is copied into the lambda, so the background read does not touch the image.
        if (!m_workspace.isServer() && fileExists(image.path()))
            co_return co_await inBackground([path = image.path()] { return readFile(path); });
    } catch (const Error& error) {
        m_workspace.page.showMessage(error.text());
    }
    // Reached after an error that was shown, but also without a message when a server image has no
    // id or a local file is gone.
    co_return std::nullopt;
}

Task<> ProjectGallery::saveMarkings(Id imageId, QString annotationsJson)
{
    const auto store = [&] {
        return m_workspace.api().projects().updateProjectImageAnnotations(
            m_workspace.projectId(), imageId, annotationsJson);
    };
    co_await UnclearWrite::once(store, [this] { return m_workspace.load(); }, UnclearWrite::changed);
    // Reloads so that the workspace's images carry the new markings the next time one is opened.
    co_await m_workspace.load();
}

} // namespace dizur
