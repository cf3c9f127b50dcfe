/*
 * Takes a ZIP package from file choice to import. chooseFile sends it to the server for a preview,
 * previewList lets the user set target, parts and contents in m_choice, and commit sends that
 * choice and closes the dialog with the project's id. Preview and commit both hold m_busy while
 * they run, which locks the buttons and choices. An import can be confirmed only once a preview
 * exists and at least one part is ticked.
 */
#include "screens/printing/three_d_import_dialog.h"

#include "core/files.h"
#include "platform/pickers.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {

// Given no target, the choice starts out at a new project; otherwise the given project is
// preselected, even before its title is known.
ThreeDImportDialog::ThreeDImportDialog(
    const AppSettings& settings, std::optional<Id> targetProjectId, Reload reloadOpener)
    : m_api(ApiService(settings).printing()),
      m_reloadOpener(std::move(reloadOpener)),
      m_choice{.targetId = targetProjectId.value_or(ThreeDImportChoice::newProject)}
{
    const View top = column().gap(12).padding({24, 8}).of({
        text(u"Välj ett Dizur 3D-överlämningspaket. Först kontrolleras filernas SHA-256, sedan väljer du vad som ska "
             "sparas."_s),
        row().gap(12).of({
            outlinedButton(u"Välj ZIP-fil"_s, Icon::FolderZip, [this] { return chooseFile(); }).disabledWhen(m_busy),
            text([this] { return orElse(m_fileName, u"Ingen fil vald"_s); }).muted().lines(1).grow(),
        }),
        progressBar().visibleWhen(m_busy),
        errorLine(&m_error),
    });
    const auto contents = [this](const std::optional<ThreeDPackagePreview>& preview) -> View {
        if (preview)
            return previewList(*preview);
        return emptyState(Icon::FolderZip, u"Välj ZIP för att börja. Inget importeras utan ditt godkännande."_s);
    };
    setTitle(u"Importera 3D-projekt från ChatGPT / ZIP"_s);
    setSize(768, 740);
    // Only this lower half is rebuilt when the preview changes; file name, progress and error
    // above stay. Its widget is kept because chooseFile passes it to mayReplace before a new
    // package takes over.
    const View shown = rebuildOn([this] { return m_preview; }, contents).grow();
    m_contents = shown.widget();
    setBody(column({top, shown}).gap(0));
    setActions({
        view(cancelButton()).disabledWhen(m_busy),
        filledButton(u"Bekräfta import"_s, Icon::Inventory2, [this] { return commit(); }).enabledWhen([this] {
            return !m_busy && m_preview && !m_choice.partKeys.isEmpty();
        }),
    });
}

View ThreeDImportDialog::previewList(const ThreeDPackagePreview& preview)
{
    const View summary = column().gap(4).of({
        title(u"Förhandsgranskning: "_s + preview.project().title()),
        text(preview.project().goal()),
        caption(preview.countsText()),
    });
    const View contents = column().gap(0).of({
        checkbox(u"Originalfiler: STL, CAD, bilder och dokument"_s, m_choice.files).dense(),
        checkbox(u"Utskriftsjournal: prognoser, aldrig verkliga uttag"_s, m_choice.prints).dense(),
        checkbox(u"Fysiska prov och testresultat"_s, m_choice.tests).dense(),
        checkbox(u"Lärdomar till projektjournalen (inte Dummies)"_s, m_choice.lessons).dense(),
        checkbox(u"Mått till projektjournalen"_s, m_choice.measurements).dense(),
    });
    // Locked as one block while busy, so that the ticks on screen stay the same as those being
    // sent.
    const View choices = column().disabledWhen(m_busy).of({
        dropdown(u"Importera till projekt"_s, m_choice.targetId, [this] { return targets(); }),
        padded({0, 8, 0, 0}, text(u"Välj delar och revisioner"_s).bold()),
        forEach(preview.parts(), [this](const ThreeDPackagePart& part) { return partRow(part); }).gap(0),
        divider(),
        contents,
        divider(),
    });
    return scrollable().padding({24, 8}).of(column().gap(12).of({
        panel(summary).background(Tone::SurfaceHigh).radius(10).padding(12),
        choices,
        text(u"Viktigt att känna till"_s).bold(),
        forEach(preview.warnings(), [](const QString& warning) { return text(u"• "_s + warning); }).gap(4),
        caption(u"Importen påverkar INTE filamentlagret eller befintliga utskriftsresultat. Om arkivet redan "
                "importerats visar Dizur det befintliga projektet."_s),
    }));
}

View ThreeDImportDialog::partRow(const ThreeDPackagePart& part)
{
    // Both functions copy the key, since `part` is a reference that need not outlive this call.
    // The tick is not stored anywhere else: it is the key's presence in the choice.
    const auto ticked = bound([this, key = part.key()] { return m_choice.partKeys.contains(key); },
        [this, key = part.key()](bool selected) { m_choice.select(key, selected); });
    return checkbox(part.name(), ticked).subtitle(part.details());
}

QList<Option<Id>> ThreeDImportDialog::targets() const
{
    QList<Option<Id>> options = {{ThreeDImportChoice::newProject, u"Skapa ett nytt 3D-projekt"_s}};
    options += m_projects;
    // The selected target needs an option even when the project list is not loaded, or lacks it.
    // With target 7 and no projects the list becomes new project, then 7 as the current project.
    // The new-project value is already first, so it adds nothing.
    if (std::ranges::find(options, m_choice.targetId, &Option<Id>::value) == options.end())
        options.insert(1, {m_choice.targetId, u"Aktuellt 3D-projekt"_s});
    return options;
}

Task<> ThreeDImportDialog::loadProjects()
{
    // Loads can overlap, and only the latest may write its list or its error. If load 1 answers
    // after load 2 has started, its ticket is out of date and the result is dropped.
    const int ticket = m_projectLoads.next();
    try {
        const JsonList projects = co_await m_api.threeDProjects();
        if (m_projectLoads.isCurrent(ticket))
            m_projects = mapped(records<ThreeDProject>(projects),
                [](const ThreeDProject& project) { return Option<Id>{project.id(), project.title(u"Utan titel"_s)}; });
    } catch (const Error& error) {
        if (m_projectLoads.isCurrent(ticket))
            m_error = u"Projektlistan kunde inte läsas: "_s + error.message();
    }
}

Task<> ThreeDImportDialog::readAgain()
{
    // loadProjects turns its own errors into a message, so the opener is reloaded even when the
    // project list could not be read.
    co_await loadProjects();
    if (m_reloadOpener)
        co_await m_reloadOpener();
}

Task<> ThreeDImportDialog::chooseFile()
{
    // Another package's preview takes the place of the parts and contents chosen in this one.
    if (!co_await mayReplace(*this, m_contents) || !isShown())
        co_return;
    std::optional<QString> path;
    try {
        path = co_await Pickers::get().pickFile({}, {u"zip"_s});
    } catch (const Error& error) {
        m_error = error.message();
    }
    // Checked again because the dialog may have closed or become busy while the picker was open.
    // Cancelling, or a picker error, leaves no path and so keeps the earlier preview and choices.
    if (!path || m_busy || !isShown())
        co_return;
    // Released when the coroutine leaves this scope, on failure too. The old preview is dropped
    // before the request, so a package that cannot be read leaves nothing to confirm.
    const auto busy = m_busy.hold();
    m_error.clear();
    m_preview.reset();
    m_fileName = baseName(*path);
    try {
        // On success every part starts out ticked, with each key once: a, b, a becomes a, b.
        m_preview = ThreeDPackagePreview(co_await m_api.threeDPreviewImport(*path));
        m_choice.partKeys = mapped(m_preview->parts(), &ThreeDPackagePart::key);
        m_choice.partKeys.removeDuplicates();
    } catch (const Error& error) {
        m_error = u"Förhandsgranskningen misslyckades: "_s + error.message();
    }
}

Task<> ThreeDImportDialog::commit()
{
    // Keeps a second call from sending another import while the first is under way.
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    m_error.clear();
    // The choice is turned into JSON once, here, so whatever is sent is what stood when the import
    // was confirmed. value() requires a preview, which the button's condition sees to.
    const auto send = [this, selection = m_choice.toJson(m_preview.value())] {
        return m_api.threeDCommitImport(selection);
    };
    try {
        // The second function lets the project list and the opener be read anew when it is unclear
        // whether the write went through.
        const Json answer = co_await UnclearWrite::once(send, [this] { return readAgain(); });
        finish(answer["project_id"].asTruncated());
    } catch (const Error& error) {
        // The server stores an import whole or not at all, which only a clear refusal tells.
        m_error = error.isOutcomeUnknown()
            ? error.message()
            : u"Importen misslyckades; inga halvfärdiga projekt ska sparas: "_s + error.message();
    }
}

} // namespace dizur
