/*
 * Turns clicks on the photos into measuring points and passes them on as the current tool
 * requires. A click becomes a saved point close to it or a new place; quick mode takes the place
 * directly. When a point is to be selected, it goes to the host, after being named and stored if
 * it is new. When measuring, two picks open the reading dialog. After a dialog the board is
 * fetched again before it is changed, and the host hears of new data once persist() has succeeded.
 */
#include "screens/pcb/pcb_point_actions.h"

#include "core/lists.h"
#include "models/pcb/pcb_alignment.h"
#include "screens/pcb/pcb_landmark_editor.h"
#include "screens/pcb/pcb_measurement_dialog.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

/// Nothing when the place would lie outside the back photo.
std::optional<PcbPoint> placeThrough(const PcbAlignment& alignment, PcbSide side, QPointF front)
{
    // The click is already in front photo coordinates, so a front point needs neither mapping nor
    // the check against the back photo.
    if (side == PcbSide::Front)
        return PcbPoint::place(side, front);
    const QPointF back = alignment.frontToBack(front);
    if (!isOnPhoto(back))
        return std::nullopt;
    return side == PcbSide::Back ? PcbPoint::place(side, back) : PcbPoint::throughHole(front, back);
}

Option<PcbPoint> savedPointOption(const PcbPoint& point, qsizetype index)
{
    // The index counts from 0, so an unnamed first point is listed as "Punkt 1".
    const QString name = point.name(u"Punkt "_s + intText(index + 1));
    if (point.side() == PcbSide::Both)
        return {point, name, Icon::Circle, u"Gemensam via"_s};
    return {point, name, Icon::Place, point.side() == PcbSide::Back ? u"Undersida"_s : u"Ovansida"_s};
}

} // namespace

std::optional<PcbPoint> PcbPointActions::savedPointAt(const PcbClick& click, const PcbProjection& projection) const
{
    if (m_workspace.alwaysNewPoint)
        return std::nullopt;
    // Hidden points are left out, or a click could catch a point that the user does not see.
    const auto visible = [this](const PcbPoint& point) { return m_workspace.display.pointVisible(point); };
    return nearestPcbPoint(filtered(m_workspace.openBoard().points(), visible), click, projection);
}

Task<> PcbPointActions::onPoint(PcbSide photo, PcbClick click)
{
    // The new place is just the fallback outside quick mode: a saved point within reach of the
    // click wins over it.
    const PcbPoint place = PcbPoint::place(photo, click.position);
    if (m_workspace.quick)
        m_quick.onQuickPoint(place, click.tolerance);
    else
        co_await use(savedPointAt(click, photoProjection(photo)).value_or(place));
}

Task<> PcbPointActions::onOverlayPoint(PcbClick click)
{
    const auto alignment = PcbAlignment::fromBoard(m_workspace.openBoard());
    const PcbSide side = m_workspace.newPointSide;
    // A through hole stores a position on both photos, so it depends on the calibration. A point
    // on the back alone is let through and marked as approximate further down.
    const bool needsCalibration = side == PcbSide::Both && !alignment.isCalibrated();
    const auto place = placeThrough(alignment, side, click.position);

    if (m_workspace.quick) {
        if (!place)
            throw Error(u"Punkten hamnar utanför undersidans bild."_s);
        if (needsCalibration)
            throw Error(u"Kalibrera först för att registrera genomgående punkter."_s);
        co_return m_quick.onQuickPoint(*place, click.tolerance);
    }

    // Saved points come before the checks below, so they can still be chosen without calibration
    // or where a new point would miss the back photo.
    if (const auto saved = savedPointAt(click, alignment.projection()))
        co_return co_await use(*saved);
    if (needsCalibration) {
        throw Error(
            u"För en NY gemensam via utan kalibrering: tryck \"Skapa gemensam via\" och markera samma hål på båda fotografierna."_s);
    }
    if (!place)
        throw Error(u"Punkten hamnar utanför undersidans bild. Kontrollera kalibreringen."_s);
    const bool approximate = side == PcbSide::Back && !alignment.isCalibrated();
    // The message does not stop the measurement; the point is used all the same.
    if (approximate && m_workspace.tool() == PcbTool::Measure) {
        m_screen.showMessage(
            u"Undersidans punkt är ungefärligt placerad utan kalibrering. Markera helst direkt på undersidans foto eller kalibrera först."_s);
    }
    co_await use(approximate ? place->withApproximatePosition() : *place);
}

Task<> PcbPointActions::use(const PcbPoint& point)
{
    // Tools other than point selection end up in addPending(), which ignores the point unless the
    // tool is Measure.
    if (m_workspace.tool() != PcbTool::SelectPoint)
        return addPending(point);
    // An empty id means the point is not on the board yet, so it must be named and stored before
    // the host gets it.
    return point.id().isEmpty() ? createStandalonePoint(point) : deliverPoint(m_workspace.openBoard(), point);
}

Task<> PcbPointActions::addPending(PcbPoint point)
{
    QList<PcbPoint>& picks = m_workspace.picks;
    if (m_workspace.tool() != PcbTool::Measure)
        co_return;
    // A third point starts a new pair and becomes A.
    if (picks.size() >= 2)
        picks.clear();
    // New points have no id and are exempt, otherwise two of them would count as the same point.
    if (!picks.isEmpty() && !point.id().isEmpty() && point.id() == picks.first().id())
        throw Error(u"Välj två olika mätpunkter."_s);
    // The first pick is named A and the second B, saved points included; this replaces the name in
    // the pick, not on the board.
    picks.append(point.withName(picks.isEmpty() ? u"A"_s : u"B"_s));
    if (picks.size() == 2)
        co_await enterMeasurement(picks.first(), picks.last());
}

// The points are taken by value because the list they come from is cleared while this is still
// running.
Task<> PcbPointActions::enterMeasurement(PcbPoint a, PcbPoint b)
{
    PcbBoard board = m_workspace.openBoard();
    // Looks the saved name up by id, since the pick itself is now called A or B. A new point has
    // no match and reads "Ny punkt A", for example.
    const auto labelOf = [&](const PcbPoint& pick) {
        const auto saved = board.point(pick.id());
        return saved ? saved->name() : QString(u"Ny punkt "_s + pick.name());
    };
    const auto input = co_await m_screen.open<PcbMeasurementDialog>(labelOf(a), labelOf(b));
    // Cleared before the answer is looked at, so cancelling also leaves no picks behind.
    m_workspace.picks.clear();
    if (!input)
        co_return;

    // The copy from before the dialog may be out of date, and storing it could undo changes made
    // in the meantime.
    board = m_workspace.board(board.id());
    const PcbMeasurement measurement = board.measureBetween(a, b, *input, nowLocal());
    if (!co_await m_workspace.persist(board))
        co_return;
    // The measurement is stored by now, so an error from the host becomes a message instead of
    // making the whole action fail.
    try {
        co_await m_host.onMeasurementCreated(
            {board.id(), measurement.id(), measurement.pointA(), measurement.pointB()});
    } catch (const Error& error) {
        m_screen.showMessage(u"Mätningen sparades på kretskortet men kunde inte länkas: "_s + error.message());
    }
}

Task<> PcbPointActions::chooseSavedPoint()
{
    QList<Option<PcbPoint>> options;
    // The size before each append is the index of the option being added, which numbers the
    // unnamed points.
    for (const PcbPoint& point : m_workspace.openBoard().points())
        options.append(savedPointOption(point, options.size()));
    if (options.isEmpty())
        throw Error(u"Inga sparade punkter ännu. Markera en ny punkt eller skapa en gemensam via."_s);
    if (const auto point = co_await choose(m_screen, u"Välj befintlig mätpunkt"_s, options))
        co_await addPending(*point);
}

Task<> PcbPointActions::createStandalonePoint(PcbPoint place)
{
    PcbBoard board = m_workspace.openBoard();
    // The text field edits this local, which stays alive in the coroutine while the question is
    // open.
    QString name = board.nextPointName(1);
    const View field =
        textField(u"Namn på punkt"_s, name).hint(u"t.ex. U3 OUT eller GND"_s).selectsOnFocus().autofocus();
    const bool accepted = co_await ask(m_screen,
        {
            .title = u"Ny mätpunkt"_s,
            .content = field,
            .accept = u"Spara punkt"_s,
            .acceptsOnEnter = true,
        });
    // Several points may share a name, as a board's ground points do; a blank name stores nothing.
    if (!accepted || isBlank(name) || !m_workspace.isOpen(board.id()))
        co_return;

    const PcbPoint point = place.withId(newUuid()).withName(trim(name));
    // Fetched again to include changes made during the question; the isOpen() test above ensures
    // that it is still the same board.
    board = m_workspace.openBoard();
    board.addPoint(point);
    // The host gets the point if it was stored and the screen is still showing.
    if (co_await m_workspace.persist(board) && m_screen.isShown())
        co_await deliverPoint(board, point);
}

Task<> PcbPointActions::deliverPoint(PcbBoard board, PcbPoint point)
{
    if (!m_host.onPointSelected)
        co_return m_screen.showMessage(u"Mätpunkt "_s + point.name({}) + u" är sparad på kretskortet."_s);
    try {
        co_await m_host.onPointSelected({board.id(), board.name(), point.id(), point.name()});
    } catch (const Error& error) {
        m_screen.showMessage(u"Punkten sparades på kretskortet men kunde inte kopplas: "_s + error.message());
    }
}

Task<> PcbPointActions::addSharedVia(PhotoMemory* photos)
{
    PcbBoard board = m_workspace.openBoard();
    // The editor dereferences both photo paths, so this has to be settled before it opens.
    if (!board.hasBothPhotos())
        throw Error(u"För en gemensam via behövs fotografier av båda sidor."_s);
    const auto hole = co_await m_screen.open<PcbLandmarkEditor>(*photos, board);
    if (!hole)
        co_return;
    board = m_workspace.board(board.id());
    // Both positions can be dereferenced because the editor finishes only with both sides marked.
    // The board chooses the name and returns it for the message.
    const QString name = board.addSharedVia(*hole->front(), *hole->back());
    if (co_await m_workspace.persist(board))
        m_screen.showMessage(u"Gemensam via "_s + name + u" sparad. Välj den i mätläget på valfri sida."_s);
}

} // namespace dizur
