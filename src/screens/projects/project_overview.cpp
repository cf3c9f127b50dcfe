/*
 * Builds the overview section of an open project in an online and an offline version, and carries
 * out two actions on the project: editing its fields and saving a copy of it for offline use. Both
 * versions go through one scrolling frame whose cards follow the workspace's revision, so the end
 * of a load is what brings new data to them. An edit lays the form over the server's present
 * record, sends the result and lets reloadAfter() read the project again. Preparing for offline
 * reports by message and does not touch the workspace's records.
 */
#include "screens/projects/project_overview.h"

#include "core/edits.h"

#include "screens/projects/links/project_links.h"
#include "screens/projects/project_views.h"
#include "services/offline/offline_project_cache.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// The workspace keeps one of these per project through area(), so the button and the running
// download share a flag that outlives a change of section.
struct OfflinePreparation {
    BusyFlag running;
};

View projectHeading(const Project& project)
{
    return heading(project["title"].text(u"Projekt"_s)).grow();
}

// The muted placeholder needs both blank content and a `whenBlank`. The offline cards pass none,
// so a blank goal there is a title with nothing under it.
View passage(const QString& name, const QString& content, const QString& whenBlank = {})
{
    const bool missing = isBlank(content) && !whenBlank.isEmpty();
    return column({title(name), missing ? text(whenBlank).muted() : text(content).selectable()}).gap(4);
}

View projectCard(ProjectWorkspace& workspace)
{
    const Project& project = workspace.project;
    // One card in both modes. The local store keeps no goal, and its edit does nothing (editProject()), but the
    // button stays enabled there too, and while the workspace is busy, as the app bar's is not.
    return card().padding(20).of(column().gap(16).of({
        row({projectHeading(project), chip(project.statusLabel())}),
        passage(u"Mål"_s, project.goal(), u"Inget slutmål angivet ännu."_s),
        passage(u"Grundanteckning"_s, project.notes(), u"Ingen grundanteckning."_s),
        filledButton(u"Redigera projekt"_s, Icon::Edit, [&] { return editProject(workspace); }),
    }));
}

View countsCard(const ProjectWorkspace& workspace)
{
    const auto count = [](Icon glyph, const QString& label) {
        return row({icon(glyph).size(20).color(Tone::Primary), text(label)});
    };
    // Zero chooses the "uppdaterad" text; 3 would give "3 nya ändringar för AI".
    const qsizetype unsynced = workspace.unsyncedLogCount();
    // The same four in both modes: a local project has no AI messages, and counts its journal as not yet given to it.
    return card().padding(20).of(wrap().gap(24).of({
        count(Icon::ViewAgenda, intText(workspace.log.size()) + u" arbetssegment"_s),
        count(Icon::PhotoLibrary, intText(workspace.images.size()) + u" bilder"_s),
        count(Icon::Psychology, intText(workspace.aiMessages.size()) + u" AI-meddelanden"_s),
        count(Icon::Sync, unsynced ? intText(unsynced) + u" nya ändringar för AI"_s : u"AI är uppdaterad"_s),
    }));
}

View bomCard(ProjectWorkspace& workspace)
{
    return listRow(u"Projekt-BOM"_s)
        .subtitle(u"Kontrollera eller spara en komponentlista kopplad till det här projektet."_s)
        .leading(Icon::ListAlt)
        .trailing(Icon::ChevronRight)
        .asCard()
        .onTap([&] { return openProjectBom(workspace); });
}

View onlineCards(ProjectWorkspace& workspace)
{
    return column({projectCard(workspace), countsCard(workspace), bomCard(workspace)}).gap(12);
}

// The read-only counterpart of onlineCards(), with no edit button and no row for the component
// list.
View offlineCards(ProjectWorkspace& workspace)
{
    const Project& project = workspace.project;
    const View details = column().gap(16).of({
        row({projectHeading(project), chip(u"Status: "_s + project.statusLabel())}),
        passage(u"Mål"_s, project.goal()),
        passage(u"Grundanteckning"_s, project.notes()),
    });
    // Counted from the workspace's lists, which on the read copy hold what useReadCopy() put
    // there.
    const QString counts = intText(workspace.log.size()) + u" journalposter · "_s + intText(workspace.images.size())
        + u" bildreferenser · "_s + intText(workspace.videos.size())
        + u" videoreferenser. Förberedda bilder går att öppna offline."_s;
    return column({card(details).padding(20), text(counts).muted()}).gap(12);
}

// The function pointer is copied into the builder, but the workspace is held by reference and must
// outlive the view. A change that does not end in a load leaves revision() as it was, and so gives
// these cards no reason to be made again.
View overviewOf(ProjectWorkspace& workspace, View (*cards)(ProjectWorkspace&))
{
    return scrollable()
        .contentWidth(projectContentWidth)
        .of(rebuildOn([&] { return workspace.revision(); }, [&workspace, cards] { return cards(workspace); }));
}

QString preparedText(const ProjectMediaResult& result)
{
    // Pictures fetched now and those already there are added together: 5 downloaded and 3 reused
    // of 10 give "8 av 10".
    const QString stored = intText(result.downloaded + result.reused) + u" av "_s + intText(result.total)
        + u" bilder/bildbilagor finns lokalt."_s;
    if (result.complete())
        return u"Projektet är förberett för offline. "_s + stored;
    return u"Projekttexten har sparats. "_s + stored + u" Återstående fel: "_s + result.errors.join(u"; ");
}

Task<> prepareThisProjectOffline(ProjectWorkspace& workspace)
{
    // Held until the coroutine ends, by success or by exception, so no path has to clear the flag.
    const auto running = workspace.area<OfflinePreparation>().running.hold();
    try {
        const OfflineProjectCache cache(workspace.settings());
        const ProjectMediaResult result = co_await cache.downloadProject(workspace.api(), workspace.projectId());
        workspace.page.showMessage(preparedText(result), 10s);
    } catch (const Error& error) {
        workspace.page.showMessage(u"Kunde inte förbereda projektet offline: "_s + error.text(), 10s);
    }
}

} // namespace

View projectOverview(ProjectWorkspace& workspace)
{
    return overviewOf(workspace, onlineCards);
}

View offlineProjectOverview(ProjectWorkspace& workspace)
{
    return overviewOf(workspace, offlineCards);
}

namespace {

/// Another computer may have changed the project since the form was filled: it is read just before sending, and only
/// what the user changed in the form is laid over it.
Task<Project> saveOverview(ProjectWorkspace& workspace, ProjectChange typed, ProjectChange shown)
{
    const ProjectsApi api = workspace.api().projects();
    const Project current = co_await api.getProject(workspace.projectId());
    // The server's values are the starting point. If the form showed the title "Lampa" and it was
    // left alone while the server now has "Radio", "Radio" is sent back; had the user typed
    // "Lykta", that would win.
    ProjectChange change{current.title(), current.goal(), current.notes(), current.status()};
    keepEdited(change.title, typed.title, shown.title);
    keepEdited(change.goal, typed.goal, shown.goal);
    keepEdited(change.notes, typed.notes, shown.notes);
    keepEdited(change.status, typed.status, shown.status);
    co_return co_await api.updateProject(workspace.projectId(), change);
}

} // namespace

Task<> editProject(ProjectWorkspace& workspace)
{
    if (!workspace.isServer())
        co_return;
    // The form edits these locals by reference. They belong to the coroutine, so they keep their
    // contents from one round of the form to the next.
    QString name = workspace.project.title();
    QString goal = workspace.project.goal();
    QString notes = workspace.project.notes();
    QString status = workspace.project.status();
    bool refused = false;
    bool nameRefused = false;
    // Made anew for each round, because `refused` is copied into the question: false the first
    // time, true after a failed save.
    const auto form = [&]() -> Question {
        const View fields = column().gap(12).of({
            projectNameField(name, nameRefused),
            textArea(u"Mål / slutmål"_s, goal, 2, 5),
            textArea(u"Grundanteckning"_s, notes, 2, 6),
            dropdown(u"Status"_s, status, choiceOptions(projectStatuses())),
        });
        return {.title = u"Projektöversikt"_s,
            .content = fields,
            .accept = u"Spara"_s,
            .onAccept = [&] { requireProjectName(name, nameRefused); },
            .width = 650,
            .holdsInput = refused};
    };
    // After a failure the form comes back with what was typed.
    const auto change = [&] { return ProjectChange{trim(name), trim(goal), trim(notes), status}; };
    // Taken before the form opens and trimmed like the typed values, so spaces around a stored
    // text do not count as an edit. It stays the same through later rounds, which are still
    // compared with what the user first saw.
    const ProjectChange shown = change();
    while (co_await ask(workspace.page, form())) {
        // reloadAfter() has already shown the failure when it gives false, so the loop only has to
        // ask again. Cancelling the form ends the loop without a write.
        if (co_await workspace.reloadAfter(saveOverview(workspace, change(), shown)))
            co_return;
        refused = true;
    }
}

ButtonView prepareOfflineButton(ProjectWorkspace& workspace)
{
    // The download holds its own flag and not workspace.busy, so controls that follow
    // workspace.busy are not blocked while it runs.
    return iconButton(Icon::DownloadForOffline, u"Gör projektet tillgängligt offline (inklusive bildbilagor)"_s,
        [&] { return prepareThisProjectOffline(workspace); })
        .busyWhile(workspace.area<OfflinePreparation>().running)
        .disabledWhen(workspace.busy);
}

} // namespace dizur
