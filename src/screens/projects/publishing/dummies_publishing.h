#pragma once

#include "models/media/dummies_publish_draft.h"
#include "screens/projects/project_workspace.h"

namespace dizur {

/// Publishes a server project's pictures among the handbook's user contributions. In local mode it does nothing.
class DummiesPublishing {
public:
    explicit DummiesPublishing(ProjectWorkspace& workspace) : m_workspace(workspace) {}

    /// Asks which of the stored pictures to publish, beginning with this one, and publishes them.
    Task<> publishDummies(ProjectImage image);

    /// Keeps a choice that was made in the camera until its photos have been uploaded, or the project is closed.
    void queueCameraDummies(const DummiesPublishDraft& choice);
    /// Call it when the photo at `path` has become a project image. After a failure the path goes on waiting.
    Task<> publishPendingDummiesForPath(QString path, Id imageId);

private:
    struct PendingDummiesPublication {
        QString groupId;
        /// Its image ids are the paths that are still waited for.
        DummiesPublishDraft choice;
    };

    /// Publishes the choice under the group of the same choice sent before, and reads the project again.
    Task<> publishChosen(DummiesPublishDraft choice);
    Task<> publishStored(DummiesPublishDraft choice, QString groupId);
    Task<> publish(Id imageId, DummiesPublishDraft choice, QString groupId);

    ProjectWorkspace& m_workspace;
    QList<PendingDummiesPublication> m_pendingDummies;
    /// The last choice that was sent and not seen stored: the same choice goes again under the same group.
    std::optional<PendingDummiesPublication> m_sent;
};

} // namespace dizur
