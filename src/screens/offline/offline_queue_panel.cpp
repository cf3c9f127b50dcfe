/*
 * Draws the queue summary as a card that unfolds to open changes, acknowledged history and a sync
 * button. Texts and lists read the summary through a pointer each time they are evaluated, so
 * changed counts show without building the panel again. The caller owns the open state, the busy
 * state and the sync action.
 */
#include "screens/offline/offline_queue_panel.h"

#include "widgets/kit/kit.h"

namespace dizur {
namespace {

RowView bookedLine(const QueueSummary::Line& line)
{
    return listRow(line.title).dense().subtitle(line.status).padding({0, 4});
}

View openLine(const QueueSummary::Line& line)
{
    // Open changes add a time to the shared line layout; acknowledged ones are shown without it.
    return bookedLine(line).trailing(caption(line.time));
}

View history(const QueueSummary* queue)
{
    const auto label = [queue] { return u"Tidigare kvitterade ändringar (%1)"_s.arg(queue->acknowledged); };
    const auto lines = [queue] { return forEach(&queue->history, bookedLine).gap(0); };
    return expander(listRow(label).dense().padding({0, 4}), lines).contentPadding({12, 0, 0, 4}).visibleWhen([queue] {
        return queue->acknowledged > 0;
    });
}

} // namespace

View offlineQueuePanel(const QueueSummary& summary, Bound<bool> open, Condition syncing, Action sync)
{
    // The lambdas copy this pointer instead of capturing the reference parameter. They run after
    // the function has returned, and copying the summary itself would freeze its counts.
    const QueueSummary* queue = &summary;
    const auto counts = [queue] {
        return u"Offlinelager · väntar: %1 · granska: %2 · historik: %3"_s.arg(
            intText(queue->pending), intText(queue->review), intText(queue->acknowledged));
    };
    // Tests the listed lines and not the counters, so the text stands in for lists that are really
    // empty.
    const Condition isEmpty = [queue] { return queue->open.isEmpty() && queue->history.isEmpty(); };
    const auto content = [=] {
        return column().gap(4).of({
            text(u"Inga lagerändringar i kön."_s).muted().visibleWhen(isEmpty),
            forEach(&queue->open, openLine).gap(0),
            history(queue),
            outlinedButton(u"Försök synkronisera lagerändringar"_s, Icon::Sync, sync).dense().busyWhile(syncing),
        });
    };
    const RowView header =
        listRow(counts)
            .leading(Icon::PendingActions)
            .subtitle(u"Uttag och påfyllning visas preliminärt och bokförs endast efter serverkvittens."_s);
    return expander(header, content).open(open).asCard();
}

} // namespace dizur
