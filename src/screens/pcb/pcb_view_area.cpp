/*
 * Builds the area that shows the open board's photos: one side, both halves next to each other, or
 * the back laid over the front. pcbViewArea picks the layout and rebuilds it when the view or a
 * photo path changes, while markers, calibration and opacity reach the existing widgets through
 * callbacks and pointers that read the workspace later. Those hold the context by reference, so it
 * must outlive the views. Zoom is tied to the string keys made here, and switchPcbView carries it
 * from the old key to the new one before it changes the view.
 */
#include "screens/pcb/pcb_context.h"
#include "screens/pcb/pcb_history_dialogs.h"
#include "widgets/kit/kit.h"
#include "widgets/pcb/overlay_photo_viewer.h"

namespace dizur {

namespace {

/// A key holds the photo's path, so a new photo starts unzoomed.
QString photoKey(const PcbBoard& board, PcbSide side, bool split = false)
{
    const auto path = board.photo(side);
    // Empty when the side has no photo. The split prefix keeps a half's zoom apart from that of
    // the same photo shown alone: a path x.jpg on board b1 gives a key starting with "b1:split_"
    // in a half and with "b1:" otherwise.
    return path ? QString(board.id() + (split ? u":split_"_s : u":"_s) + pcbSideKey(side) + u':' + *path) : QString();
}

/// Empty for the split view, whose halves have keys of their own.
QString viewKey(const PcbBoard& board, PcbView view)
{
    if (view == PcbView::Front || view == PcbView::Back)
        return photoKey(board, view == PcbView::Front ? PcbSide::Front : PcbSide::Back);
    // Both paths are dereferenced below, so the check for both photos has to come first. An
    // overlay that lacks a photo falls through to the empty key, like the split view.
    if (view == PcbView::Overlay && board.hasBothPhotos())
        return board.id() + u":overlay:"_s + *board.photo(PcbSide::Front) + u':' + *board.photo(PcbSide::Back);
    return {};
}

QString sideName(PcbSide side)
{
    return side == PcbSide::Front ? u"Ovansida"_s : u"Undersida"_s;
}

/// All but what the name, the key and a click are.
PhotoCanvas::Input canvasInput(PcbContext& pcb, PcbSide side, Callback<PcbMarkers(const PcbMarkerSource&)> project)
{
    // The side must have a photo, because its path is dereferenced. Both callers check their
    // photos first and return an empty state instead of coming here.
    const PcbBoard board = pcb.workspace.openBoard();
    // Shared, so that copies of the markers callback use one cache, and so that the callback can
    // update it although its own captures are const. The marker source is the key: the projection
    // need not run again while the source is unchanged.
    const auto memo = std::make_shared<Memo<PcbMarkerSource, PcbMarkers>>();
    return {
        .path = *board.photo(side),
        .photoSize = board.photoSize(side),
        .markers =
            [&pcb, memo, project] {
                // Read at the time of the call, so new picks, highlights or points show without a
                // new canvas.
                const PcbMarkerSource source = pcb.workspace.markerSource();
                return memo->get(source, [&] { return project(source); });
            },
        .takesTaps = [&pcb] { return pcb.workspace.takesClicks(); },
        .onLink =
            [&pcb](MeasurementLink link) {
                return openPairHistory(pcb.screen, pcb.workspace.openBoard(), link.pointA, link.pointB);
            },
    };
}

View photo(PcbContext& pcb, PcbSide side)
{
    const PcbBoard board = pcb.workspace.openBoard();
    if (!hasPhotoFile(board, side)) {
        const auto add = [&pcb, side] { return pcb.boards.addMissingPhoto(side); };
        return emptyState(Icon::HideImage, side == PcbSide::Front ? u"Ovansida saknas"_s : u"Undersida saknas"_s,
            outlinedButton(u"Lägg till bild"_s, Icon::AddAPhoto, add).disabledWhen(pcb.busy()));
    }
    // The projection is bound to this side, unlike the overlay's, which takes the source alone.
    auto input =
        canvasInput(pcb, side, [side](const PcbMarkerSource& source) { return PcbMarkers::onPhoto(source, side); });
    input.name = sideName(side);
    input.viewKey = photoKey(board, side, pcb.workspace.view() == PcbView::Split);
    input.onTap = [&pcb, side](PcbClick click) { return pcb.points.onPoint(side, click); };
    return new PhotoCanvas(pcb.photos, std::move(input));
}

// Each half is a photo view of its own, so a side without a photo shows its own empty state and
// button while the other half stays usable.
View splitView(PcbContext& pcb)
{
    const auto half = [&pcb](PcbSide side) {
        return column({padded(4, text(sideName(side)).medium().centered()), photo(pcb, side)}).gap(0).grow();
    };
    return row({half(PcbSide::Front), panel().background(Tone::Divider).width(1), half(PcbSide::Back)})
        .gap(0)
        .stretchItems();
}

View overlayTools(PcbContext& pcb)
{
    PcbWorkspace& workspace = pcb.workspace;
    // Worked out from the open board at each call, so the status text and its colour follow a new
    // calibration without a rebuild. The two lambdas below copy this one, since it is a local that
    // is gone when they run.
    const auto calibrated = [&] { return PcbAlignment::fromBoard(workspace.openBoard()).isCalibrated(); };
    const auto status = [calibrated] {
        return calibrated() ? u"Kalibrerad"_s : u"Ej kalibrerad – undersidan ungefärlig"_s;
    };
    const auto statusColor = [calibrated] { return Color(calibrated() ? Tone::Success : Tone::Warning); };
    // A reference to the workspace's own flag, not a copy: the panel stays open or closed across
    // rebuilds, and the lambdas can still use it after this function has returned.
    bool& open = workspace.overlayToolsOpen;
    const auto label = [&open] { return open ? u"Dölj punkt- och kalibreringsverktyg"_s : u"Punkter & kalibrering"_s; };
    const auto glyph = [&open] { return open ? Icon::ExpandLess : Icon::Tune; };
    return column().gap(0).of({
        textButton(label, glyph, [&open] { open = !open; }).dense(),
        wrap().padding({8, 4}).visibleWhen(&open).of({
            text(u"Ny punkt på:"_s),
            segmented(workspace.newPointSide,
                {{PcbSide::Front, u"Ovan"_s}, {PcbSide::Back, u"Under"_s}, {PcbSide::Both, u"Via/båda"_s}}),
            outlinedButton(u"Kalibrera"_s, Icon::Tune, [&] { return pcb.boards.calibrate(); })
                .dense()
                .tooltip(u"Kalibrera genomlysningen"_s),
            outlinedButton(u"Gemensam via"_s, Icon::Link, [&] { return pcb.points.addSharedVia(&pcb.photos); })
                .dense()
                .tooltip(u"Skapa samma viahål på två foton"_s),
            text(status).color(statusColor),
        }),
    });
}

View overlayBlend(PcbContext& pcb)
{
    // Mirroring belongs to the board, so it is read from the board and changed through its
    // actions. The opacity below is workspace state and is bound directly.
    const auto mirrored = bound([&pcb] { return pcb.workspace.openBoard().mirrorBack(); },
        [&pcb](bool on) { return pcb.boards.setMirrorBack(on); });
    return row().gap(4).padding({8, 0}).of({
        icon(Icon::Layers).size(20).tooltip(u"Genomlysning – justera undersidans genomskinlighet"_s),
        slider(u"Undersidans synlighet"_s, pcb.workspace.overlayOpacity, 0, 1.0).width(125),
        checkMark(u"Spegelvänd"_s, mirrored).tooltip(u"Spegelvänd undersidans bild"_s),
        caption(u"Spegelvänd"_s),
    });
}

View overlay(PcbContext& pcb)
{
    const PcbBoard board = pcb.workspace.openBoard();
    if (!hasCalibrationPhotos(board))
        return emptyState(Icon::Layers, u"Genomlysning kräver fotografier av både fram- och baksida."_s);
    auto front = canvasInput(pcb, PcbSide::Front, &PcbMarkers::onOverlay);
    front.name = u"Genomlysning"_s;
    front.viewKey = viewKey(board, PcbView::Overlay);
    front.onTap = [&pcb](PcbClick click) { return pcb.points.onOverlayPoint(click); };
    // The opacity goes in as a pointer and the alignment as a function, so moving the slider or
    // calibrating reaches the viewer that is already there.
    OverlayPhotoViewer::Back back{
        .path = *board.photo(PcbSide::Back),
        .opacity = &pcb.workspace.overlayOpacity,
        .alignment = [&pcb] { return PcbAlignment::fromBoard(pcb.workspace.openBoard()); },
    };
    return stack({
        overlayViewer(pcb.photos, std::move(front), std::move(back)),
        floatingPanel(Qt::AlignLeft | Qt::AlignTop, overlayTools(pcb)),
        floatingPanel(Qt::AlignLeft | Qt::AlignBottom, overlayBlend(pcb)),
    });
}

} // namespace

View pcbViewArea(PcbContext& pcb)
{
    // Just what decides the layout. Adding points to this tuple would rebuild the canvas for every
    // new point, although the markers callback already delivers them.
    const auto shown = [&pcb] {
        const PcbBoard board = pcb.workspace.openBoard();
        return std::tuple(pcb.workspace.view(), board.photo(PcbSide::Front), board.photo(PcbSide::Back));
    };
    return rebuildOn(shown, [&pcb] {
        const PcbView view = pcb.workspace.view();
        return view == PcbView::Overlay ? overlay(pcb)
            : view == PcbView::Split    ? splitView(pcb)
                                        : photo(pcb, pcb.workspace.sideInView());
    });
}

void switchPcbView(PcbContext& pcb, PcbView view)
{
    const PcbBoard board = pcb.workspace.openBoard();
    // Must come before setView, since the old key is worked out from the view that is still set.
    // To or from the split view, one of the keys is empty.
    pcb.photos.carryZoom(viewKey(board, pcb.workspace.view()), viewKey(board, view));
    pcb.workspace.setView(view);
}

} // namespace dizur
