/*
 * Moves content behind a viewport, vertically or sideways. The wheel, the keys, the bar, a
 * handle's requests and reveal() end in scrollTo(), which clamps the offset and runs arrange() if
 * it has changed. There arrangeContent() places the content and reports its length through
 * setExtent(), after which the range and offset are copied to the bar and the handle. The extent
 * must therefore be current before maximumOffset() is relied on.
 */
#include "widgets/kit/scrolling.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace dizur {
namespace {

constexpr int barThickness = 12;
constexpr int lineStep = 40;

class ScrollArea : public Scroller {
public:
    explicit ScrollArea(Qt::Orientation orientation) : Scroller(orientation), m_vertical(orientation == Qt::Vertical)
    {
        add(m_content);
    }

    Box* content() const { return m_content; }

protected:
    int measureWidth() const override { return naturalWidthOf(m_content) + padding.left() + padding.right(); }

    int measureHeight(int width) const override
    {
        // A sideways strip keeps its natural width whatever width is offered, so its height is
        // measured at that width.
        const int inner = m_vertical ? widthWithin(m_content, innerWidth(width)) : naturalWidthOf(m_content);
        return heightOf(m_content, inner) + padding.top() + padding.bottom();
    }

    void arrangeContent() override
    {
        const int vertical = padding.top() + (m_vertical ? bottomPadding() : padding.bottom());
        if (m_vertical) {
            // The measured height contains the plain bottom padding, which is swapped for the
            // larger one. With paddings of 16, content of 900 and a button needing 80, 932 becomes
            // 996, and taking off 16 + 80 leaves the content its 900. The viewport's height is the
            // least extent, so short content still fills it.
            const int extent = std::max(height(), heightForWidth(width()) - padding.bottom() + bottomPadding());
            setExtent(extent);
            placeWithin(m_content, {innerLeft(), padding.top() - offset(), innerWidth(width()), extent - vertical});
        } else {
            setExtent(measureWidth());
            place(
                m_content, {padding.left() - offset(), padding.top(), naturalWidthOf(m_content), height() - vertical});
        }
    }

private:
    Box* m_content = new Box;
    bool m_vertical;
};

} // namespace

Scroller::Scroller(Qt::Orientation orientation) : m_bar(new QScrollBar(orientation, this))
{
    sizing.fillsWidth = true;
    sizing.fillsHeight = orientation == Qt::Vertical;
    // The strip's bottom padding keeps its content clear of the bar, which is laid over the lowest
    // 12 pixels.
    padding = orientation == Qt::Vertical ? Insets(16) : Insets(0, 0, 0, barThickness);
    setFocusPolicy(Qt::ClickFocus);
    m_bar->hide();
    m_bar->setSingleStep(lineStep);
    m_bar->setContextMenuPolicy(Qt::NoContextMenu);
    m_bar->setCursor(Qt::ArrowCursor);
    connect(m_bar, &QScrollBar::valueChanged, this, &Scroller::scrollTo);
}

void Scroller::scrollTo(int offset)
{
    offset = std::clamp(offset, 0, maximumOffset());
    // While this is set, setExtent() follows the end if arranging changes the length: scrolling to
    // 1000 lands on 1080 if the maximum grows by 80 on the way. Content that fits has a maximum of
    // 0 and is not pinned.
    m_pinnedToEnd = offset > 0 && offset == maximumOffset();
    if (std::exchange(m_offset, offset) != offset)
        arrange(rect());
    m_pinnedToEnd = false;
}

void Scroller::steerBy(ScrollHandle& handle)
{
    m_handle = &handle;
    // Takes up the position that the handle kept from an earlier view; the next setExtent() clamps
    // it. The handle is held by pointer and must outlive this widget.
    m_offset = handle.m_offset;
    bind([this] {
        if (m_handle->m_request != ScrollHandle::Request::None)
            relayout(this);
    });
}

void Scroller::takeRequest()
{
    using Request = ScrollHandle::Request;
    // Cleared before the animation starts, because its steps call arrange(), which comes back
    // here.
    const Request request = std::exchange(m_handle->m_request, Request::None);
    if (request == Request::None)
        return;
    const int from = m_offset;
    const auto target = [this, request, index = m_handle->m_index] {
        return request == Request::Start ? 0 : request == Request::End ? maximumOffset() : offsetOfIndex(index);
    };
    // The target is worked out anew at each step, as the end or an item's offset may shift while
    // rows are measured. From 200 to 1000, a progress of 0.25 gives 400.
    animate(this, 450, [=, this](double progress) { scrollTo(qRound(std::lerp(from, target(), progress))); });
}

void Scroller::reveal(QRect area)
{
    constexpr int margin = 12;
    // Turns the horizontal extent into the vertical one, so that the sums below serve both
    // directions.
    if (m_bar->orientation() == Qt::Horizontal)
        area = {0, area.x(), 0, area.width()};
    const int below = area.y() + area.height() + margin - viewportLength();
    const int above = area.y() - margin;
    // With a viewport of 400, an area at 450 that is 40 high gives below = 102 and scrolls by 102;
    // one at -30 gives above = -42 and scrolls back by 42. If the area is taller than the
    // viewport, above is the smaller and its top stays in sight.
    scrollTo(m_offset + std::min(above, std::max(below, 0)));
}

int Scroller::viewportLength() const
{
    return m_bar->orientation() == Qt::Vertical ? height() : width();
}

int Scroller::innerWidth(int width) const
{
    return std::clamp(width - padding.left() - padding.right(), 0, contentWidth);
}

int Scroller::innerLeft() const
{
    // Half of the width left over goes to the left: 1000 wide with paddings of 16 and a
    // contentWidth of 600 starts at 16 + 184 = 200.
    return padding.left() + std::max(0, width() - padding.left() - padding.right() - contentWidth) / 2;
}

void Scroller::setExtent(int length)
{
    m_extent = length;
    // Relies on m_extent being assigned first, since maximumOffset() is derived from it.
    m_offset = m_pinnedToEnd ? maximumOffset() : std::clamp(m_offset, 0, maximumOffset());
}

/// The room that a floating button of the page takes at the foot of this area, so that the end of what scrolls can
/// be brought out from under it.
int Scroller::roomForFloatingButton() const
{
    if (m_bar->orientation() != Qt::Vertical)
        return 0;
    // Searches outwards, and the first visible button that does not contain this area settles the
    // answer.
    for (const QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        for (const QWidget* corner : around->findChildren<QWidget*>(u"floating-button"_s, Qt::FindDirectChildrenOnly)) {
            if (corner->isHidden() || corner->isAncestorOf(this))
                continue;
            // The two may have different parents, so both are compared in window coordinates.
            const QRect mine(mapTo(window(), QPoint()), size());
            const QRect its(corner->mapTo(window(), QPoint()), corner->size());
            // Placed after this area, it may not have its place yet; its height is known already.
            const bool placed = !corner->geometry().isEmpty();
            if (placed && (its.left() > mine.right() || its.right() < mine.left() || its.top() > mine.bottom()))
                return 0;
            const int top = placed ? its.top() : mine.bottom() + 1 - heightOf(corner, corner->sizeHint().width());
            // QRect::bottom() is the last row inside, hence the + 1. An area ending at 800 with a
            // button from 728 needs 72.
            return std::max(0, mine.bottom() + 1 - top);
        }
    }
    return 0;
}

void Scroller::arrange(QRect)
{
    if (Node::isRetired(this))
        return;
    // Must precede arrangeContent(), which reads it through bottomPadding().
    m_floatingRoom = roomForFloatingButton();
    // A list that was read to its end stays at its end when the window narrows and its rows grow taller, so that its
    // last row does not slip under a floating button or out of sight.
    const bool resized = std::exchange(m_arrangedSize, size()) != size();
    // A pin caused by resizing lasts for this pass only; one set by scrollTo() is put back and
    // cleared there.
    const bool pinned = std::exchange(m_pinnedToEnd, m_pinnedToEnd || (resized && m_atEnd));
    arrangeContent();
    m_pinnedToEnd = pinned;
    m_atEnd = m_offset > 0 && m_offset == maximumOffset();

    // Without this, setRange() and setValue() could emit valueChanged and re-enter arrange()
    // through scrollTo().
    const QSignalBlocker blocker(m_bar);
    m_bar->setRange(0, maximumOffset());
    m_bar->setPageStep(viewportLength());
    m_bar->setValue(m_offset);
    m_bar->setGeometry(m_bar->orientation() == Qt::Vertical ? QRect(width() - barThickness, 0, barThickness, height())
                                                            : QRect(0, height() - barThickness, width(), barThickness));
    if (m_bar->isHidden() == (maximumOffset() > 0))
        m_bar->setVisible(maximumOffset() > 0);
    if (children().last() != m_bar)
        m_bar->raise();

    // Comes last, as a request starts from the offset and maximum just settled.
    if (m_handle) {
        m_handle->m_offset = m_offset;
        takeRequest();
    }
}

void Scroller::wheelEvent(QWheelEvent* event)
{
    // Devices without pixel deltas report 120 for a usual wheel notch, which becomes 90 pixels.
    const QPoint distance = event->pixelDelta().isNull() ? event->angleDelta() * 0.75 : event->pixelDelta();
    const int before = m_offset;
    // A strip also follows a plain vertical wheel when there is no sideways movement.
    scrollTo(m_offset - (m_bar->orientation() == Qt::Horizontal && distance.x() ? distance.x() : distance.y()));
    // At either end the event is left unaccepted, so that a scroller around this one can take it.
    event->setAccepted(m_offset != before);
}

void Scroller::keyPressEvent(QKeyEvent* event)
{
    const int before = m_offset;
    switch (event->key()) {
    case Qt::Key_Up: scrollTo(m_offset - lineStep); break;
    case Qt::Key_Down: scrollTo(m_offset + lineStep); break;
    // A page keeps one line step of overlap: a viewport of 600 moves by 560.
    case Qt::Key_PageUp: scrollTo(m_offset - viewportLength() + lineStep); break;
    case Qt::Key_PageDown: scrollTo(m_offset + viewportLength() - lineStep); break;
    case Qt::Key_Home: scrollTo(0); break;
    case Qt::Key_End: scrollTo(maximumOffset()); break;
    default: break;
    }
    event->setAccepted(m_offset != before);
}

void reveal(QWidget* widget)
{
    flushUpdates();
    // Goes from the innermost scroller outwards, since scrolling an inner one changes where the
    // widget lies in the outer ones. Its position is mapped again on each pass for the same
    // reason.
    for (QWidget* around = widget->parentWidget(); around; around = around->parentWidget()) {
        auto* scroller = dynamic_cast<Scroller*>(around);
        // A virtual list measures the rows that come into sight, which moves whatever lies below them.
        for (int pass = 0; scroller && pass < 3; ++pass)
            scroller->reveal({widget->mapTo(scroller, QPoint()), widget->size()});
    }
}

ScrollView ScrollView::of(const View& content) const
{
    as<ScrollArea>()->content()->add(content.widget());
    return *this;
}

ScrollView ui::scrollable(const View& content)
{
    return ScrollView(new ScrollArea(Qt::Vertical)).of(content);
}

ScrollView ui::scrollableRow(const View& content)
{
    return ScrollView(new ScrollArea(Qt::Horizontal)).of(content);
}

} // namespace dizur
