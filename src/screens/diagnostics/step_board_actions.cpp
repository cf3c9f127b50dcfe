/*
 * Activating a step, picking a point or switching session may first ask whether input on the
 * screen can go, and touches the workspace's shared work only after a yes and while the screen is
 * still shown. That work carries the active step and the pending slot from activate() and
 * pickPoint() to the board events that come later: measurementCreated() links to the active step,
 * and pointSelected() fills the slot. Steps are changed as copies and saved along with the session
 * they were read from.
 */
#include "screens/diagnostics/step_board_actions.h"

#include "core/lists.h"
#include "screens/diagnostics/pcb_link_dialog.h"
#include "widgets/kit/window.h"

namespace dizur {

Task<> StepBoardActions::activate(QString planId, MeasuringStep step, QString preferredBoardId)
{
    // The screen is checked after the wait, since it may have gone while the question stood open.
    if (co_await mayShowPointsOf(step, preferredBoardId) && m_screen.isShown())
        show(planId, step, preferredBoardId);
}

Task<bool> StepBoardActions::mayShowPointsOf(const MeasuringStep& step, const QString& preferredBoardId)
{
    // A step without points shows the board asked for before, which may not be the one open either.
    const auto points = step.points(preferredBoardId);
    return mayOpenBoard(points ? points->boardId : m_workspace.work.boardToOpen);
}

Task<bool> StepBoardActions::mayOpenBoard(QString boardId)
{
    // The pointer is null before showOn() and after the boards are destroyed; nothing can be lost
    // then, so the answer is yes without a question.
    if (!m_boards || !m_boards->wouldLeaveOpenBoardFor(boardId))
        co_return true;
    co_return co_await mayReplace(m_screen, &m_screen);
}

void StepBoardActions::selectSession(const QString& sessionId)
{
    m_screen.run(selectSessionWhenAgreed(sessionId));
}

Task<> StepBoardActions::selectSessionWhenAgreed(QString sessionId)
{
    // Without highlights no step's points are on show, so the session can change without asking
    // about a board.
    const bool showsPoints = !m_workspace.work.highlights.isEmpty();
    if (showsPoints && !co_await mayOpenBoard(m_workspace.work.boardToOpen))
        co_return;
    if (m_screen.isShown())
        m_workspace.select(sessionId);
}

void StepBoardActions::show(const QString& planId, const MeasuringStep& step, const QString& preferredBoardId)
{
    BoardWork& work = m_workspace.work;
    work.active = {planId, step.id()};
    // A slot or a visual draft left from earlier work would otherwise claim the next click on the
    // board, which is meant for this step.
    work.pendingSlot.reset();
    work.visualStep.reset();
    m_workspace.revealBoard();
    m_workspace.focusStepPoints(step, preferredBoardId);
}

Task<> StepBoardActions::pickPoint(QString planId, MeasuringStep step, PointSlot slot)
{
    // Asks even when the step's board is the open one, where activate() would go ahead without a
    // question.
    if (!co_await mayReplace(m_screen, &m_screen) || !m_screen.isShown())
        co_return;
    show(planId, step);
    // Has to follow show(), which clears the pending slot.
    m_workspace.work.pendingSlot = slot;
}

Task<> StepBoardActions::linkPcb(DiagnosticSession before, StepAddress address)
{
    // Whatever chooseLinks() throws, from reading the choices to saving, ends up here as a notice.
    if (const auto failure = co_await failureOf(chooseLinks(before, address)))
        m_workspace.notice(failure->message());
}

Task<> StepBoardActions::chooseLinks(DiagnosticSession before, StepAddress address)
{
    const auto choices = co_await m_workspace.store().pcbMeasurementChoices();
    if (choices.isEmpty())
        co_return m_workspace.notice(u"Inga sparade PCB-mätningar ännu. Använd vänsterpanelen för att mäta."_s);
    MeasuringStep step = before.step(address);
    const auto links = co_await m_screen.open<PcbLinkDialog>(choices, step.links());
    if (!links)
        co_return;

    // An empty answer is saved as well and clears the links, but leaves the step's done state as
    // it was; a cancelled dialog has already returned above.
    step.setLinks(*links);
    if (!links->isEmpty())
        step.markDone();
    co_await m_workspace.save(before.withStep(address.planId, step), before);
    // The last link decides the board: with links on board 1 and then board 2, the points on board
    // 2 are preferred.
    if (!links->isEmpty() && co_await mayShowPointsOf(step, links->last().boardId()) && m_screen.isShown())
        m_workspace.focusStepPoints(step, links->last().boardId());
}

Task<> StepBoardActions::unlinkPcb(DiagnosticSession before, StepAddress address, QString linkKey)
{
    auto step = before.findStep(address);
    if (!step)
        co_return;
    step->setLinks(filtered(step->links(), [&](const PcbLink& link) { return link.key() != linkKey; }));
    co_await m_workspace.save(before.withStep(address.planId, *step), before);
}

Task<> StepBoardActions::measurementCreated(PcbMeasurementCreated made)
{
    const auto session = m_workspace.selected();
    // With no step to link to, the new measurement stays unlinked, and the workspace is loaded
    // again instead.
    if (!session || !m_workspace.work.hasActiveStep()) {
        m_workspace.notice(
            u"PCB-mätningen är sparad. Välj \"Mät visuellt\" på ett mätsteg om den också ska länkas till din plan."_s);
        co_await m_workspace.load();
        co_return;
    }
    const PcbLink link = PcbLink::to(made.boardId, made.pointAId, made.pointBId, made.measurementId);
    // The measurement exists before this starts, so a failure here concerns the link alone, and
    // the notice says so.
    if (const auto failure = co_await failureOf(linkToActiveStep(*session, link))) {
        m_workspace.notice(
            u"PCB-mätningen sparades, men kunde inte kopplas automatiskt. Länka den från listan med tidigare mätningar. Detaljer: "_s
            + failure->message());
    }
}

Task<> StepBoardActions::linkToActiveStep(DiagnosticSession before, PcbLink link)
{
    const StepAddress address = m_workspace.work.active;
    MeasuringStep step = before.step(address);
    step.setLinks(step.links() << link);
    step.markDone();
    // A save can fail in two ways: a false result is reported here and leaves the shown points
    // alone, while a thrown error goes on to measurementCreated().
    if (!co_await m_workspace.save(before.withStep(address.planId, step), before))
        co_return m_workspace.notice(u"PCB-mätningen sparades, men mätplanen behöver länkas manuellt."_s);
    m_workspace.focusStepPoints(step, link.boardId());
    m_workspace.notice(u"Mätningen är sparad i Kretskort & schema och kopplad till mätsteget."_s);
}

Task<> StepBoardActions::pointSelected(PcbPointSelected point)
{
    const BoardWork work = m_workspace.work;
    const auto session = m_workspace.selected();
    auto step = session ? session->findStep(work.active) : std::nullopt;
    // Clicks count only while a slot waits on a step that the selected session still has; others
    // are dropped without a notice.
    if (!step || !work.pendingSlot || point.boardId.isEmpty() || point.pointId.isEmpty())
        co_return;

    const PointSlot slot = *work.pendingSlot;
    PcbTarget target = step->target().value_or(PcbTarget());
    // A step's points share one board, so a click on another board starts a new target. With A and
    // B planned on board 1, picking A on board 2 drops both old points and keeps the new A.
    if (target.boardId() != point.boardId)
        target = PcbTarget::on(point.boardId);
    // Compared after the switch of boards, so that a point from the dropped target cannot stand in
    // the way.
    if (target.pointId(slot == PointSlot::A ? PointSlot::B : PointSlot::A) == point.pointId)
        co_return m_workspace.notice(u"Punkt A och B kan inte vara samma fysiska punkt."_s);

    step->setTarget(target.withPoint(slot, point.pointId));
    // The slot stays pending when the save returns false, so another click can try again.
    if (!co_await m_workspace.save(session->withStep(work.active.planId, *step), session))
        co_return;
    m_workspace.work.pendingSlot.reset();
    m_workspace.focusStepPoints(*step);
    m_workspace.notice(u"Planerad punkt "_s + slotLetter(slot) + u" sparad på samma kretskort."_s);
}

} // namespace dizur
