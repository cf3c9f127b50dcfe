/*
 * Draws the navigation of the shell, either as a full menu with groups that fold or as a narrow
 * rail of icons. The shared state decides which of the two shows, which entry is marked and which
 * groups are open. The controls here change the expanded flag and the groups, while a tap on an
 * entry only calls the open callback and leaves the route in the state to its owner. In server
 * mode a status dot follows the server watch.
 */
#include "shell/sidebar.h"

#include "services/api/server_reachability.h"
#include "shell/server_watch.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

struct Entry {
    QString label;
    Icon symbol;
    // Compared as a whole with the state's route to mark the entry, so both must be spelled alike.
    QString route;
};

class Sidebar : public Section {
public:
    Sidebar(AppSettings settings, SidebarState& state, const ServerWatch& server, OpenRoute open)
        : m_settings(std::move(settings)), m_state(state), m_server(server), m_open(std::move(open))
    {
        // Mouse events that nothing here takes stop at the sidebar instead of going on to its
        // parent.
        setAttribute(Qt::WA_NoMousePropagation);
        // The buttons in header() and rail() set this flag, and so swap the one for the other.
        const View content = when(&m_state.expanded, [this] { return menu(); }, [this] { return rail(); });
        setBody(row().gap(0).stretchItems().of({
            panel(content).background(Tone::SurfaceLow).grow(),
            panel().background(QColor::fromRgba(0xFF2C4E42)).width(1),
        }));
    }

private:
    View menu()
    {
        const View entries = column().gap(2).of({
            onlyIf(m_settings.isServer(), entry(m_inbox)),
            group(u"Lager"_s, Icon::Inventory2, u"lager-menu"_s, u"/stock/"_s,
                {
                    {u"Översikt"_s, Icon::Dashboard, u"/stock/overview"_s},
                    {u"Komponenter"_s, Icon::Memory, u"/stock/components"_s},
                    {u"Verktyg"_s, Icon::Build, u"/stock/tools"_s},
                    {u"Förbrukning"_s, Icon::Science, u"/stock/consumables"_s},
                    {u"Material"_s, Icon::Layers, u"/stock/materials"_s},
                    {u"Lagerhantering"_s, Icon::AccountTree, u"/stock/locations"_s},
                }),
            onlyIf(m_settings.isServer(), entry(m_documents)),
            group(u"BOM"_s, Icon::FactCheck, u"bom-menu"_s, u"/bom"_s,
                {
                    {u"Komponentlistor"_s, Icon::ListAlt, u"/bom/lists"_s},
                    {u"Byggprojekt"_s, Icon::Construction, u"/bom/building-projects"_s},
                }),
            group(u"Projekt"_s, Icon::Handyman, u"project-menu"_s, u"/projects/"_s,
                {
                    {u"Aktiva projekt"_s, Icon::PlayCircleOutline, u"/projects/active"_s},
                    {u"Arkiverade"_s, Icon::Archive, u"/projects/archive"_s},
                }),
            group(u"3D-utskrift & reservdelar"_s, Icon::ViewInAr, u"three-d-menu"_s, u"/3d"_s,
                {
                    {u"3D-projekt"_s, Icon::PrecisionManufacturing, u"/3d/projects"_s},
                    {u"Modellbibliotek"_s, Icon::Category, u"/3d/models"_s},
                }),
            entry(m_identify),
            group(u"Dizur för dummies"_s, Icon::School, u"dummies-menu"_s, u"/dummies"_s,
                {
                    {u"Översikt"_s, Icon::MenuBook, u"/dummies"_s},
                    {u"Färgringskalkylator"_s, Icon::Palette, u"/dummies/resistor"_s},
                }),
        });
        // Only the entries scroll, so the header and the settings stay in reach however many
        // groups are open.
        return column().gap(0).of(
            {header(), divider(), scrollable(entries).padding(8), divider(), padded(8, entry(m_preferences))});
    }

    static View logo()
    {
        const View mark = stack({
            icon(Icon::Memory).size(25).color(Tone::Primary).align(Qt::AlignCenter),
            padded(6, dot(Tone::Secondary, 5)).align(Qt::AlignTop | Qt::AlignRight),
        });
        return panel(mark).background(Tone::PrimaryContainer).border(Tone::Primary).radius(10).sized(42, 42);
    }

    View header()
    {
        const View names = column().gap(1).grow().of({
            row({text(u"Dizur"_s).size(20).bold().letterSpacing(0.2).lines(1), status(true)}),
            text(u"ELEKTRONIKTRYVO"_s).size(9).bold().letterSpacing(1.25).color(Tone::Secondary).lines(1),
            caption(m_settings.displayName.value_or(u"Min dizur"_s)).lines(1),
        });
        const View collapse = iconButton(Icon::ChevronLeft, u"Fäll in menyn"_s, [this] { m_state.expanded = false; });
        return row({logo(), names, collapse}).gap(12).padding({16, 14, 8, 14});
    }

    View rail()
    {
        // Each group of the menu is a single button here, which opens one fixed page of that
        // group: "Lager" goes to its overview, for instance.
        const View buttons = column()
                                 .alignItems(Qt::AlignHCenter)
                                 .of({
                                     iconButton(Icon::Menu, u"Fäll ut menyn"_s, [this] { m_state.expanded = true; }),
                                     status(false),
                                     divider().width(40),
                                     onlyIf(m_settings.isServer(), railButton(m_inbox)),
                                     railButton({u"Lager"_s, Icon::Inventory2, u"/stock/overview"_s}),
                                     onlyIf(m_settings.isServer(), railButton(m_documents)),
                                     railButton({u"BOM"_s, Icon::FactCheck, u"/bom"_s}),
                                     railButton({u"Projekt"_s, Icon::Handyman, u"/projects/active"_s}),
                                     railButton({u"3D-utskrift"_s, Icon::ViewInAr, u"/3d/projects"_s}),
                                     railButton(m_identify),
                                     railButton({u"Dizur för dummies"_s, Icon::School, u"/dummies"_s}),
                                     spacer(),
                                     railButton(m_preferences),
                                 });
        // The whole rail scrolls, settings included, when the window is too low for it.
        return scrollable(buttons).padding({0, 8});
    }

    RowView entry(const Entry& target)
    {
        return linked(listRow(target.label).dense().minHeight(42).leading(icon(target.symbol).size(22)), target);
    }

    RowView linked(const RowView& control, const Entry& target)
    {
        return control.selectedWhen(isCurrent(target)).onTap(opening(target));
    }

    View railButton(const Entry& target)
    {
        return iconButton(target.symbol, target.label, opening(target)).selectedWhen(isCurrent(target));
    }

    View group(
        const QString& label, Icon symbol, const QString& key, const QString& routePrefix, const QList<Entry>& members)
    {
        // The user's choice wins once there is one. Until then a group is open if the route lay
        // under its prefix when the menu was built: with "/stock/tools" that is "Lager". The
        // prefix "/bom" has no slash at its end, so the rail's own route "/bom" opens that group
        // as well.
        const auto isOpen = bound(
            [this, key, atFirst = m_state.route.startsWith(routePrefix)] { return m_state.groups.value(key, atFirst); },
            [this, key](bool open) { m_state.groups.insert(key, open); });
        const auto member = [this](const Entry& target) {
            return linked(listRow(target.label).dense().leading(target.symbol), target);
        };
        // Copies the list of members, since the one that the caller passed may be gone when the
        // group is opened.
        const auto content = [=] {
            Views rows;
            std::ranges::transform(members, std::back_inserter(rows), member);
            return column(rows).gap(0);
        };
        return expander(
            listRow(label).dense().padding({14, 4, 6, 4}).minHeight(42).leading(icon(symbol).size(22)), content)
            .open(isOpen)
            .contentPadding({20, 0, 0, 4});
    }

    Condition isCurrent(const Entry& target) const
    {
        // An exact match: with "/bom/lists" open, a button for "/bom" is not marked. The route is
        // copied, as the target may be a temporary, like those in rail().
        return [this, route = target.route] { return m_state.route == route; };
    }

    Action opening(const Entry& target) const
    {
        // Copies the route too, for the tap comes long after a temporary target is gone.
        return [this, route = target.route] { m_open(route, std::nullopt); };
    }

    static PanelView dot(Value<Color> color, int size)
    {
        return panel().background(std::move(color)).radius(size).sized(size, size);
    }

    View status(bool withWord) const
    {
        // Local mode has no server to report on, so an empty view takes the place of the dot.
        if (!m_settings.isServer())
            return {};
        // Grey until the state is known, then green or red. The test for an empty online() must
        // come first, as the value is read right after it.
        const auto color = [this]() -> Color {
            if (!m_server.online())
                return QColor::fromRgba(0xFF8B959C);
            return *m_server.online() ? Color(0xFF167446, 0xFF62D98A) : Color(0xFFBD3434, 0xFFFF7770);
        };
        const View word = text([this] { return statusWord(); }).size(10).bold().color(color).lines(1);
        // The name and the tooltip say in words what the dot says by colour, since the rail shows
        // the dot alone. The "..." of statusWord() would tell a listener nothing, so the name has
        // a word of its own for that state.
        return panel(row({dot(color, 8), onlyIf(withWord, word)}).gap(4))
            .named([this] { return u"Serverstatus: "_s + (m_server.online() ? statusWord() : u"kontrollerar"_s); })
            .tooltip([this] { return statusTooltip(); });
    }

    QString statusWord() const
    {
        return !m_server.online() ? u"..."_s : *m_server.online() ? u"Online"_s : u"Offline"_s;
    }

    QString statusTooltip() const
    {
        if (!m_server.online())
            return u"Kontrollerar anslutningen till Kvarnlo-servern..."_s;
        // A request to the server can settle online() before the first check has ended; there is
        // then no time to show.
        const QString time = m_server.lastCheck() ? m_server.lastCheck()->format(u"HH:mm:ss") : u"okänt"_s;
        const QString refusal = *m_server.online() ? QString() : offlineReason(m_settings.serverUrl, {});
        return u"Kvarnlo API: "_s + statusWord() + u". Senast kontrollerad: "_s + time
            + u". Kontrolleras automatiskt var 10:e sekund."_s + (refusal.isEmpty() ? QString() : u' ' + refusal);
    }

    // The menu and the rail share these four. As members they are ready before the constructor's
    // body builds the content.
    const Entry m_inbox = {u"Mottagna fynd"_s, Icon::MoveToInbox, u"/inbox"_s};
    const Entry m_documents = {u"Dokumentbibliotek"_s, Icon::LibraryBooks, u"/documents"_s};
    const Entry m_identify = {u"Identifiera"_s, Icon::PhotoCamera, u"/identify/component"_s};
    const Entry m_preferences = {u"Inställningar"_s, Icon::Settings, u"/settings"_s};

    AppSettings m_settings;
    // Held by reference, like the server watch, so both must outlive the widget. What the user has
    // folded thus carries over to a new sidebar on the same state.
    SidebarState& m_state;
    const ServerWatch& m_server;
    OpenRoute m_open;
};

} // namespace

View sidebar(const AppSettings& settings, SidebarState& state, const ServerWatch& server, OpenRoute open)
{
    return make<Sidebar>(settings, state, server, std::move(open));
}

} // namespace dizur
