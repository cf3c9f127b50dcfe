/*
 * Runs syncs or offline downloads over a list of projects, strictly one after another, and sums
 * the results into a report. Errors thrown for one project become lines in the report's problems,
 * so the loop goes on to the next. syncProjects() gives each project's boards and plans to tally()
 * separately, so a failure in one does not keep the other from running.
 */
#include "screens/projects/project_batches.h"

#include "services/diagnostics/diagnostic_sync_service.h"
#include "services/offline/offline_project_cache.h"
#include "services/pcb/pcb_sync_service.h"

namespace dizur {
namespace {

// The common form of the two services' reports, which lets tally() treat boards and plans alike.
struct SyncCounts {
    int up = 0;
    int down = 0;
    int conflicts = 0;
    QStringList messages;
};

Task<SyncCounts> syncBoards(ApiService api, Id projectId)
{
    // Copies that are new here and copies that were updated here both count as down: 2 downloaded
    // and 1 updated give 3.
    const PcbSyncReport report = co_await PcbSyncService(api, projectId).sync();
    co_return {report.uploaded, report.downloaded + report.updatedLocally, report.conflicts, report.messages};
}

Task<SyncCounts> syncPlans(ApiService api, Id projectId)
{
    const DiagnosticSyncReport report = co_await DiagnosticSyncService(projectId, api).sync();
    co_return {report.uploaded, report.downloaded + report.updated, report.conflicts, report.messages};
}

/// Adds the outcome of one project's sync to the sum for its kind.
Task<> tally(Task<SyncCounts> sync, QString title, QString kind, SyncCounts* sum, QStringList* problems)
{
    // The task is awaited inside the try, so an error from the sync itself becomes a line too.
    // Nothing is added to the sum in that case.
    try {
        const SyncCounts counts = co_await sync;
        sum->up += counts.up;
        sum->down += counts.down;
        sum->conflicts += counts.conflicts;
        if (counts.conflicts > 0)
            problems->append(title + u": "_s + counts.messages.join(u", "));
    } catch (const Error& error) {
        problems->append(title + kind + error.text());
    }
}

} // namespace

Task<BatchReport> syncProjects(ApiService api, QList<Project> projects)
{
    SyncCounts boards;
    SyncCounts plans;
    QStringList problems;
    // The list is the coroutine's own parameter, so the reference to a project holds across each
    // co_await. std::as_const keeps the loop from detaching the list.
    for (const Project& project : std::as_const(projects)) {
        co_await tally(syncBoards(api, project.id()), project.displayTitle(), u" (kretskort): "_s, &boards, &problems);
        co_await tally(syncPlans(api, project.id()), project.displayTitle(), u" (mätplaner): "_s, &plans, &problems);
    }
    // The number of projects includes those that failed. Conflicts of both kinds are added
    // together: 1 for boards and 2 for plans give 3.
    const QString summary =
        u"Kontrollerade %1 projekt. Kretskort: %2 upp, %3 ner. Mätplaner: %4 upp, %5 ner. %6 konflikter."_s.arg(
            intText(projects.size()), intText(boards.up), intText(boards.down), intText(plans.up), intText(plans.down),
            intText(boards.conflicts + plans.conflicts));
    co_return {
        {summary, u"Arbetsjournal, projektuppgifter och vanliga bilagor lagras redan på servern i serverläge."_s},
        problems};
}

Task<BatchReport> prepareProjectsOffline(
    AppSettings settings, QList<Project> projects, std::function<void()> onProjectDone)
{
    int prepared = 0;
    int available = 0;
    int total = 0;
    QStringList problems;
    for (const Project& project : std::as_const(projects)) {
        try {
            const ProjectMediaResult result =
                co_await OfflineProjectCache(settings).downloadProject(ApiService(settings), project.id());
            // Counts a project whose download returned, even with pictures missing. With 6
            // downloaded and 3 reused of 10, it is prepared, adds 9 of 10 to the sums, and gets a
            // line among the problems if the result is not complete.
            ++prepared;
            available += result.downloaded + result.reused;
            total += result.total;
            if (!result.complete())
                problems.append(project.displayTitle() + u": "_s + result.errors.join(u"; "));
        } catch (const Error& error) {
            problems.append(project.displayTitle() + u": "_s + error.text());
        }
        // Outside the try, so failed projects are reported as done too and a progress count
        // reaches the end. The function must not be empty, as calling an empty std::function
        // throws.
        onProjectDone();
    }
    const QStringList paragraphs{
        u"%1 av %2 projekt förberedda för offline läsning."_s.arg(prepared).arg(projects.size()),
        u"Projektbilder och journalens bildbilagor: %1 av %2 tillgängliga offline."_s.arg(available).arg(total),
        u"Video och andra dokumenttyper ingår ännu inte. Nya bildbilagor kan ännu inte läggas till offline."_s,
    };
    co_return {paragraphs, problems};
}

} // namespace dizur
