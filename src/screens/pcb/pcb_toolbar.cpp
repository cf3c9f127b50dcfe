/*
 * Builds the toolbar above an open board in three sizes: full, compact and picture focus. The
 * tools of the full and compact sizes are all created at once, and the workspace's toolbar mode
 * decides which of them are visible. State is read through functions when the view needs it, and
 * presses are passed to the workspace, the board, point and quick actions, or the host. A visual
 * step, a quick search and the ordinary tools shut each other out in part, which the conditions on
 * the buttons express.
 */
#include "screens/pcb/pcb_context.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

// The choice goes through switchPcbView() with the whole context, not straight to the workspace,
// so any new way to change the view from here should do the same.
View viewSelector(PcbContext& pcb)
{
    const auto view =
        bound([&pcb] { return pcb.workspace.view(); }, [&pcb](PcbView chosen) { switchPcbView(pcb, chosen); });
    return segmented(view,
        {
            {PcbView::Front, u"Ovan"_s},
            {PcbView::Back, u"Under"_s},
            {PcbView::Overlay, u"Genomlys"_s},
            {PcbView::Split, u"Båda"_s},
        });
}

View toolbarModeSelector(PcbWorkspace& workspace)
{
    const auto label = [&workspace] {
        const PcbToolbarMode mode = workspace.toolbarMode();
        return mode == PcbToolbarMode::Full   ? u"Fullständig"_s
            : mode == PcbToolbarMode::Compact ? u"Kompakt"_s
                                              : u"Bildfokus"_s;
    };
    // A function, not a fixed list, so that the tick follows the mode in force when the items are
    // asked for.
    const auto items = [&workspace] {
        const auto item = [&workspace](const QString& name, PcbToolbarMode mode) {
            return MenuItem{.label = name,
                .action = [&workspace, mode] { workspace.changeToolbarMode(mode); },
                .checked = workspace.toolbarMode() == mode};
        };
        return QList{item(u"Fullständig meny"_s, PcbToolbarMode::Full),
            item(u"Kompakt meny"_s, PcbToolbarMode::Compact), item(u"Bildfokus"_s, PcbToolbarMode::Focus)};
    };
    const View selector = labelledMenuButton(label, Icon::Tune, items)
                              .dense()
                              .tooltip(u"Visa fullständig, kompakt eller bildfokuserad kretskortsmeny"_s);
    // Set on the widget itself, so that screen readers get a description besides the visible
    // label, which names only the current mode.
    selector.widget()->setAccessibleDescription(u"Välj storlek på verktygsmenyn"_s);
    return selector;
}

// Shown only when the host can start a step, no quick search is on and no step is active.
// cancelStepButton() shows when a step is active, so the two are never visible together.
View startStepButton(PcbContext& pcb, const QString& label, const QString& tooltip)
{
    // The board is looked up at the press, so the host gets the id and name of the one open then,
    // not of the one open when the button was built.
    const auto start = [&pcb] {
        const PcbBoard board = pcb.workspace.openBoard();
        return pcb.host.onStartVisualStep({board.id(), board.name()});
    };
    return tonalButton(label, Icon::AddLocationAlt, start)
        .dense()
        .tooltip(tooltip)
        .disabledWhen(pcb.busy())
        .visibleWhen([&pcb] {
            return pcb.host.onStartVisualStep && !pcb.workspace.quick && !pcb.workspace.guidance().visualStepActive;
        });
}

// The host's handler is copied and tested once, when the button is built, so it has to be set
// before the toolbar is made. Only the visibility is read live.
View cancelStepButton(PcbContext& pcb, const QString& label, const QString& tooltip)
{
    return outlinedButton(label, Icon::Close, pcb.host.onCancelVisualStep)
        .dense()
        .tooltip(tooltip)
        .enabledWhen(bool(pcb.host.onCancelVisualStep))
        .visibleWhen([&pcb] { return pcb.workspace.guidance().visualStepActive; });
}

// Hidden once a search is on, because the button only leads into one; leaving is done from the
// search's own bar. While the host wants a point chosen it is disabled but stays in sight.
View quickSearchButton(PcbContext& pcb, const QString& tooltip)
{
    return tonalButton(u"Snabbsökning"_s, Icon::Search, [&pcb] { return pcb.quick.enter(); })
        .dense()
        .tooltip(tooltip)
        .disabledWhen([&pcb] { return pcb.workspace.isBusy() || pcb.workspace.guidance().selectPointMode; })
        .hiddenWhen([&pcb] { return pcb.workspace.quick.has_value(); });
}

/// A display switch as a small icon, to keep the toolbar to one or two lines.
View displayToggle(Icon glyph, const QString& name, bool& on, const QString& tooltip)
{
    // The button changes `on` itself and keeps a reference to it, so the switch must be a variable
    // that outlives the view, as the fields of the workspace's display do.
    return iconButton(glyph, name, [&on] { on = !on; }).selectedWhen(&on).tooltip(tooltip);
}

// The workspace holds a single tool, so the chips act as a group without knowing of each other:
// turning on Measure while SelectPoint is chosen turns the other chip off. Turning off the chosen
// chip leaves no tool. During a quick search the chips are disabled, in line with
// PcbQuickActions::select(), which sets the tool to none.
View toolChip(PcbWorkspace& workspace, PcbTool tool, const QString& label, const QString& tooltip)
{
    const auto chosen = bound([&workspace, tool] { return workspace.tool() == tool; },
        [&workspace, tool](bool on) { workspace.setTool(on ? tool : PcbTool::None); });
    return filterChip(label, chosen).tooltip(tooltip).disabledWhen([&workspace] {
        return workspace.guidance().selectPointMode || workspace.quick;
    });
}

// The few tools kept in the compact size. The step and search buttons are built here and again in
// fullTools(), with other labels and tooltips, but their conditions come from the shared functions
// and so stay alike.
Views compactTools(PcbContext& pcb)
{
    return {
        outlinedButton(
            u"Fler verktyg"_s, Icon::ExpandMore, [&pcb] { pcb.workspace.changeToolbarMode(PcbToolbarMode::Full); })
            .dense()
            .tooltip(u"Visa alla kretskortsverktyg"_s),
        startStepButton(pcb, u"Nytt mätsteg"_s, u"Markera A och B direkt på bilden för ett nytt planerat mätsteg"_s),
        cancelStepButton(pcb, u"Avbryt mätsteg"_s, u"Avbryt det visuella mätsteget"_s),
        quickSearchButton(pcb, u"Lås svart mätspets och registrera många snabba kontroller"_s),
    };
}

Views fullTools(PcbContext& pcb)
{
    // The lambdas below capture by reference and run long after this function has ended. That
    // works because `pcb`, `workspace` and `display` are references, so the objects behind them
    // are reached. A local value captured in the same way would be gone by then.
    PcbWorkspace& workspace = pcb.workspace;
    PcbDisplay& display = workspace.display;
    // The photo buttons ask for the side in view at the press, so they follow a change of view.
    // Calibration has two separate conditions: without photos of both sides it is unavailable and
    // gives the reason, while a busy workspace merely disables it. The last two controls depend on
    // the tool: always making a new point matters with either tool on, but picking a saved point
    // as A or B only when measuring.
    return {
        iconButton(Icon::AddAPhoto, u"Byt/lägg till foto"_s,
            [&] { return pcb.boards.addMissingPhoto(workspace.sideInView()); })
            .tooltip(u"Byt eller importera ett foto av den valda sidan"_s)
            .disabledWhen(pcb.busy()),
        iconButton(Icon::History, u"Bildhistorik"_s, [&] { return pcb.boards.photoHistory(workspace.sideInView()); })
            .tooltip(u"Visa tidigare fotografier för kretskortet"_s)
            .disabledWhen(pcb.busy()),
        iconButton(Icon::Tune, u"Kalibrera/justera"_s, [&] { return pcb.boards.calibrate(); })
            .tooltip(u"Justera hur fram- och baksidan ligger över varandra"_s)
            .unavailableWhen([&] { return !hasCalibrationPhotos(workspace.openBoard()); },
                u"Kalibrering kräver foto av både ovansidan och undersidan."_s)
            .disabledWhen([&] { return workspace.isBusy(); }),
        startStepButton(
            pcb, u"Nytt mätsteg från bild"_s, u"Markera A och B på bilden och skapa ett nytt planerat mätsteg"_s),
        cancelStepButton(pcb, u"Avbryt visuellt mätsteg"_s, u"Avsluta planeringen av nya mätpunkter"_s),
        quickSearchButton(pcb,
            u"Lås svart referenspunkt och registrera många snabba kontinuitets- eller motståndskontroller i ett eget bildlager"_s),
        toolChip(workspace, PcbTool::Measure, u"Mätläge"_s,
            u"Registrera ett värde mellan två punkter i det gemensamma PCB-registret"_s),
        toolChip(
            workspace, PcbTool::SelectPoint, u"Punktläge"_s, u"Välj eller skapa mätpunkter utan att ange värden"_s),
        row().gap(0).of({
            displayToggle(
                Icon::Place, u"Markeringar"_s, display.markers, u"Visa eller dölj mätpunkterna, utan att radera dem"_s),
            displayToggle(Icon::Label, u"Punkt-ID"_s, display.names,
                u"Visa hela punktnamnet vid markören (t.ex. TP33). Stäng av om kortet blir plottrigt."_s),
            displayToggle(Icon::Straighten, u"Mätvärden"_s, display.values,
                u"Visa senaste registrerade värdet per A–B-par. Klicka på värdet för historik."_s),
        }),
        row().gap(0).of({
            caption(u"Visa punkter:"_s),
            displayToggle(
                Icon::FlipToFront, u"Ovan"_s, display.frontPoints, u"Visa eller dölj punkter som hör till ovansidan"_s),
            displayToggle(
                Icon::FlipToBack, u"Under"_s, display.backPoints, u"Visa eller dölj punkter som hör till undersidan"_s),
            displayToggle(Icon::Adjust, u"Via/båda"_s, display.throughPoints,
                u"Visa eller dölj gemensamma genomgående punkter"_s),
        }),
        // Disabled rather than hidden outside their mode, so that a change of mode never moves the photo.
        filterChip(u"Ny även nära"_s, workspace.alwaysNewPoint)
            .tooltip(
                u"Skapa alltid en ny punkt vid klick, även om en befintlig punkt ligger nära. Stäng av för återanvändning."_s)
            .enabledWhen([&] { return workspace.tool() != PcbTool::None; }),
        iconButton(Icon::MyLocation, u"Välj sparad punkt"_s, [&] { return pcb.points.chooseSavedPoint(); })
            .tooltip(u"Välj en befintlig mätpunkt som A eller B utan att klicka i bilden"_s)
            .enabledWhen([&] { return workspace.tool() == PcbTool::Measure; }),
    };
}

// The question comes before the overview is shown. A user who wants to keep the typed reading
// stays on the board with the text untouched.
Task<> leaveBoard(PcbContext* pcb)
{
    if (!co_await pcb->quick.mayDropTypedReading())
        co_return;
    pcb->workspace.showOverview();
}

} // namespace

View pcbToolbar(PcbContext& pcb)
{
    PcbWorkspace& workspace = pcb.workspace;
    // These stand outside the modes and are always shown. The mode selector has to be among them,
    // since picture focus has no tools of its own and could not be left without it.
    Views controls{
        textButton(u"Alla kretskort"_s, Icon::ArrowBack, [&pcb] { return leaveBoard(&pcb); }).dense(),
        heading([&workspace] { return workspace.openBoard().name(); }).lines(1),
        viewSelector(pcb),
        toolbarModeSelector(pcb.workspace),
    };
    // The mode's condition is put on view(tool), because some tools already carry a condition of
    // their own, such as the step buttons, and both must hold. `mode` is captured by value, as it
    // is a parameter that ends with the call; `pcb` is a reference to the context and may be
    // captured by reference.
    const auto addFor = [&](PcbToolbarMode mode, const Views& tools) {
        for (const View& tool : tools)
            controls.push_back(view(tool).visibleWhen([&pcb, mode] { return pcb.workspace.toolbarMode() == mode; }));
    };
    // Picture focus matches neither mode, so it hides both groups. Changing the size only shows
    // and hides these views and builds none of them again.
    addFor(PcbToolbarMode::Compact, compactTools(pcb));
    addFor(PcbToolbarMode::Full, fullTools(pcb));
    // Added after the tools, so that it ends the bar in each of the sizes.
    controls.push_back(
        caption([&workspace] { return intText(workspace.boards().size()) + u" kretskort i projektet"_s; }));
    return wrap(controls).alignItems(Qt::AlignVCenter);
}

} // namespace dizur
