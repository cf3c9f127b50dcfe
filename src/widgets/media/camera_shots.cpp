/*
 * Takes photos from the shutter to the accepted list, and keeps their markings both in memory and
 * in a sidecar file. capture() leaves one photo pending, which must be accepted or discarded
 * before the next can be taken. Two flags mark the slow operations and are held for as long as the
 * coroutine runs, also when it fails.
 */
#include "widgets/media/camera_shots.h"

#include "core/files.h"
#include "platform/camera.h"
#include "services/media/annotation_sidecar.h"
#include "widgets/media/dummies_publish_dialog.h"
#include "widgets/media/photo_stage.h"
#include "widgets/media/project_image_annotator.h"

namespace dizur {

Task<> CameraShots::capture(std::shared_ptr<Camera> camera)
{
    // A pending photo blocks the next shot, so that freeze() gets no second one before the first
    // is decided on.
    if (!camera || isBusy() || pending())
        co_return;
    const auto capturing = m_capturing.hold();
    try {
        m_workflow.freeze(co_await camera->takePicture());
    } catch (const Error& error) {
        m_dialog.showMessage(u"Kunde inte ta bilden: "_s + error.text());
    }
}

void CameraShots::acceptPending()
{
    if (!isBusy() && pending())
        m_workflow.accept();
}

void CameraShots::discardPending()
{
    // pending() is tested first, because the result of discard() is dereferenced.
    if (!isBusy() && pending())
        erase(*m_workflow.discard());
}

void CameraShots::removeAccepted(const QString& path)
{
    if (m_workflow.remove(path))
        erase(path);
}

void CameraShots::erase(const QString& path)
{
    m_annotations.remove(path);
    removePhotoAndAnnotations(path);
}

Task<> CameraShots::annotate(QString path)
{
    if (m_working || !fileExists(path))
        co_return;
    const auto working = m_working.hold();
    try {
        const QString before = annotationsForPath(path).value_or(QString());
        // Stored from the editor, so that a disk that refuses the sidecar keeps every marking drawn for another press.
        const auto store = [this, path](const QString& json) {
            // The file comes first: if it cannot be written, the throw leaves m_annotations as it
            // was.
            storeAnnotationsForPath(path, json);
            m_annotations[path] = WorkshopAnnotation::decodeList(json);
            return ready();
        };
        co_await showProjectImageAnnotator(m_dialog, readFile(path), before, store);
    } catch (const Error& error) {
        m_dialog.showMessage(u"Kunde inte spara markeringar: "_s + error.text());
    }
}

Task<> CameraShots::copyPending()
{
    if (m_working || !pending())
        co_return;
    const auto working = m_working.hold();
    co_await copyAnnotatedImage(m_dialog, PictureSource::file(*pending()), annotationsOf(*pending()));
}

Task<> CameraShots::publish(Handler<DummiesPublishDraft> onPublish)
{
    QList<DummiesPublishCandidate> candidates;
    // The size is read before the append, so the captions count from 1.
    for (const QString& path : accepted())
        candidates.append({path, u"Kamerabild "_s + intText(candidates.size() + 1), PictureSource::file(path)});
    // value() accepts the index -1 that an empty list gives, where at() would not.
    const QString last = accepted().value(accepted().size() - 1);
    const auto draft =
        co_await showDummiesPublishDialog(m_dialog, candidates, u"Verkligt exempel från projekt"_s, last);
    // The camera dialog may have closed while the question stood open.
    if (!draft || !m_dialog.isShown())
        co_return;
    try {
        co_await onPublish(*draft);
        m_dialog.showMessage(u"Dummies-publiceringen är registrerad och kopplas till projektbilderna när de sparas."_s);
    } catch (const Error& error) {
        m_dialog.showMessage(u"Kunde inte förbereda publiceringen: "_s + error.text());
    }
}

} // namespace dizur
