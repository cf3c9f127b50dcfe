/*
 * Frames an open project with a title, actions and a choice of sections, shown as a rail or a
 * bottom bar. Both kinds of navigation go through selectSection(), which sets the workspace's
 * section; sectionBody() watches that value and builds the matching view. The workspace holds the
 * shared state, and conditions on it decide whether loading, an error or the content is seen. On
 * the read copy, a timer and the return of the server both lead to leaveReadCopy().
 */
#include "screens/projects/project_detail_screen.h"

#include "core/text.h"
#include "models/projects/journal_draft.h"
#include "screens/projects/assistant/ai_chat.h"
#include "screens/projects/identify/component_identification.h"
#include "screens/projects/journal/offline_note_views.h"
#include "screens/projects/project_contents.h"
#include "screens/projects/project_views.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// At 900 the rail is shown; at 899 the bottom bar takes its place.
constexpr int railFromWidth = 900;

/// The body of the section shown is built anew for another, and what is typed only there goes with it.
Task<> selectSection(ProjectWorkspace& workspace, QPointer<QWidget> body, const ProjectSectionEntry* entry)
{
    // Choosing the section already shown asks nothing, as its body is not replaced, but onSelected
    // still runs: choosing Video again starts another sync of its copies.
    if (entry->section != workspace.section && !co_await mayReplace(workspace.page, body))
        co_return;
    // Set before onSelected is awaited, so the new section appears without waiting for that work.
    workspace.section = entry->section;
    if (entry->onSelected && !workspace.isOffline())
        co_await entry->onSelected(workspace);
}

View railEntry(ProjectWorkspace& workspace, const ProjectSectionEntry& entry, const Action& choose)
{
    // The condition refers to the entry itself, which lies in the static table of
    // projectSections() and so outlives this call.
    return listRow(entry.label)
        .dense()
        .leading(entry.icon)
        .selectedWhen([&] { return workspace.section == entry.section; })
        .onTap(choose);
}

View bottomEntry(ProjectWorkspace& workspace, const ProjectSectionEntry& entry, const Action& choose)
{
    const auto ground = [&] { return workspace.section == entry.section ? Tone::Selected : Tone::Transparent; };
    return panel().background(ground).radius(10).padding({0, 6}).grow().onTap(choose).of(
        column({icon(entry.icon).size(20).align(Qt::AlignHCenter), text(entry.label).size(11).centered()}).gap(2));
}

Views entries(ProjectWorkspace& workspace, const View& body,
    View (*entryView)(ProjectWorkspace&, const ProjectSectionEntry&, const Action&))
{
    Views views;
    for (const ProjectSectionEntry& entry : projectSections()) {
        // The body is held through a QPointer, which turns null if the widget is deleted, rather
        // than dangling in an action that is kept.
        const Action choose = [&workspace, &entry, shown = QPointer(body.widget())] {
            return selectSection(workspace, shown, &entry);
        };
        views.push_back(entryView(workspace, entry, choose));
    }
    return views;
}

} // namespace

// The project is copied into the workspace, not moved, because the title below still reads it.
ProjectDetailScreen::ProjectDetailScreen(AppSettings settings, Project project)
    : m_workspace(*this, std::move(settings), project)
{
    const Condition wide = [this] { return width() >= railFromWidth; };
    const Condition loading = [this] { return m_workspace.isLoading(); };
    const Condition failed = [this] { return !m_workspace.error().isEmpty(); };

    // Made before the navigation, whose actions need its widget to ask about unsaved input. Rail
    // and bottom bar share this one body.
    const View body = sectionBody();
    const View rail = panel(scrollable(column(entries(m_workspace, body, railEntry)).gap(2)).padding(8))
                          .background(Tone::SurfaceLow)
                          .width(216)
                          .visibleWhen(wide);
    const View sections = row({rail, view(body).grow()}).gap(0).stretchItems().grow();

    // If the loaded project has no title, the one it was opened with is shown, and failing that
    // "Projekt".
    setTitle(
        [this, opened = project["title"].text(u"Projekt"_s)] { return m_workspace.project["title"].text(opened); });
    setActions(projectActions(m_workspace));
    // The conditions let one of the three through at a time. Loading comes before an error, so a
    // retry hides the old error while it runs.
    setBody(stack({
        loadingState().visibleWhen(loading),
        errorState([this] { return m_workspace.error(); }).visibleWhen(failed).hiddenWhen(loading),
        column({offlineBanner(), sections}).gap(0).hiddenWhen(loading).hiddenWhen(failed),
    }));
    // Hidden by the same condition that shows the rail, so there is one way to navigate at each
    // width. A resize calls stateChanged(), which has the width looked at again.
    setBottomBar(row(entries(m_workspace, body, bottomEntry)).gap(0).stretchItems().hiddenWhen(wide));
    // The shell has found the server again: the read copy gives way, unless the reload would take what is typed.
    bind(Value<int>([] { return serverReturns(); }), [this](int) {
        if (m_workspace.isOffline())
            leaveReadCopy();
    });
    showsServerReadings([this] { return m_workspace.isOnline() && m_workspace.error().isEmpty(); });
    // The origins and image anchors that the server did not give are asked for again.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [this] { return m_workspace.isOnline() && m_workspace.lacksImportDetails() ? m_workspace.load() : ready(); });
}

void ProjectDetailScreen::leaveReadCopy()
{
    // The online composer's segment, the AI question and the identification live in the workspace, and show again
    // with the online sections as they were left: only the note being written on the read copy waits, and what a
    // section or a dialog holds, which the sections built anew would take.
    run(m_workspace.recheck([this] {
        // True means that the read copy has to stay. There may be no current window, and then only
        // the draft decides.
        const Window* window = Window::current();
        return !isBlank(m_workspace.notes.draftText) || (window && dizur::holdsUnsavedInput(window, this));
    }));
}

Task<> ProjectDetailScreen::start()
{
    startProjectWorkspace(m_workspace);
    // Tries again every 30 seconds, besides the attempt made when serverReturns() changes.
    m_recheck.every(30s, [this] { leaveReadCopy(); });
    return ready();
}

bool ProjectDetailScreen::hasUnsavedInput() const
{
    // An area that has not been made gives null and so holds nothing unsaved. Asking this way does
    // not create one. A chat question of spaces alone does not count.
    const auto* draft = m_workspace.madeArea<JournalDraft>();
    const auto* chat = m_workspace.madeArea<AiChat>();
    const auto* identification = m_workspace.madeArea<ComponentIdentification>();
    return (draft && draft->hasContent()) || (chat && !isBlank(chat->question))
        || (identification && identification->hasUnsavedInput()) || !isBlank(m_workspace.notes.draftText);
}

void ProjectDetailScreen::onClosed()
{
    // Stopped before the callbacks run, so that the timer starts no further recheck on a project
    // that is closing.
    m_recheck.stop();
    for (const Callback<void()>& call : m_workspace.whenClosed)
        call();
}

View ProjectDetailScreen::offlineBanner()
{
    const auto message = [this] {
        return u"OFFLINE – läskopia från "_s + savedTimeText(m_workspace.offlineFetchedAt())
            + u". Äldre serveranteckningar är låsta, men nya textanteckningar kan sparas lokalt. Nedladdade bilder och "
              "bildbilagor kan öppnas. Video och dokument ingår inte ännu."_s;
    };
    const auto isOffline = [this] { return m_workspace.isOffline(); };
    // The retry goes through reloadFromReadCopy(), so the user is asked before a note being
    // written is lost.
    return offlineNotice(m_workspace.settings().serverUrl, message, [this] {
        return reloadFromReadCopy(m_workspace);
    }).visibleWhen(isOffline);
}

View ProjectDetailScreen::sectionBody()
{
    // Rebuilt when the section or the offline state changes, and not on a reload that leaves both
    // as they were. What is typed in the body thus survives such a reload.
    return rebuildOn([this] { return std::pair(m_workspace.section, m_workspace.isOffline()); },
        [this] {
            const ProjectSectionEntry& entry = projectSections()[size_t(m_workspace.section)];
            // On the read copy Journal gets its offline body, while Identify, which has none,
            // keeps the ordinary one.
            const auto body = m_workspace.isOffline() && entry.offlineBody ? entry.offlineBody : entry.body;
            return body ? body(m_workspace) : View();
        });
}

} // namespace dizur
