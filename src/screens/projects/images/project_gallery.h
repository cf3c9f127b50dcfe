#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// Adds, opens and deletes a project's pictures. Each action tells the user of its own failure.
class ProjectGallery {
public:
    explicit ProjectGallery(ProjectWorkspace& workspace) : m_workspace(workspace) {}

    /// Asks for a photo and its description, and stores it.
    Task<> addImage();
    /// Stores the photos with their markings, up to the first that fails, which is told with what was stored before
    /// it and what was not sent; then reloads.
    Task<> storeImages(QStringList paths);

    Task<> openProjectImage(ProjectImage image);
    Task<> openJournalGallery(ProjectImages images, qsizetype start);
    Task<> deleteProjectImage(ProjectImage image);

private:
    /// Throws when it was not stored.
    Task<> storeImage(ProjectImageUpload upload);
    /// One photo of storeImages().
    Task<> storeImageOf(QString path);
    Task<std::optional<QByteArray>> readForViewer(ProjectImage image);
    Task<> saveMarkings(Id imageId, QString annotationsJson);

    ProjectWorkspace& m_workspace;
    BusyFlag m_openingImage;
    BusyFlag m_openingGallery;
};

} // namespace dizur
