#pragma once

#include "models/printing/three_d_project.h"
#include "services/api/api_service.h"
#include "widgets/kit/page.h"

namespace dizur {

/// The workshop's 3D projects, active or archived.
class ThreeDProjectsScreen : public Page {
public:
    explicit ThreeDProjectsScreen(AppSettings settings);

protected:
    Task<> start() override;

private:
    View projectList();
    View projectCard(const ThreeDProject& project);
    QList<ThreeDProject> visibleProjects() const;

    Task<> load();
    Task<> create();
    Task<> importZip();
    Task<> openProject(Id id);

    AppSettings m_settings;
    QList<ThreeDProject> m_projects; ///< the newest first
    /// For each project, whether it is archived and the text that a search looks in, lower-cased; made once per load.
    QList<std::pair<bool, QString>> m_searchRows;
    /// The active and the archived projects, for a search that asks for nothing; made once per load.
    std::array<QList<ThreeDProject>, 2> m_unsearched;
    QString m_search;
    bool m_archived = false;
    BusyFlag m_loading;
    Generation m_loads;
    QString m_error;
    Memo<std::tuple<QList<ThreeDProject>, QString, bool>, QList<ThreeDProject>> m_visible;
};

} // namespace dizur
