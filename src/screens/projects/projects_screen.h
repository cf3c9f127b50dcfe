#pragma once

#include "core/timestamp.h"
#include "models/projects/project.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"
#include "widgets/kit/picture.h"

namespace dizur {

/// The repair projects that are under way, or those that are done. Without the server it shows the list last saved.
class ProjectsScreen : public Page {
public:
    ProjectsScreen(AppSettings settings, bool archived);

protected:
    Task<> start() override { return load(); }

private:
    Views actions();
    View offlineBanner();
    View projectList();
    View projectCard(const Project& project);
    PictureSource coverOf(const Project& project) const;
    bool isOffline() const { return m_savedAt.has_value(); }

    Task<> load();
    Task<> openProject(Project project);
    Task<> create();
    Task<> syncAllProjects();
    Task<> prepareOffline();

    AppSettings m_settings;
    bool m_archived;
    QList<Project> m_projects;
    std::optional<Timestamp> m_savedAt; ///< set while the list is the saved one
    QString m_coverEdition;             ///< new with each load, since a project's first picture may have changed
    QString m_error;
    Generation m_loads;
    bool m_loading = true;
    BusyFlag m_syncing;
    BusyFlag m_preparing;
    qsizetype m_prepareDone = 0;
    qsizetype m_prepareTotal = 0;
};

} // namespace dizur
