/*
 * Shows the kit library beside the selected kit, or as a low band above it when there is little
 * width. The kits, the selection, the errors and the busy state live in m_library, which the views
 * read through conditions and the buttons call into. In the wide layout with a server, lines()
 * flattens both kit lists into one and lineRow() turns its entries into rows; the band gives each
 * list its own scrolling view. Tapping a local row selects that kit, and detail() then builds a
 * KitDetail for it.
 */
#include "screens/kits/building_projects_screen.h"

#include "screens/kits/kit_detail.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// Shared by the rows and the headings so that their texts start at the same left edge.
constexpr int rowInset = 12;

/// A dense row whose title is cut after two lines.
RowView kitRow(const QString& name, Text state)
{
    // The row's own title stays empty; the name goes into the column below, where it can be
    // limited to two lines.
    return listRow(QString())
        .dense()
        .padding({rowInset, 6})
        .below(column({text(name).lines(2), caption(std::move(state))}).gap(2));
}

} // namespace

BuildingProjectsScreen::BuildingProjectsScreen(const AppSettings& settings) : m_library(*this, settings)
{
    setTitle(u"BOM · Byggprojekt"_s);
    setActions({
        textButton(u"Importera .tryvobygg"_s, Icon::FileOpen, [this] { return m_library.importKit(); })
            .disabledWhen(m_library.busy()),
        iconButton(Icon::Refresh, u"Uppdatera biblioteket"_s, [this] { return m_library.refresh(); })
            .disabledWhen(m_library.busy()),
    });

    const Condition loading = [this] { return m_library.isLoading(); };
    // error() replaces the library and the detail altogether. serverError() is shown as a line in
    // serverHeader() instead and hides nothing here.
    const Condition failed = [this] { return !m_library.error().isEmpty(); };
    setBody(stack({
        loadingState().visibleWhen(loading),
        errorState([this] { return m_library.error(); }).visibleWhen(failed),
        view(libraryAndDetail()).hiddenWhen(loading).hiddenWhen(failed),
    }));
    // The shell has found the server again: the offline copies are joined by the server's library.
    reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_library.retryServer(); });
}

// Both layouts are functions that make their own views. The list keeps a width of 290 beside the
// detail or a height of 126 above it, and the detail grows into the rest. The selection is held by
// m_library, so it outlasts a change of layout.
View BuildingProjectsScreen::libraryAndDetail()
{
    const auto sideBySide = [this] {
        const View rule = panel().background(Tone::Divider).width(1);
        return row({libraryList().width(290), rule, detail().grow()}).gap(0).stretchItems();
    };
    const auto stacked = [this] { return column({libraryBand().height(126), divider(), detail().grow()}).gap(0); };
    return responsive(850, sideBySide, stacked);
}

// The server's kits and this computer's share one list, which builds only the rows in sight: a server's library may
// be long.
AnyView BuildingProjectsScreen::libraryList()
{
    // With no server there is one section, so the local list is used directly and its heading
    // becomes the list's header.
    if (!m_library.isServer())
        return localList(localHeader());
    return view(virtualList([this] { return lines(); }, [this](const Line& line) { return lineRow(line); })
            .padding(8)
            .gap(2)
            .header(serverHeader()));
}

// The edition is the sole key of the memo, so a change in either kit list shows here once
// edition() changes with it. Three server kits and two local ones give six lines: Server 0 to 2,
// the heading, then Local 0 and 1.
const QList<BuildingProjectsScreen::Line>& BuildingProjectsScreen::lines() const
{
    return m_lines.get(m_library.edition(), [this] {
        // Stored in every line because place alone does not identify a kit: after a reload, Server
        // 0 may be another kit, and the differing edition makes the two lines unequal.
        const int edition = m_library.edition();
        const qsizetype serverCount = m_library.serverKits().size();
        QList<Line> lines;
        lines.reserve(serverCount + 1 + m_library.kits().size());
        for (qsizetype index = 0; index < serverCount; ++index)
            lines.append({edition, Line::Kind::Server, index});
        // Added even when there are no local kits, since localHeader() also carries the hint for
        // that case.
        lines.append({edition, Line::Kind::LocalHeading, 0});
        for (qsizetype index = 0; index < m_library.kits().size(); ++index)
            lines.append({edition, Line::Kind::Local, index});
        return lines;
    });
}

// A line holds a place and not a kit, so it must be resolved against the lists of the edition it
// was made from; in a later, shorter list the index could be out of range.
View BuildingProjectsScreen::lineRow(const Line& line)
{
    switch (line.kind) {
    case Line::Kind::Server: return serverRow(m_library.serverKits()[line.index]);
    case Line::Kind::Local: return localRow(m_library.kits()[line.index]);
    default: return column({divider(), localHeader()}).gap(4).padding({0, 2, 0, 0});
    }
}

// A band this low cannot hold the server's kits above this computer's and still show where the second list starts;
// there the two sections stand side by side, each scrolling by itself, and the rule between them parts them.
AnyView BuildingProjectsScreen::libraryBand()
{
    if (!m_library.isServer())
        return libraryList();
    const View rule = panel().background(Tone::Divider).width(1);
    // The view gets the address of the library's list and no copy, so that list must outlive it.
    // Showing one kind of kit, it needs no Line entries.
    const ListView server =
        virtualList(&m_library.serverKits(), [this](const ServerKit& kit) { return serverRow(kit); })
            .padding(8)
            .gap(2)
            .header(serverHeader());
    return view(row({server.grow(), rule, localList(localHeader()).grow()}).gap(0).stretchItems());
}

AnyView BuildingProjectsScreen::localList(const View& header)
{
    return view(virtualList(&m_library.kits(), [this](const BuildingKit& kit) { return localRow(kit); })
            .padding(8)
            .gap(2)
            .header(header));
}

// At most one of the two captions shows. A damaged line wins over the hint, so a library whose
// copies cannot be listed is not described as merely empty.
View BuildingProjectsScreen::localHeader()
{
    return column().gap(4).of({
        padded({rowInset, 4}, text(u"På den här datorn"_s).bold()),
        padded({rowInset, 0}, caption([this] { return m_library.damagedLine(); }).color(Tone::Warning))
            .visibleWhen([this] { return !m_library.damagedLine().isEmpty(); }),
        padded({rowInset, 0}, caption(u"Inga offlinekopior ännu. Ladda ned från servern eller importera .tryvobygg."_s))
            .visibleWhen([this] { return m_library.kits().isEmpty() && m_library.damagedLine().isEmpty(); }),
    });
}

View BuildingProjectsScreen::serverHeader()
{
    return column()
        .gap(2)
        .padding({rowInset, 4})
        .of({
            text(u"På servern"_s).bold(),
            caption(u"Hämta för att använda offline"_s),
            caption(&m_library.serverError()).color(Tone::Warning),
        });
}

View BuildingProjectsScreen::serverRow(const ServerKit& kit)
{
    // Asked again whenever it is needed, so a finished download swaps the download button for the
    // verify button and changes the caption without a new row. The kit is copied into the
    // functions because they outlive this call.
    const Condition downloaded = [this, kit] { return m_library.isDownloaded(kit); };
    const Action download = [this, kit] { return m_library.downloadKit(kit); };
    const Action verify = [this, kit] { return m_library.verifyServerKit(kit); };
    const View buttons =
        row()
            .disabledWhen(m_library.busy())
            .of({
                iconButton(Icon::Download, u"Ladda ned byggsatsen"_s, download).hiddenWhen(downloaded),
                iconButton(Icon::CloudDone, u"Verifiera att samma arkiv kan hämtas från servern"_s, verify)
                    .color(Tone::Success)
                    .visibleWhen(downloaded),
            });
    const Text state = [=] { return downloaded() ? u"Nedladdad · offline"_s : u"Endast på servern"_s; };
    return kitRow(kit.title(), state).trailing(buttons);
}

// No kit may be selected, so the pointer is tested before kit() is called on it.
View BuildingProjectsScreen::localRow(const BuildingKit& kit)
{
    return kitRow(kit.title(), kit.board() + u" · "_s + intText(kit.steps().size()) + u" byggsteg · offline"_s)
        .leading(Icon::Construction)
        .selectedWhen([this, kit] { return m_library.selected() && m_library.selected()->kit() == kit; })
        .onTap([this, kit] { m_library.selectKit(kit); });
}

AnyView BuildingProjectsScreen::detail()
{
    const auto detailOf = [this](const std::shared_ptr<OpenKit>& kit) {
        return kit ? make<KitDetail>(*this, m_library, kit)
                   : emptyState(Icon::Construction, u"Importera eller välj ett byggprojekt."_s);
    };
    // Another selected kit rebuilds the whole detail, and none gives the empty state. Changes
    // within the same open kit do not pass through here; KitDetail follows them with its own
    // conditions.
    return rebuildOn([this] { return m_library.selected(); }, detailOf);
}

} // namespace dizur
