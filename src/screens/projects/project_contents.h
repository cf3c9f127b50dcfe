#pragma once

#include "screens/projects/project_workspace.h"

// What the project's frame is filled with: the one place that knows every area.
namespace dizur {

struct ProjectSectionEntry {
    using Body = View (*)(ProjectWorkspace&);

    ProjectSection section;
    QString label;
    Icon icon;
    /// Built when the section is chosen. It stays, hidden, through a reload, so bind what it shows.
    Body body = nullptr;
    /// In its place on the read copy, where that differs.
    Body offlineBody = nullptr;
    /// Runs each time the user chooses the section, except on the read copy.
    Task<> (*onSelected)(ProjectWorkspace&) = nullptr;
};

std::span<const ProjectSectionEntry> projectSections();
/// The buttons of the title bar.
Views projectActions(ProjectWorkspace& workspace);
/// Starts what runs when a project has been opened.
void startProjectWorkspace(ProjectWorkspace& workspace);

} // namespace dizur
