/*
 * Declares the screen for one project, which draws and asks while its model loads and keeps the
 * data.
 */
#pragma once

#include "screens/printing/three_d_project_model.h"
#include "widgets/kit/page.h"

namespace dizur {

/// One 3D project, in five sections. Server mode only.
class ThreeDProjectDetailScreen : public Page {
public:
    ThreeDProjectDetailScreen(AppSettings settings, Id projectId, ThreeDFocus focus = {});

protected:
    Task<> start() override { return m_model.load(); }

private:
    // Refers into the loaded index, whose content the next load replaces: copy what must stay the
    // same across a co_await.
    const ThreeDProject& project() const { return m_model.index().project; }

    View projectList();
    View headerCard();
    View currentSection();

    Task<> selectCover();
    Task<> changeArchiveStatus();
    Task<> importZip();

    ThreeDProjectModel m_model;
};

} // namespace dizur
