#pragma once

#include "platform/clock.h"
#include "screens/projects/project_workspace.h"
#include "widgets/kit/page.h"

namespace dizur {

/// The frame of an open project: its title, its actions and the way between its sections. See project_contents.h.
class ProjectDetailScreen : public Page {
public:
    ProjectDetailScreen(AppSettings settings, Project project);

    ProjectWorkspace& workspace() { return m_workspace; }

    /// A journal segment, an AI question, a correction of an identification or a note on the read copy that is being
    /// written lives only as long as the project is open.
    bool hasUnsavedInput() const override;

protected:
    Task<> start() override;
    void onClosed() override;
    void resizeEvent(QResizeEvent*) override { stateChanged(); }

private:
    /// When the server is back, unless a note is being written on the read copy, or the reload would take what a
    /// section or a dialog holds.
    void leaveReadCopy();
    View offlineBanner();
    View sectionBody();

    ProjectWorkspace m_workspace;
    Timer m_recheck;
};

} // namespace dizur
