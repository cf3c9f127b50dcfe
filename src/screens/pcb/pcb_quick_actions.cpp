/*
 * Runs a quick search on the open board, where one locked reference point is measured against many
 * clicked places in turn. The chosen search and the clicked place live in the workspace's quick
 * mode, while the typed text waits in `input`. Steps that alter the board work on a copy and hand
 * it to persist(), and they move the selection only once that has succeeded. A dialog or a save
 * gives the user time to move on, so the steps look again afterwards whether the same board,
 * search or place is still the current one.
 */
#include "screens/pcb/pcb_quick_actions.h"

#include "core/lists.h"
#include "models/pcb/quick_search.h"
#include "screens/pcb/pcb_history_dialogs.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

// The id is the option's value and the name only its label, so a field bound to these options
// holds a point id.
QList<Option<QString>> pointOptions(const PcbBoard& board, const QString& unnamed)
{
    return mapped(
        board.points(), [&](const PcbPoint& point) { return Option<QString>{point.id(), point.name(unnamed)}; });
}

// The form writes straight into the local variables, which stay alive in the coroutine while the
// dialog is open. The board is taken by value for the same reason: a reference could outlive what
// the caller had. Nothing is stored here.
Task<std::optional<QuickScan>> askForQuickScan(Surface* screen, PcbBoard board)
{
    QString name = QuickScan::defaultName();
    // Needs a board with at least one point, which startQuickScan() makes sure of before it asks.
    QString referenceId = board.points().first().id();
    QString method = pcb::continuity;
    const View form = column().gap(12).of({
        textField(u"Namn på sökningen"_s, name).autofocus(),
        dropdown(u"Låst svart referenspunkt"_s, referenceId, pointOptions(board, u"Mätpunkt"_s)),
        dropdown(u"Mätmetod"_s, method, textOptions(QuickScan::methods())),
        text(u"Kontrollera att kortet är spänningslöst och att kondensatorer är säkert urladdade innan mätning."_s)
            .color(Tone::Warning),
    });
    if (!co_await ask(*screen, {.title = u"Ny snabbsökning"_s, .content = form, .accept = u"Starta"_s, .width = 520}))
        co_return std::nullopt;
    co_return QuickScan::create(name, referenceId, method, nowLocal());
}

// An empty `pointId` in the answer means a new permanent point called `name`; otherwise the place
// is to be linked to the saved point with that id. Cancelling gives nothing.
Task<std::optional<QuickPromotion>> askForPromotion(Surface* screen, PcbBoard board, QuickScan scan)
{
    QuickPromotion promotion{.name = board.nextPointName()};
    auto options = pointOptions(board, u"Befintlig punkt"_s);
    // The empty id stands for a new point, and the name field below is shown for just that choice.
    options.prepend({QString(), u"Ny permanent punkt"_s});
    const View form = column().gap(12).of({
        dropdown(u"Koppla till"_s, promotion.pointId, options),
        textField(u"Punktnamn"_s, promotion.name).visibleWhen([&] { return promotion.pointId.isEmpty(); }),
    });
    const bool accepted = co_await ask(*screen,
        {
            .title = u"Gör sökpunkt permanent"_s,
            .message =
                u"Gör punkten synlig i vanliga Kretskort & schema, eller länka den till en redan sparad punkt. Samma mäthistorik återanvänds."_s,
            .content = form,
            .accept = u"Spara punkt"_s,
            // A refused name stays in the field to be mended; the board is checked again when the point is saved.
            .onAccept =
                [&] {
                    // The point chosen shows or hides the name, so either refusal is about both.
                    checkInput({&promotion.pointId, &promotion.name}, [&] { checkPromotion(board, scan, promotion); });
                },
            .width = 530,
        });
    co_return accepted ? std::optional(promotion) : std::nullopt;
}

} // namespace

// The last search in the board's list is taken as the one to resume. This is no coroutine itself:
// it passes on the task of startQuickScan(), or one that is already done.
Task<> PcbQuickActions::enter()
{
    const QList<QuickScan> scans = m_workspace.openBoard().quickScans();
    if (scans.isEmpty())
        return startQuickScan();
    select(scans.last().id());
    return ready();
}

// The dialog is opened only when a reading is held, because || stops at the first true operand.
Task<bool> PcbQuickActions::mayDropTypedReading()
{
    co_return !holdsTypedReading() || co_await confirmDiscard(m_screen);
}

// A fresh QuickMode also forgets the place clicked in the former search. Text left in `input` then
// no longer counts as a typed reading, since holdsTypedReading() asks for a place too.
void PcbQuickActions::select(const QString& scanId)
{
    m_workspace.quick = QuickMode{scanId};
    m_workspace.setTool(PcbTool::None);
}

Task<> PcbQuickActions::change(std::optional<QString> scanId)
{
    const QString board = m_workspace.openBoard().id();
    // The comparison comes first, so choosing the search already shown, or none when none is
    // shown, asks nothing and keeps the typed text. The board's id was noted before the question,
    // because another board may be open once it is answered.
    if (scanId == (m_workspace.quick ? std::optional(m_workspace.quick->scanId) : std::nullopt)
        || !co_await mayDropTypedReading() || !m_workspace.isOpen(board))
        co_return;
    if (scanId)
        select(*scanId);
    else
        m_workspace.quick.reset();
}

// The refusals come before the first dialog, so the user fills in no form in vain.
Task<> PcbQuickActions::startQuickScan()
{
    PcbBoard board = m_workspace.openBoard();
    if (m_workspace.guidance().selectPointMode || m_workspace.guidance().visualStepActive)
        throw Error(u"Avsluta det visuella mätsteget innan snabbsökning startas."_s);
    if (board.points().isEmpty())
        throw Error(u"Skapa först en referenspunkt, t.ex. TP01/GND, via Punktläge."_s);
    if (!co_await mayDropTypedReading() || !m_workspace.isOpen(board.id()))
        co_return;

    const auto scan = co_await askForQuickScan(&m_screen, board);
    if (!scan || !m_workspace.isOpen(board.id()))
        co_return;
    // Read again after the dialogs: storing the copy from before them would undo whatever was
    // saved to the board meanwhile.
    board = m_workspace.openBoard();
    board.putQuickScan(*scan);
    // Selected only once stored, or the quick mode would name a search that the board does not
    // hold.
    if (co_await m_workspace.persist(board) && m_workspace.isOpen(board.id()))
        select(scan->id());
}

void PcbQuickActions::onQuickPoint(const PcbPoint& place, QSizeF tolerance)
{
    const auto scan = m_workspace.quickScan();
    if (!scan)
        return;
    // The text is cleared together with the change of place, or a value typed for the former place
    // could be saved for this one. The higher count makes the toolbar build its field anew, even
    // when the same place is clicked twice.
    m_workspace.quick->current = quickTargetAt(*scan, place, tolerance);
    input.clear();
    ++m_clickCount;
}

// The value is a copy, so it stays as it was at the press even if a new click clears `input`
// during the save.
Task<> PcbQuickActions::saveQuickResult(std::optional<QString> value)
{
    const auto scan = m_workspace.quickScan();
    const auto target = current();
    if (!scan || !target || m_writing.contains(target->id()))
        co_return;
    // If Enter is pressed twice for one place, the second press finds the id here and ends. A
    // press for another place has another id and goes through. The guard takes the id out on each
    // way out, exceptions included; otherwise the place could not be saved again.
    m_writing.insert(target->id());
    const auto written = qScopeGuard([this, id = target->id()] { m_writing.remove(id); });
    PcbBoard board = m_workspace.openBoard();
    recordQuickResult(board, *scan, *target, value, nowLocal());
    // The user may have clicked the next place before the save has ended.
    if (co_await m_workspace.persist(board) && isCurrent(*target)) {
        m_workspace.quick->current.reset();
        input.clear();
    }
}

Task<> PcbQuickActions::undoQuickReading()
{
    const auto scan = m_workspace.quickScan();
    if (!scan)
        co_return;
    PcbBoard board = m_workspace.openBoard();
    const auto reading = board.takeLastQuickReading(scan->id());
    if (!reading)
        throw Error(u"Det finns inga snabbmätningar att ångra."_s);
    if (!co_await m_workspace.persist(board))
        co_return;
    // Goes back to the place whose reading was taken away, so that it can be measured again,
    // unless the user has changed or left the search during the save.
    if (isSelected(*scan))
        m_workspace.quick->current = scan->target(reading->quickTargetId());
    m_screen.showMessage(u"Senaste snabbmätningen ångrades ("_s + reading->value() + u")."_s);
}

Task<> PcbQuickActions::openQuickHistory()
{
    const auto scan = m_workspace.quickScan();
    const auto target = current();
    if (!scan || !target)
        return ready();
    return showQuickHistory(m_screen, *target, quickHistory(m_workspace.openBoard(), *scan, target->id()));
}

// Asks first, then promotes on a copy of the board as it is after the dialog, and stores that
// copy.
Task<> PcbQuickActions::promoteQuickPoint()
{
    const auto scan = m_workspace.quickScan();
    const auto target = current();
    if (!scan || !target)
        co_return;
    if (!target->promotedPointId().isEmpty())
        throw Error(u"Sökpunkten är redan kopplad till en permanent mätpunkt."_s);
    const auto promotion = co_await askForPromotion(&m_screen, m_workspace.openBoard(), *scan);
    if (!promotion || !isSelected(*scan))
        co_return;

    // Kept as it was before the promotion, to be put back if the save fails.
    const PcbBoard before = m_workspace.openBoard();
    PcbBoard board = before;
    // The search is read again, as it may have got new readings while the dialog was open; the
    // earlier copy serves only if none can be read.
    const PcbPoint promoted = promoteQuickTarget(board, m_workspace.quickScan().value_or(*scan), *target, *promotion);
    if (!co_await m_workspace.persist(board)) {
        // Put back only while the workspace still holds exactly the board that failed to save. If
        // it differs, something else has changed it, and restoring would wipe that out.
        if (m_workspace.board(board.id()) == board)
            m_workspace.restore(before);
        co_return;
    }
    // The toolbar reads promotedPointId() from the current place, so the returned point has to
    // replace the old one there.
    if (isCurrent(promoted))
        m_workspace.quick->current = promoted;
    m_screen.showMessage(
        u"Sökpunkten är nu kopplad till en permanent PCB-punkt. Tidigare mätningar återanvänds utan kopior."_s);
}

} // namespace dizur
