/*
 * Holds the dialogs around the BOM list: save, open, start anew and import from a file. Each
 * function is a coroutine that works on the page's BomModel and keeps what is typed in locals
 * until the dialog is accepted. The three that replace the list go through mayReplaceList() before
 * they touch the model, so backing out at any step leaves the current list alone. An import also
 * offers to map columns when the text parses as a table.
 */
#include "screens/bom/bom_dialogs.h"

#include "core/files.h"
#include "core/lists.h"
#include "models/bom/bom_table.h"
#include "platform/pickers.h"
#include "screens/bom/bom_model.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// Closes with the BOM that was tapped, or with no result. It keeps its own list of projects, which
// the rows search for a title when they are built.
class SavedBomsDialog : public DialogOf<SavedBom> {
public:
    explicit SavedBomsDialog(const BomModel& model) : m_projects(model.projects())
    {
        setTitle(u"Sparade BOM:ar"_s);
        setSize(650, 460);
        setBody(virtualList(model.savedBoms(), [this](const SavedBom& bom) { return bomRow(bom); })
                .gap(0)
                .empty(emptyState(Icon::ListAlt, u"Inga sparade BOM:ar ännu."_s)));
        setActions({cancelButton(u"Stäng"_s)});
    }

private:
    View bomRow(const SavedBom& bom)
    {
        // Both ids are optional, and two empty ones compare equal. Without the first test, a BOM
        // with no project would match a project that has no id.
        const auto project = firstWhere(
            m_projects, [&](const Project& each) { return bom.projectId() && each.optId() == bom.projectId(); });
        const bool named = project && !project->title().isEmpty();
        return listRow(bom.title(u"BOM"_s))
            .subtitle(named ? u"Projekt: "_s + project->title() : QString())
            .leading(Icon::ListAlt)
            .onTap([this, bom] { finish(bom); });
    }

    QList<Project> m_projects;
};

// Projects that are done or have no id are not offered. The first option stands for no project at
// all.
QList<Option<std::optional<Id>>> projectOptions(const QList<Project>& projects)
{
    QList<Option<std::optional<Id>>> options{{std::nullopt, u"Ingen projektkoppling"_s}};
    for (const Project& project : projects) {
        if (!project.isDone() && project.optId())
            options.append({project.optId(), orElse(project.title(), u"Projekt"_s)});
    }
    return options;
}

// The value is the index from 0, while an unnamed column is labelled from 1: the header "Qty", "",
// "Ref" gives 0 "Qty", 1 "Kolumn 2" and 2 "Ref", after the choice to use none.
QList<Option<BomColumns::Column>> columnOptions(const QStringList& header)
{
    QList<Option<BomColumns::Column>> options{{std::nullopt, u"— använd inte —"_s}};
    for (qsizetype column = 0; column < header.size(); ++column)
        options.append({column, orElse(header[column], u"Kolumn "_s + intText(column + 1))});
    return options;
}

/// Empty when the user declines, or when the columns give no line.
Task<QString> mapDelimited(Surface& page, BomTable table)
{
    // Starts from the table's own proposal; the dropdowns change this local, which is read once
    // the user accepts.
    BomColumns columns = table.proposedColumns();
    const auto options = columnOptions(table.header);
    const View form = column().gap(12).of({
        dropdown(u"Antal"_s, columns.quantity, options),
        dropdown(u"Värde / beskrivning"_s, columns.value, options),
        dropdown(u"Kapsling / footprint"_s, columns.package, options),
        dropdown(u"MPN / artikelnummer"_s, columns.partNumber, options),
        dropdown(u"Designator"_s, columns.designator, options),
    });
    const Question question{.title = u"Koppla BOM-kolumner"_s,
        .content = form,
        .accept = u"Importera"_s,
        .cancel = u"Använd rå text"_s,
        .width = 620};
    co_return co_await ask(page, question) ? table.listText(columns) : QString();
}

/// A list that was pasted or imported and not saved is lost when another takes its place.
Task<bool> mayReplaceList(Surface& page, BomModel& model)
{
    // With nothing unsaved the answer is yes, and no question is shown.
    co_return !model.hasUnsavedInput() || co_await confirmDiscard(page);
}

} // namespace

Task<> saveBom(Surface& page, BomModel& model)
{
    // An empty list is no BOM to save: the press does nothing.
    if (isBlank(model.source))
        co_return;
    QString name = orElse(trim(model.title), u"Ny BOM"_s);
    std::optional<Id> projectId = model.projectId();
    const View form = column().gap(12).of({
        textField(u"Namn"_s, name).selectsOnFocus().autofocus(),
        dropdown(u"Koppla till projekt (valfritt)"_s, projectId, projectOptions(model.projects())),
    });
    // Lives outside `save`, so that pressing again after a failed first save goes on with the same
    // object instead of a fresh one.
    UnclearWrite creating;
    // Captures by reference, so it reads the name and the project as they stand when the button is
    // pressed. The locals last until the dialog has been answered.
    const auto store = [&] { return model.save(trim(name), projectId); };
    // Saved before the dialog closes, so that a failure keeps what was typed.
    const Reload reload = [&] { return model.load(); };
    // Whether the BOM is already saved is checked at each press, not when the dialog opens.
    const auto save = [&] {
        return model.isSaved() ? UnclearWrite::once(store, reload, UnclearWrite::changed)
                               : creating.attempt(store, reload);
    };
    co_await ask(page,
        {.title = model.isSaved() ? u"Spara ändringar"_s : u"Spara BOM"_s,
            .content = form,
            .accept = u"Spara"_s,
            .canAccept = [&] { return !isBlank(name); },
            .onAccept = save,
            .acceptsOnEnter = true});
}

Task<> openSavedBom(Surface& page, BomModel& model)
{
    // The BOM is picked before the question about unsaved work, so closing the list without a
    // choice asks nothing.
    const auto bom = co_await page.open<SavedBomsDialog>(model);
    if (bom && co_await mayReplaceList(page, model))
        co_await model.open(*bom);
}

Task<> newBom(Surface& page, BomModel& model)
{
    if (co_await mayReplaceList(page, model))
        model.newBom();
}

Task<> importBomFile(Surface& page, BomModel& model)
{
    const QStringList extensions{u"txt"_s, u"csv"_s, u"tsv"_s};
    const auto path = co_await Pickers::get().pickFile({}, extensions);
    if (!path || path->isEmpty())
        co_return;
    // A file that is not UTF-8 text is not imported, and nothing is said.
    const auto text = co_await inBackground([&] { return decodeUtf8(readFile(*path)); });
    if (!text)
        co_return;

    const auto table = co_await inBackground([&] { return BomTable::parse(*text); });
    // Stays empty when the text is no table, when the user prefers the raw text, or when the
    // mapping gives no line.
    const QString converted = table ? co_await mapDelimited(page, *table) : QString();
    // The page may have closed during the waits above. The question comes last, once there is
    // something to put in the old list's place.
    if (!page.isShown() || !co_await mayReplaceList(page, model))
        co_return;
    // Without a converted list the file's text is used as it is. The title is taken from the file
    // too, "amp.csv" giving "amp", and the analysis runs after both are set.
    model.source = orElse(converted, *text);
    model.title = baseNameWithoutExtension(*path);
    co_await model.analyze();
}

} // namespace dizur
