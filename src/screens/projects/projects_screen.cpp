/*
 * Shows the active or the archived projects and lets the user open, create, synchronise and
 * prepare them for offline use. load() gets its list from readListing(), which asks the store for
 * the current mode and turns to the saved index when the server cannot be reached. The time of a
 * saved list travels with it into m_savedAt for the banner. Opening, creating and synchronising
 * end with a new load, while preparing for offline leaves the list as it is. Long lists are
 * filtered and freed on a worker.
 */
#include "screens/projects/projects_screen.h"

#include "core/lists.h"
#include "platform/clock.h"
#include "screens/projects/project_batches.h"
#include "screens/projects/project_detail_screen.h"
#include "screens/projects/project_views.h"
#include "services/api/server_reachability.h"
#include "services/local/workshop_store.h"
#include "services/offline/offline_project_cache.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/stock/stock_pictures.h"
#include "widgets/stock/stock_thumbnail.h"

#include <QDebug>

namespace dizur {
namespace {

struct ProjectListing {
    QList<Project> projects;
    // Empty for a list read from the store just now, and the time of the saved index for one that
    // came from there.
    std::optional<Timestamp> savedAt;
};

// A failed save is only logged, since the user still gets the list that was read.
void saveIndex(const AppSettings& settings, const QList<Project>& projects, qint64 read)
{
    try {
        OfflineProjectCache(settings).saveIndex(projects, read);
    } catch (const Error& error) {
        qWarning() << "The project list was not saved for offline use:" << error.message();
    }
}

// Keeps 3D prints, which shownOf() then removes. syncAllProjects() uses this filter alone and so
// also covers projects that the list does not show.
QList<Project> ofKind(const QList<Project>& projects, bool archived)
{
    return filtered(projects, [archived](const Project& project) { return project.isDone() == archived; });
}

/// Those that the list shows. Made on a worker, with the whole list freed there: a workshop may keep hundreds of
/// thousands.
ProjectListing shownOf(QList<Project> projects, bool archived, std::optional<Timestamp> savedAt = std::nullopt)
{
    return {filtered(ofKind(projects, archived), std::not_fn(&Project::is3dPrint)), savedAt};
}

Task<ProjectListing> readListing(AppSettings settings, bool archived)
{
    // Kept for after the handler, because co_await is not allowed inside a catch block.
    std::exception_ptr failure;
    try {
        // Taken before the wait, so that a list asked for earlier never replaces the copy of a later one.
        const qint64 read = OfflineProjectCache::beginRead();
        QList<Project> projects = co_await withTimeout(WorkshopStore::of(settings)->listProjects(), readCopyPatience);
        co_return co_await inBackground([&] {
            // The whole list is saved before it is filtered, so one index serves both the active
            // and the archived screen.
            if (settings.isServer())
                saveIndex(settings, projects, read);
            // The exchange moves the list into shownOf(), whose parameter is freed on this worker
            // and not on the UI thread.
            return shownOf(std::exchange(projects, {}), archived);
        });
    } catch (const Error&) {
        failure = std::current_exception();
    }
    // A local store has no saved index to turn to, and a server that answers had some other fault.
    // In both cases the first failure is passed on. Local mode stops at the left operand and makes
    // no health check.
    if (!settings.isServer() || co_await orNothing(ApiService(settings).healthCheck()) == true)
        std::rethrow_exception(failure);
    // An empty result means that no index was ever saved here, which ends in the error below. An
    // index that lists no project is still a result, and shows as an empty list.
    const std::optional<ProjectListing> saved = co_await inBackground([&]() -> std::optional<ProjectListing> {
        std::optional<CachedProjectIndex> index = OfflineProjectCache(settings).readIndex();
        if (!index)
            return std::nullopt;
        return shownOf(std::exchange(index->projects, {}), archived, index->fetchedAt);
    });
    if (saved)
        co_return *saved;
    const QString refusal = offlineReason(settings.serverUrl, {});
    throw Error((refusal.isEmpty() ? u"Servern är offline och ingen projektlista finns lokalt."_s
                                   : refusal + u" Ingen projektlista finns lokalt."_s)
        + u" Anslut igen och öppna projektlistan för att förbereda offline."_s);
}

Task<QByteArray> readCover(AppSettings settings, Id projectId)
{
    // value(0) gives a default value for an empty list where first() would need an element, so a
    // project without pictures passes through here as a blank image.
    const ProjectImage first((co_await WorkshopStore::of(settings)->listProjectImages(projectId)).value(0));
    const PictureSource cover =
        settings.isServer() ? projectThumbnail(settings, projectId, first.id()) : PictureSource::file(first.path());
    // A source with nothing to load gives empty bytes instead of an error.
    co_return cover.load ? co_await cover.load() : QByteArray();
}

Task<bool> showReport(Surface& opener, QString heading, int width, BatchReport report, QString problemsHeading)
{
    Views lines;
    for (const QString& paragraph : report.paragraphs)
        lines.push_back(text(paragraph));
    // The heading is left out when there are no problems, as it would stand over nothing.
    lines.push_back(onlyIf(!report.problems.isEmpty(), text(problemsHeading).bold()));
    for (const QString& problem : report.problems)
        lines.push_back(text(problem).selectable());
    // The accept text is empty because the report asks for no decision; closing it is the only
    // answer.
    return ask(opener,
        {.title = heading, .content = column(lines).gap(12), .accept = {}, .cancel = u"Stäng"_s, .width = width});
}

} // namespace

ProjectsScreen::ProjectsScreen(AppSettings settings, bool archived)
    : m_settings(std::move(settings)), m_archived(archived)
{
    const Condition failed = [this] { return !m_error.isEmpty(); };
    // New projects are offered only among the active ones, and only when the list is not the saved
    // one.
    const Condition readOnly = [this] { return m_archived || isOffline(); };
    const View content = stack({
        loadingState().visibleWhen(&m_loading),
        errorState(&m_error).visibleWhen(failed),
        view(projectList()).hiddenWhen(&m_loading).hiddenWhen(failed),
    });
    setTitle(archived ? u"Arkiverade projekt"_s : u"Aktiva projekt"_s);
    setActions(actions());
    setBody(column({offlineBanner(), view(content).grow()}).gap(0));
    setFloating(floatingButton(u"Nytt projekt"_s, Icon::Add, [this] { return create(); }).hiddenWhen(readOnly));
    showsServerReadings([this] { return !isOffline() && m_error.isEmpty(); });
    // The shell has found the server again: the saved list gives way to the server's.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return isOffline() || !m_error.isEmpty() ? load() : ready(); });
}

Views ProjectsScreen::actions()
{
    // Both server actions need a list that has been read from the server. Refresh below does not
    // use this condition, so it still works on the saved list, where it is a way back to the
    // server.
    const Condition unavailable = [this] { return m_loading || isOffline() || m_preparing; };
    const auto prepareLabel = [this] {
        // With 3 of 12 projects done the label reads "Förbereder 3/12". It is a closure, so it is
        // made from the counters as they are when it is read.
        return m_preparing ? u"Förbereder %1/%2"_s.arg(m_prepareDone).arg(m_prepareTotal) : u"Förbered offline"_s;
    };
    return {
        textButton(u"Synkronisera nu"_s, Icon::Sync, [this] { return syncAllProjects(); })
            .busyWhile(m_syncing)
            .disabledWhen(unavailable)
            .visibleWhen(m_settings.isServer()),
        textButton(prepareLabel, Icon::DownloadForOffline, [this] { return prepareOffline(); })
            .busyWhile(m_preparing)
            .disabledWhen(unavailable)
            .visibleWhen(m_settings.isServer()),
        iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return load(); }).disabledWhen(m_syncing),
    };
}

View ProjectsScreen::offlineBanner()
{
    // The time is read when the text is made, since m_savedAt is not yet known when the
    // constructor builds the banner.
    const auto message = [this] {
        return u"OFFLINE – sparad projektlista från "_s + savedTimeText(m_savedAt)
            + u". Endast projekt som förberetts för offline kan öppnas."_s;
    };
    return offlineNotice(m_settings.serverUrl, message, [this] { return load(); }).visibleWhen([this] {
        return isOffline();
    });
}

View ProjectsScreen::projectList()
{
    return virtualList(&m_projects, [this](const Project& project) { return projectCard(project); })
        .padding({16, 16, 16, 88})
        .contentWidth(projectContentWidth)
        .empty(m_archived ? emptyState(Icon::Archive, u"Inga arkiverade projekt."_s)
                          : emptyState(Icon::Build, u"Inga aktiva projekt ännu."_s));
}

// The closures keep their own copy of the project, because the reference points into a list that
// the next load replaces.
View ProjectsScreen::projectCard(const Project& project)
{
    return listRow(project["title"].text(u"Projekt"_s))
        .bold()
        .subtitle(project.type() + u" · "_s + project.status())
        .leading(stockThumbnail([this, project] { return coverOf(project); }, Icon::Build, 62))
        .trailing(Icon::ChevronRight)
        .asCard()
        .onTap([this, project] { return openProject(project); });
}

/// Which picture it is, is asked only when the card comes into sight.
PictureSource ProjectsScreen::coverOf(const Project& project) const
{
    // An empty source, so that no card asks a server that cannot be reached.
    if (isOffline())
        return {};
    // The edition changes with each successful load, which gives every cover a new name and keeps
    // an earlier picture from being taken for the present one. The fetch copies the settings and
    // id and does not need the screen.
    return {m_coverEdition + intText(project.id()),
        [settings = m_settings, id = project.id()] { return readCover(settings, id); }};
}

Task<> ProjectsScreen::load()
{
    if (!isShown())
        co_return;
    const int ticket = m_loads.next();
    m_loading = true;
    m_error.clear();
    try {
        ProjectListing listing = co_await readListing(m_settings, m_archived);
        // A newer load has begun and will set the list and m_loading itself. This list is only
        // handed over to be freed.
        if (!m_loads.isCurrent(ticket))
            co_return destroyInBackground(std::move(listing));
        destroyInBackground(std::exchange(m_projects, std::move(listing.projects)));
        // Emptied by a list fresh from the store, so the time of an earlier saved list does not
        // linger.
        m_savedAt = listing.savedAt;
        m_coverEdition = newUuid();
    } catch (const Error& error) {
        if (!m_loads.isCurrent(ticket))
            co_return;
        // The old list and its time are kept, but the constructor hides the list while there is an
        // error.
        m_error = error.text();
    }
    m_loading = false;
}

Task<> ProjectsScreen::openProject(Project project)
{
    // The saved index may name projects that have no copy of their own. Opening such a project
    // offline would only lead to an error page, so it is refused here.
    if (isOffline() && !OfflineProjectCache(m_settings).readSnapshot(project.id()))
        co_return showMessage(
            u"Projektet är inte förberett för offline. Anslut till servern och välj Förbered offline."_s);
    co_await open<ProjectDetailScreen>(m_settings, project);
    // Runs when open() has finished, to bring in what was changed in the project.
    co_await load();
}

Task<> ProjectsScreen::create()
{
    // The form edits these locals by reference, and they keep what was typed through each new
    // round.
    QString name;
    QString type = projectTypes().front().key;
    QString goal;
    QString notes;
    bool refused = false;
    bool nameRefused = false;
    // Made outside the loop, so that all attempts from this form go through the same object.
    UnclearWrite saving;
    const auto form = [&]() -> Question {
        const View fields = column().gap(12).of({
            projectNameField(name, nameRefused),
            dropdown(u"Typ"_s, type, choiceOptions(projectTypes())),
            // Only the server keeps a goal.
            onlyIf(m_settings.isServer(), textArea(u"Mål / slutmål"_s, goal, 2, 4)),
            textArea(u"Startanteckning"_s, notes, 2, 5),
        });
        return {.title = u"Nytt projekt"_s,
            .content = fields,
            .accept = u"Skapa"_s,
            .onAccept = [&] { requireProjectName(name, nameRefused); },
            .width = 500,
            .holdsInput = refused};
    };
    // After a failure the form comes back with what was typed.
    while (co_await ask(*this, form())) {
        try {
            const auto store = [&] {
                // The goal stays empty in local mode, where its field is not shown.
                return WorkshopStore::of(m_settings)->createProject({trim(name), type, trim(notes), trim(goal)});
            };
            co_await saving.attempt(store, [this] { return load(); });
            // Leaves the loop after a successful save. load() keeps its own errors, so a failed
            // reload does not bring the form back and invite a second project.
            co_return co_await load();
        } catch (const Error& error) {
            showMessage(error.text());
            refused = true;
        }
    }
}

Task<> ProjectsScreen::syncAllProjects()
{
    auto syncing = m_syncing.hold();
    try {
        // Reads the list again instead of using m_projects, which lacks the 3D prints and may be
        // older.
        QList<Project> projects = co_await WorkshopStore::of(m_settings)->listProjects();
        projects = co_await inBackground(
            [&projects, archived = m_archived] { return ofKind(std::exchange(projects, {}), archived); });
        const BatchReport report = co_await syncProjects(ApiService(m_settings), projects);
        co_await load();
        // Released before the dialog, or the button would stay busy until the report was closed.
        syncing.reset();
        co_await showReport(*this, u"Synkronisering av projekt"_s, 560, report, u"Behöver uppmärksamhet:"_s);
    } catch (const Error& error) {
        showMessage(u"Synkroniseringen kunde inte slutföras: "_s + error.text());
    }
}

Task<> ProjectsScreen::prepareOffline()
{
    auto preparing = m_preparing.hold();
    // Reset at each run, or the label would go on counting from the run before.
    m_prepareDone = 0;
    // Covers only the projects that this screen lists, so archived ones are prepared from the
    // archive.
    m_prepareTotal = m_projects.size();
    const BatchReport report = co_await prepareProjectsOffline(m_settings, m_projects, [this] { ++m_prepareDone; });
    // The report waits for the user, so the flag is released first to give the button its usual
    // label back.
    preparing.reset();
    co_await showReport(*this, u"Offlinekopior – läsläge"_s, 520, report, u"Projekt som behöver uppmärksamhet:"_s);
}

} // namespace dizur
