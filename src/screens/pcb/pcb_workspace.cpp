/*
 * Keeps the working state of one project's boards and lets the host's guidance steer it. The open
 * board is stored as an id and looked up in the list at each use, so a reload or a save is seen at
 * once. Guidance may arrive before the boards have been read, which is why both load and follow
 * end up in focusRequestedBoard. Changes go through persist, which updates memory, saves, and
 * schedules a sync only after a save that worked.
 */
#include "screens/pcb/pcb_workspace.h"

#include "platform/preferences.h"

namespace dizur {

namespace {

const QString toolbarModeKey = u"pcb_view_toolbar_mode_v1"_s;
/// In the order of PcbToolbarMode.
const QStringList toolbarModeNames{u"full"_s, u"compact"_s, u"focus"_s};

PcbToolbarMode storedToolbarMode()
{
    try {
        // The position in the list is the enum value: "focus" is at 2, which is
        // PcbToolbarMode::Focus. An absent or unknown name gives -1 and so the compact mode.
        const qsizetype index =
            toolbarModeNames.indexOf(Preferences::get().getString(toolbarModeKey).value_or(QString()));
        return index < 0 ? PcbToolbarMode::Compact : PcbToolbarMode(index);
    } catch (const Error&) {
        return PcbToolbarMode::Compact;
    }
}

// Nothing is returned when the default view will do. Highlights on both sides of a board with both
// photos give the overlay, highlights on the back alone give the back, and highlights on the front
// alone, or on a back without a photo, leave the choice to selectBoard.
std::optional<PcbView> preferredViewForHighlights(const PcbBoard& board, const QSet<QString>& highlights)
{
    const auto anyOn = [&](PcbSide side) {
        return std::ranges::any_of(board.points(),
            [&](const PcbPoint& point) { return point.side() == side && highlights.contains(point.id()); });
    };
    if (!anyOn(PcbSide::Back) || !board.photo(PcbSide::Back))
        return std::nullopt;
    return anyOn(PcbSide::Front) && board.hasBothPhotos() ? PcbView::Overlay : PcbView::Back;
}

} // namespace

PcbView viewOf(PcbSide photo)
{
    return photo == PcbSide::Back ? PcbView::Back : PcbView::Front;
}

// m_sync receives this object before the members declared after it exist, so its constructor must
// not call back into the workspace.
PcbWorkspace::PcbWorkspace(TaskOwner& owner, Id projectId)
    : m_owner(owner), m_list(projectId), m_sync(owner, *this, projectId), m_toolbarMode(storedToolbarMode())
{
}

Task<> PcbWorkspace::load()
{
    const auto failure = co_await failureOf(m_list.load());
    // Cleared after a failure too, or the screen would stay in its loading state.
    m_loading = false;
    if (failure)
        co_return m_owner.showMessage(u"Kunde inte läsa kretskortskartan: "_s + failure->message());
    focusRequestedBoard();
    // The first load that succeeds starts the sync timer and later ones do not. A failed load
    // returns above and leaves the flag unset, so the next success still counts as the first.
    if (!std::exchange(m_hasLoaded, true))
        m_sync.scheduleAutoSync(3s);
}

Task<> PcbWorkspace::loadQuietly()
{
    // The failure is dropped, and neither the loading flag nor the open board is touched.
    co_await failureOf(m_list.load());
}

PcbBoard PcbWorkspace::board(const QString& id) const
{
    if (const auto found = m_list.find(id))
        return *found;
    throw Error::state(u"Kretskortet finns inte längre."_s);
}

Task<bool> PcbWorkspace::persist(PcbBoard board)
{
    // Comes before the save, so a failed save leaves the change in memory, where restore can undo
    // it.
    m_list.put(board);
    if (const auto failure = co_await failureOf(m_list.save())) {
        m_owner.showMessage(u"Kunde inte spara lokalt: "_s + failure->message());
        co_return false;
    }
    m_sync.scheduleAutoSync();
    co_return true;
}

PcbBoard PcbWorkspace::openBoard() const
{
    return m_openId ? m_list.find(*m_openId).value_or(PcbBoard()) : PcbBoard();
}

void PcbWorkspace::selectBoard(const PcbBoard& board, std::optional<PcbView> preferredView)
{
    m_openId = board.id();
    // Without a preference the front is shown if it has a photo, otherwise the back, even when
    // that has none either.
    m_view = preferredView.value_or(board.photo(PcbSide::Front) ? PcbView::Front : PcbView::Back);
    picks.clear();
    quick.reset();
}

void PcbWorkspace::showOverview()
{
    m_openId.reset();
    // The host may still be waiting for a point, so its mode outlives the board that was open.
    // setTool also drops the picks.
    setTool(m_guidance.selectPointMode ? PcbTool::SelectPoint : PcbTool::None);
    quick.reset();
    m_sync.scheduleAutoSync(1s);
}

void PcbWorkspace::changeToolbarMode(PcbToolbarMode mode)
{
    m_toolbarMode = mode;
    try {
        Preferences::get().set(toolbarModeKey, toolbarModeNames.at(int(mode)));
    } catch (const Error& error) {
        qDebug().noquote() << "The toolbar mode was not stored:" << error.message();
    }
}

void PcbWorkspace::setTool(PcbTool tool)
{
    m_tool = tool;
    picks.clear();
}

std::optional<QuickScan> PcbWorkspace::quickScan() const
{
    return quick ? openBoard().quickScan(quick->scanId) : std::nullopt;
}

PcbMarkerSource PcbWorkspace::markerSource() const
{
    PcbMarkerSource source{openBoard(), display, m_guidance.highlightPointIds, takesClicks(), picks};
    if (quick)
        source.quickScanId = quick->scanId;
    if (quick && quick->current)
        source.pending.append(quick->current->withName(u"+"_s));
    return source;
}

void PcbWorkspace::follow(const PcbGuidance& guidance)
{
    // The new guidance must be in place before focusRequestedBoard, which reads the member. The
    // tool below changes only when the mode turns on or off, so repeated guidance leaves the
    // user's tool alone.
    const PcbGuidance before = std::exchange(m_guidance, guidance);
    if (guidance.initialBoardId != before.initialBoardId || guidance.highlightPointIds != before.highlightPointIds)
        focusRequestedBoard();
    if (guidance.selectPointMode && !before.selectPointMode) {
        setTool(PcbTool::SelectPoint);
        // A quick search would take the click that the host is waiting for.
        quick.reset();
    } else if (before.selectPointMode && !guidance.selectPointMode) {
        setTool(PcbTool::None);
    }
}

void PcbWorkspace::focusRequestedBoard()
{
    const QString& id = m_guidance.initialBoardId;
    // A board that is already open is not selected again, which would reset its view, picks and
    // quick search.
    if (const auto requested = m_list.find(id); requested && !id.isEmpty() && m_openId != id)
        selectBoard(*requested, preferredViewForHighlights(*requested, m_guidance.highlightPointIds));
}

bool PcbWorkspace::wouldLeaveOpenBoardFor(const QString& boardId) const
{
    // Mirrors the condition in focusRequestedBoard, with the addition that some board must be
    // open. Keep the two in step, or the host is told the wrong thing.
    return hasOpenBoard() && !boardId.isEmpty() && *m_openId != boardId && m_list.find(boardId);
}

} // namespace dizur
