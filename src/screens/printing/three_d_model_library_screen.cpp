/*
 * Builds the library page as nested expanders: projects hold parts, and parts hold revisions with
 * their print files. The views keep no state of their own. What is open, the search text and the
 * loading flag live in the ThreeDModelLibrary, and the buttons call its tasks. The handlers hold
 * that library by reference, which works because it is a member of the screen. Data such as hits,
 * parts and revisions is captured by copy, since a load can replace the index while a view still
 * exists.
 */
#include "screens/printing/three_d_model_library_screen.h"

#include "screens/printing/three_d_common.h"
#include "screens/printing/three_d_image_preview.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/membership.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

using Library = ThreeDModelLibrary;

constexpr QSize pictureSize(100, 72);

// Opens the project at the given focus; without one, the project opens with no part or revision
// picked out. The link is disabled during a load, as are the other buttons that start a library
// task.
ButtonView projectLink(Library& library, const QString& label, Id project, ThreeDFocus focus = {})
{
    const Action open = [=, &library] { return library.openProject(project, focus); };
    return textButton(label, Icon::OpenInNew, open).disabledWhen(library.loading());
}

// Gives nothing when the revision has no file of the format. With a primary file the main button
// downloads it at once, otherwise it opens the list to choose from. Three files with a primary
// give a download button and a list button; a single file without a primary gives just the choose
// button.
View formatButton(Library& library, const ThreeDRevision& revision, PrintFormat format)
{
    const qsizetype count = revision.files(format).size();
    if (count == 0)
        return {};
    const QString name = printFormatName(format);
    const std::optional<ThreeDFile> primary = revision.primary(format);
    const auto choose = [=, &library] { return library.chooseFile(revision, format); };
    // Dereferences the optional without a check, so it may only be used where `primary` is set, as
    // in the filled button below.
    const auto download = [=, &library] { return library.download(*primary); };
    return row()
        .gap(2)
        .disabledWhen(library.loading())
        .of({
            primary ? filledButton(u"Hämta "_s + name, Icon::Download, download)
                    : tonalButton(u"Välj "_s + name, Icon::List, choose),
            onlyIf(count > 1, iconButton(Icon::MoreHoriz, u"Visa filer och ändra primär "_s + name, choose)),
        });
}

View printFiles(Library& library, Id project, Id part, const ThreeDRevision& revision)
{
    if (!revision.hasPrintFile())
        return text(u"Ingen STL eller 3MF i denna revision."_s).muted();
    const std::optional<ThreeDFile> stl = revision.primary(PrintFormat::Stl);
    const std::optional<ThreeDFile> threeMf = revision.primary(PrintFormat::ThreeMf);
    const auto nameOf = [](const std::optional<ThreeDFile>& file) { return file ? file->name() : u"välj fil"_s; };
    // The caption needs at least one primary. With a primary STL named a.stl and no primary 3MF it
    // reads "STL: a.stl · 3MF: välj fil". Both names go into one arg() call, so a "%2" inside the
    // first name is not taken for a placeholder.
    return column({
        wrap({
            formatButton(library, revision, PrintFormat::Stl),
            formatButton(library, revision, PrintFormat::ThreeMf),
            projectLink(library, u"Visa denna revisions process och tester"_s, project, {part, revision.id()}),
        }),
        onlyIf(stl || threeMf, caption(u"STL: %1 · 3MF: %2"_s.arg(nameOf(stl), nameOf(threeMf))).lines(2)),
    });
}

// Used both for the shortcut to the newest printable revision and for each entry in the full list.
// The revision must come from `part`: its first revision gets the badge, and first() needs a list
// that is not empty.
View revisionRow(Library& library, Id project, const ThreeDPart& part, const ThreeDRevision& revision)
{
    const View facts =
        wrap()
            .gap(12)
            .alignItems(Qt::AlignVCenter)
            .of({
                text(u"Revision "_s + revision.label()).bold(),
                onlyIf(revision == part.revisions().first(), badge(u"Senaste revision"_s, Tone::PrimaryContainer)),
                caption(u"Registrerad i Dizur: "_s + revision.createdText()),
                caption(u"CAD: "_s + revision.cadStatus(u"okänd"_s)),
                caption(u"Säkerhet: "_s + revision.safetyStatus()),
            });
    return panel(column({facts, printFiles(library, project, part.id(), revision)}))
        .background(Tone::SurfaceLow)
        .radius(10)
        .padding(12);
}

View revisionList(Library& library, Id project, const ThreeDPart& part)
{
    const QList<ThreeDRevision> revisions = part.revisions();
    if (revisions.isEmpty())
        return text(u"Inga revisioner ännu. Öppna 3D-projektet för att lägga till en."_s).muted();
    // Copies the part along with the project id, because the expander calls the entry later, when
    // the caller's reference may be gone.
    const auto entry = [=, &library](
                           const ThreeDRevision& revision) { return revisionRow(library, project, part, revision); };
    const RowView header = listRow(counted(u"Visa alla revisioner"_s, revisions.size())).dense().leading(Icon::History);
    // The open state is stored by part id in the library object, outside the index, so it outlasts
    // a reload that replaces the parts.
    return expander(header, [=] { return forEach(revisions, entry); })
        .contentPadding({0, 4})
        .open(membership(library.openRevisionLists, part.id()));
}

View partContent(Library& library, Id project, const ThreeDPart& part)
{
    // This need not be the newest revision, as the newest may lack a print file. The same revision
    // also appears in the full list below.
    const std::optional<ThreeDRevision> printable = part.newestPrintable();
    return column({
        wrap({
            textButton(u"Välj delbild"_s, Icon::Image, [=, &library] { return library.chooseThumbnail(part); })
                .disabledWhen(library.loading()),
            projectLink(library, u"Visa delens konstruktionsprocess"_s, project, {part.id()}),
        }),
        onlyIf(printable.has_value(), caption(u"SNABBÅTKOMST – SENASTE REVISION MED UTSKRIFTSFIL"_s).bold()),
        printable ? revisionRow(library, project, part, *printable) : View(),
        revisionList(library, project, part),
        projectLink(library, u"Öppna i 3D-projekt"_s, project).align(Qt::AlignRight),
    });
}

// The label names one revision, but the file count covers the whole part: revisions with 2, 0 and
// 1 print files give 3.
QString partSummary(const ThreeDPart& part)
{
    const std::optional<ThreeDRevision> printable = part.newestPrintable();
    if (!printable)
        return u"Ingen utskriftsfil ännu · %1 revisioner"_s.arg(intText(part.revisions().size()));
    qsizetype files = 0;
    for (const ThreeDRevision& revision : part.revisions())
        files += revision.printFileCount();
    return u"Senaste med utskriftsfil: %1 · %2 STL/3MF-filer"_s.arg(printable->label(), intText(files));
}

View partCard(Library& library, Id project, const ThreeDPart& part)
{
    const RowView header =
        listRow(part.name())
            .subtitle(partSummary(part))
            .leading(threeDCover(library.api(), part.thumbnail(), pictureSize, u"Delbild – "_s + part.name()));
    // The content function has its own copy of the part and can be called after this function has
    // returned.
    return expander(header, [=, &library] { return partContent(library, project, part); })
        .open(membership(library.openParts, part.id()))
        .asCard();
}

// Lists the parts that the hit carries, while the counts in the card's header are taken from the
// project itself.
View projectContent(Library& library, const ThreeDLibraryHit& hit)
{
    const Id project = hit.project.id();
    return column({
        forEach(hit.parts, [&library, project](const ThreeDPart& part) { return partCard(library, project, part); }),
        onlyIf(
            hit.parts.isEmpty(), text(u"Inga delar ännu. Öppna 3D-projektet för att lägga till modeller."_s).muted()),
        projectLink(library, u"Öppna ursprungsprojektets process"_s, project).align(Qt::AlignRight),
    });
}

// The card's open state is decided the first time it is built and belongs to the user after that.
View projectCard(Library& library, const ThreeDLibraryHit& hit)
{
    const ThreeDProject& project = hit.project;
    // insert().second is true only for a project not seen before. A card first built during a
    // search therefore starts open, and if the user closes it, later rebuilds leave it closed. The
    // insert has to stand first in the condition: otherwise a card built with a blank search would
    // not be recorded, and a later search would open it.
    if (library.shownProjects.insert(project.id()).second && !isBlank(library.search))
        library.openProjects.insert(project.id());

    const QList<ThreeDPart> parts = project.parts();
    // Counts parts, not files: a part with five STL files adds one.
    const auto printable = std::ranges::count_if(parts, [](auto& part) { return part.newestPrintable().has_value(); });
    const QString state = project.isArchived() ? u"Arkiverat ursprungsprojekt"_s : u"Pågående ursprungsprojekt"_s;
    const RowView header =
        listRow(project.title())
            .bold()
            .padding(12)
            .subtitle(u"%1 · %2 delar · %3 med STL/3MF"_s.arg(state, intText(parts.size()), intText(printable)))
            .leading(threeDCover(library.api(), project.cover(), pictureSize, u"Projektbild – "_s + project.title()));
    return expander(header, [hit, &library] { return projectContent(library, hit); })
        .open(membership(library.openProjects, project.id()))
        .asCard();
}

View projectList(Library& library)
{
    const View top =
        column()
            .padding({0, 0, 0, 4})
            .of({
                searchField(u"Sök projekt och modeller"_s, library.search),
                caption(
                    u"Ett projekt visas en gång. Öppna delarna för att hämta STL/3MF direkt. Bilder kan väljas per del. "
                    "CAD-original och hela processen finns i 3D-projekt."_s),
            });
    const auto entry = [&library](const ThreeDLibraryHit& hit) { return projectCard(library, hit); };
    // The list gets a function rather than a fixed list, so it can ask for the hits again after a
    // search or a load; the library's cache makes repeated calls cheap. The empty text is hidden
    // during loading, so an unfinished first load doesn't look like a search without matches.
    return virtualList([&library] { return library.hits(); }, entry)
        .header(top)
        .empty(emptyState(Icon::ViewInAr, u"Inga matchande 3D-projekt."_s).hiddenWhen(library.loading()))
        .contentWidth(threeDPageWidth);
}

} // namespace

// The library gets this screen as its surface for messages and dialogs. The screen is still under
// construction at that point, so the reference may only be stored.
ThreeDModelLibraryScreen::ThreeDModelLibraryScreen(const AppSettings& settings) : m_library(*this, settings)
{
    // Returns before the actions and the reload on reconnection are set up. start() still calls
    // load(), which does nothing without a server.
    if (!settings.isServer()) {
        setTitle(u"Modellbibliotek"_s);
        setBody(emptyState(Icon::CloudOff, u"Modellbiblioteket kräver serveranslutning."_s));
        return;
    }
    setTitle(u"Modellbibliotek – för utskrift"_s);
    setActions({
        iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return m_library.load(); })
            .disabledWhen(m_library.loading()),
    });
    // Takes the address of the library's own error string, not of a copy, so the status follows
    // later loads.
    setBody(underLoadStatus(projectList(m_library), m_library.loading(), &m_library.error()));
    showsServerReadings([this] { return m_library.error().isEmpty(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [this] { return !m_library.error().isEmpty() ? m_library.load() : ready(); });
}

} // namespace dizur
