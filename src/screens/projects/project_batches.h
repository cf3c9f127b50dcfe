#pragma once

#include "services/api/api_service.h"

// Work on many projects, one after the other. One that fails is reported, and does not stop the rest.
namespace dizur {

struct BatchReport {
    QStringList paragraphs;
    /// One line for each thing that went wrong, behind its project's title.
    QStringList problems;
};

/// Synchronises what is kept on this computer too: circuit boards and measurement plans.
Task<BatchReport> syncProjects(ApiService api, QList<Project> projects);
Task<BatchReport> prepareProjectsOffline(
    AppSettings settings, QList<Project> projects, std::function<void()> onProjectDone);

} // namespace dizur
