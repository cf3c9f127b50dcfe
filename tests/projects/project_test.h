#pragma once

#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/projects/project_detail_screen.h"
#include "services/local/local_store.h"

namespace dizur {

/// Opens projects of the sample workshop. Project 1 has four journal entries, two pictures and a withdrawal.
class ProjectTest : public UiTest {
protected:
    /// Each of these waits until the project has loaded.
    ProjectWorkspace& openProject(Id id = 1) { return open(settings, Project(workshop.table("projects").row(id))); }

    ProjectWorkspace& openLocalProject()
    {
        return open({.mode = StorageMode::Local}, await(LocalStore().createProject({u"Bordsradio"_s, u"repair"_s})));
    }

    /// The read copy of a project that was opened once before the server stopped.
    ProjectWorkspace& openReadCopy(Id id = 1)
    {
        openProject(id);
        workshop.stop();
        return openProject(id);
    }

    ProjectWorkspace& open(const AppSettings& account, const Project& project)
    {
        ProjectWorkspace& workspace = show<ProjectDetailScreen>(account, project)->workspace();
        waitUntil([&] { return !workspace.isLoading(); });
        settle();
        return workspace;
    }

    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

} // namespace dizur
