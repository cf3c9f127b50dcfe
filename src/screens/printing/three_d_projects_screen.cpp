/*
 * Shows a server's 3D projects and leads on to creating, importing and opening one. load() fetches
 * the records, has a worker turn them into three matching lists, and swaps these in together;
 * visibleProjects() then picks from them by search text and archive choice. Creating or importing
 * a project reloads the list and opens the project, and coming back from a project reloads it
 * again. Without a server the constructor stops at a notice, and start() has nothing to load.
 */
#include "screens/printing/three_d_projects_screen.h"

#include "screens/printing/three_d_common.h"
#include "screens/printing/three_d_image_preview.h"
#include "screens/printing/three_d_import_dialog.h"
#include "screens/printing/three_d_project_detail_screen.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// What the dialog of create() fills in. After a successful send(), `id` holds the new project's
// id, which create() needs in order to open it.
struct ProjectForm {
    QString title;
    QString goal;
    QString notes;
    Id id = 0;

    // The id is set only once the reply has been read, so it stays 0 if the call throws.
    Task<> send(PrintingApi api)
    {
        id = ThreeDProject(co_await api.threeDCreateProject(trim(title), trim(goal), trim(notes))).id();
    }
};

} // namespace

ThreeDProjectsScreen::ThreeDProjectsScreen(AppSettings settings) : m_settings(std::move(settings))
{
    setTitle(u"3D-projekt"_s);
    // Leaves before the buttons, the list and the reload on the server's return are set up, since
    // all of them call the API.
    if (!m_settings.isServer()) {
        setBody(emptyState(Icon::CloudOff, u"3D-projekt kräver serveranslutning."_s));
        return;
    }
    setActions({
        textButton(u"Importera ZIP"_s, Icon::UploadFile, [this] { return importZip(); }).disabledWhen(m_loading),
        iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return load(); }).disabledWhen(m_loading),
    });
    setBody(underLoadStatus(projectList(), m_loading, &m_error));
    setFloating(floatingButton(u"Nytt 3D-projekt"_s, Icon::Add, [this] { return create(); }).disabledWhen(m_loading));
    showsServerReadings([this] { return m_error.isEmpty(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return !m_error.isEmpty() ? load() : ready(); });
}

Task<> ThreeDProjectsScreen::start()
{
    return m_settings.isServer() ? load() : ready();
}

View ThreeDProjectsScreen::projectList()
{
    const View filters =
        column()
            .gap(12)
            .padding({0, 0, 0, 4})
            .of({
                searchField(u"Sök 3D-projekt"_s, m_search),
                choiceChips(m_archived, {{false, u"Aktiva projekt"_s}, {true, u"Arkiverade projekt"_s}}),
            });
    const auto whyEmpty = [this] {
        return m_archived ? u"Inga arkiverade 3D-projekt ännu."_s
                          : u"Inga aktiva 3D-projekt. Skapa ett nytt eller återaktivera ett arkiverat projekt."_s;
    };
    const auto entry = [this](const ThreeDProject& project) { return projectCard(project); };
    // The empty text is hidden during a load, or it would claim that there are no projects before
    // the first answer is in.
    return virtualList([this] { return visibleProjects(); }, entry)
        .header(filters)
        .empty(emptyState(Icon::ViewInAr, whyEmpty).hiddenWhen(m_loading))
        .padding({16, 16, 16, 88})
        .contentWidth(threeDPageWidth);
}

View ThreeDProjectsScreen::projectCard(const ThreeDProject& project)
{
    const QString facts = u"%1 delar · %2 · Skapat %3"_s.arg(
        intText(project.partsCount()), project.isArchived() ? u"Arkiverat"_s : u"Pågående"_s, project.createdText());
    return listRow(project.title(u"Utan titel"_s))
        .bold()
        .below(text(project.goal()).lines(2))
        .subtitle(facts)
        .leading(threeDCover(ApiService(m_settings), project.cover(), {118, 78}))
        .trailing(Icon::ChevronRight)
        .onTap([this, project] { return openProject(project.id()); })
        .asCard();
}

QList<ThreeDProject> ThreeDProjectsScreen::visibleProjects() const
{
    // Trimmed and lower-cased like the stored search texts: " Krok " looks for "krok", and blanks
    // alone count as no search.
    const QString query = trim(m_search).toLower();
    // The flag is the index: false takes the active half at 0, true the archived one at 1.
    if (query.isEmpty())
        return m_unsearched[m_archived];
    // The hits are kept for these three inputs. m_searchRows need not be among them, because it is
    // derived from m_projects and replaced along with it.
    return m_visible.get({m_projects, query, m_archived}, [&] {
        QList<ThreeDProject> hits;
        // Row i describes project i, so both lists must keep the same order and length. The hits
        // stay newest first.
        for (qsizetype i = 0; i < m_projects.size(); ++i) {
            if (const auto& [archived, text] = m_searchRows[i]; archived == m_archived && text.contains(query))
                hits.append(m_projects[i]);
        }
        return hits;
    });
}

Task<> ThreeDProjectsScreen::load()
{
    // Callers such as openProject() come here after an await, when the page may no longer be
    // shown.
    if (!isShown())
        co_return;
    const auto loading = m_loading.hold();
    const int ticket = m_loads.next();
    m_error.clear();
    try {
        JsonList rows = co_await ApiService(m_settings).printing().threeDProjects();
        // Sorted, its search texts made and its two halves taken, on a worker: a long list would hold up the window.
        auto [projects, searchRows, unsearched] = co_await inBackground([&rows] {
            // The worker takes the JSON out of `rows`, so that it is also freed there. The
            // reference holds because this coroutine waits, with `rows` in its frame, until the
            // work is done.
            QList<ThreeDProject> sorted = newestCreatedFirst(records<ThreeDProject>(std::exchange(rows, {})));
            // Title "Krok" and goal "Till hallen" give "krok till hallen". The space keeps the end
            // of the title and the start of the goal from forming a word that is in neither.
            QList<std::pair<bool, QString>> searched = mapped(sorted, [](const ThreeDProject& project) {
                return std::pair(project.isArchived(), (project.title() + u' ' + project.goal()).toLower());
            });
            // Filled in sorted order, so that each half is newest first as well.
            std::array<QList<ThreeDProject>, 2> halves;
            for (const ThreeDProject& project : sorted)
                halves[project.isArchived()].append(project);
            return std::tuple(std::move(sorted), std::move(searched), std::move(halves));
        });
        // A list asked for before a newer one, such as the one read on the way back from a project, is older news.
        if (m_loads.isCurrent(ticket)) {
            // No await comes between the three exchanges, so visibleProjects() can't meet the
            // projects of one load with the search rows of another. The old lists go to a worker,
            // as freeing long ones takes time too.
            destroyInBackground(std::tuple(std::exchange(m_projects, std::move(projects)),
                std::exchange(m_searchRows, std::move(searchRows)),
                std::exchange(m_unsearched, std::move(unsearched))));
        } else {
            destroyInBackground(std::tuple(std::move(projects), std::move(searchRows), std::move(unsearched)));
        }
    } catch (const Error& error) {
        // The failure of an outdated load is dropped. A current one leaves the lists of the last
        // good load in place under the message.
        if (m_loads.isCurrent(ticket))
            m_error = u"Kunde inte läsa projekten: "_s + error.message();
    }
}

Task<> ThreeDProjectsScreen::create()
{
    // The fields and lambdas below refer to these locals, which live in the coroutine's frame
    // until the dialog has been answered.
    ProjectForm project;
    UnclearWrite creating;
    const auto send = [&] { return project.send(ApiService(m_settings).printing()); };
    const View fields = column().gap(12).of({
        textField(u"Namn, t.ex. Klädhängare"_s, project.title).autofocus(),
        textArea(u"Vad ska tillverkas?"_s, project.goal, 2, 2),
        textArea(u"Bakgrund, mått och anteckningar"_s, project.notes, 3, 3),
    });
    const Question form = {
        .title = u"Nytt 3D-projekt"_s,
        .content = fields,
        .accept = u"Skapa 3D-projekt"_s,
        .canAccept = [&] { return !isBlank(project.title); },
        .onAccept = [&] { return creating.attempt(send, [this] { return load(); }); },
        .width = 578,
    };
    if (!co_await ask(*this, form))
        co_return;
    // Read before the project opens, so that the list behind it already has the new entry.
    co_await load();
    co_await openProject(project.id);
}

Task<> ThreeDProjectsScreen::importZip()
{
    // Empty when the dialog closed without an import; then nothing is reloaded or opened here.
    if (const std::optional<Id> imported =
            co_await open<ThreeDImportDialog>(m_settings, std::nullopt, [this] { return load(); })) {
        co_await load();
        co_await openProject(*imported);
    }
}

Task<> ThreeDProjectsScreen::openProject(Id id)
{
    // Goes on when the project is closed. Its title, goal or archive state may have changed by
    // then, so the list is read again.
    co_await open<ThreeDProjectDetailScreen>(m_settings, id);
    co_await load();
}

} // namespace dizur
