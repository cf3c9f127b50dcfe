#pragma once

#include "models/media/camera_shot_workflow.h"
#include "models/media/dummies_publish_draft.h"
#include "models/media/workshop_annotation.h"
#include "widgets/kit/surface.h"

namespace dizur {

class Camera;

/// The photos of one camera dialog, and what can be done with them. Each operation shows its own failure.
class CameraShots {
public:
    explicit CameraShots(Surface& dialog) : m_dialog(dialog) {}

    const QStringList& accepted() const { return m_workflow.accepted(); }
    const std::optional<QString>& pending() const { return m_workflow.pending(); }
    WorkshopAnnotations annotationsOf(const QString& path) const { return m_annotations.value(path); }

    /// A picture is being taken.
    const BusyFlag& capturing() const { return m_capturing; }
    /// That, an annotation or a copy is under way. Nothing else starts meanwhile.
    bool isBusy() const { return m_capturing || m_working; }

    Task<> capture(std::shared_ptr<Camera> camera);
    void acceptPending();
    /// These two delete the photo and its sidecar.
    void discardPending();
    void removeAccepted(const QString& path);

    Task<> annotate(QString path);
    Task<> copyPending();
    Task<> publish(Handler<DummiesPublishDraft> onPublish);

private:
    void erase(const QString& path);

    Surface& m_dialog;
    CameraShotWorkflow m_workflow;
    QHash<QString, WorkshopAnnotations> m_annotations;
    BusyFlag m_capturing;
    BusyFlag m_working;
};

} // namespace dizur
