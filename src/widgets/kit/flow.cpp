/*
 * Places the shown children of a box in a column, a row, wrapped lines or a grid of equal cells.
 * cellsFor() picks the arrangement and computes each rectangle relative to the box;
 * measureHeight() calls it without a height and arrange() with one, so measuring and placing share
 * the same arithmetic. Rows and wrapped lines settle widths first and then pass through
 * alignLine(), since a child's height depends on its width. The FlowView functions at the end
 * create the box and set the fields that these calculations read.
 */
#include "widgets/kit/layout.h"

#include <numeric>

namespace dizur {
namespace {

// With 30 to spare the middle gives 15, the end 30 and neither flag 0. Negative room counts as 0,
// so an oversized child starts at the edge instead of before it.
int offsetIn(int room, Qt::Alignment alignment, Qt::Alignment middle, Qt::Alignment end)
{
    room = std::max(room, 0);
    return alignment & middle ? room / 2 : alignment & end ? room : 0;
}

/// Takes `excess` from the widest of the chosen widths first, but none below `floor`. Returns what it could not take.
int shrinkWidest(std::vector<int>& widths, const std::vector<size_t>& chosen, int excess, int floor)
{
    // This never rises as the cap rises, which is what lets the search below halve its steps.
    const auto savedAt = [&](int cap) {
        return std::accumulate(
            chosen.begin(), chosen.end(), 0, [&](int sum, size_t i) { return sum + std::max(0, widths[i] - cap); });
    };
    if (excess <= 0)
        return 0;
    // Finds the largest cap that still saves enough. Widths 300, 200 and 100 with an excess of 120
    // get the cap 190: 110 + 10 is saved and the 100 stays. If even the floor saves too little, no
    // step is taken and the shortfall is returned.
    int cap = floor;
    for (int step = 1 << 14; step > 0; step /= 2) {
        if (savedAt(cap + step) >= excess)
            cap += step;
    }
    const int saved = savedAt(cap);
    for (const size_t i : chosen)
        widths[i] = std::min(widths[i], cap);
    return std::max(0, excess - saved);
}

/// Divides `room` among the sizes that have a share.
void divide(std::vector<int>& sizes, const std::vector<int>& shares, int room)
{
    // Both the room and the shares left shrink on the way, so rounding loses no pixel: 100 among
    // three equal shares gives 33, 33 and 34.
    int sharesLeft = std::accumulate(shares.begin(), shares.end(), 0);
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (shares[i] == 0)
            continue;
        sizes[i] = std::max(0, room) * shares[i] / sharesLeft;
        room -= sizes[i];
        sharesLeft -= shares[i];
    }
}

FlowView flow(Flow::Kind kind, const Views& children, int cellWidth = 0)
{
    return FlowView(new Flow(kind, cellWidth)).of(children);
}

} // namespace

Sizing Flow::effectiveSizing() const
{
    Sizing result = Box::effectiveSizing();
    result.fillsWidth |= m_kind == Kind::Grid;
    return result;
}

bool Flow::childrenFillHeight() const
{
    // wrappedCells() is given no height, so these kinds have none to hand on.
    if (m_kind == Kind::Wrap || m_kind == Kind::Grid)
        return false;
    const auto grows = [](QWidget* child) { return sizingOf(child).grow > 0; };
    return Box::childrenFillHeight() || (m_kind == Kind::Column && std::ranges::any_of(shownChildren(), grows));
}

int Flow::measureWidth() const
{
    if (m_kind == Kind::Column)
        return Box::measureWidth();
    // Starting one gap below zero cancels the gap counted after the last child. Without children
    // the result would be negative, hence the max().
    int width = -m_gap;
    for (QWidget* child : shownChildren())
        width += (m_kind == Kind::Grid ? m_cellWidth : naturalWidthOf(child)) + m_gap;
    return std::max(width, 0);
}

int Flow::measureHeight(int width) const
{
    int height = 0;
    for (const Cell& cell : cellsFor(width, std::nullopt))
        height = std::max(height, cell.rect.y() + cell.rect.height());
    return height;
}

void Flow::arrange(QRect area)
{
    for (const Cell& cell : cellsFor(area.width(), area.height()))
        place(cell.widget, cell.rect.translated(area.topLeft()));
}

Flow::Cells Flow::cellsFor(int width, std::optional<int> height) const
{
    // Below the limit a row, wrap or grid is laid out as a column too, both when measured and when
    // placed.
    if (m_kind == Kind::Column || width < m_stackBelow)
        return columnCells(width, height);
    return m_kind == Kind::Row ? rowCells(width, height) : wrappedCells(width);
}

Flow::Cells Flow::columnCells(int width, std::optional<int> height) const
{
    const bool stacked = m_kind != Kind::Column;
    // The flow's horizontal alignment was meant for the whole line, so a stacked flow does not
    // apply it to its children.
    const Qt::Alignment across = stacked ? Qt::Alignment() : m_alignment & Qt::AlignHorizontal_Mask;
    Cells cells;
    std::vector<int> heights;
    std::vector<int> shares;
    // The extra gap pays for the one charged after the last child: height 100, gap 8 and children
    // of 20 and 30 leave 108 - 28 - 38 = 42.
    int room = height.value_or(0) + m_gap;
    for (QWidget* child : shownChildren()) {
        const Sizing own = sizingOf(child);
        const bool natural = across && !own.fillsWidth;
        const int childWidth = natural ? std::min(width, naturalWidthOf(child)) : widthWithin(child, width);
        const Qt::Alignment alignment = own.alignment & Qt::AlignHorizontal_Mask ? own.alignment : across;
        // While only measuring, nothing shares height. In a stacked flow `grow` is ignored, as it
        // is a share of a row's width.
        shares.push_back(!height ? 0 : own.grow > 0 && !stacked ? own.grow : own.fillsHeight);
        heights.push_back(shares.back() ? 0 : heightOf(child, childWidth));
        // What shows nothing just now takes no gap either.
        room -= heights.back() + (heights.back() || shares.back() ? m_gap : 0);
        cells.append(
            {child, {offsetIn(width - childWidth, alignment, Qt::AlignHCenter, Qt::AlignRight), 0, childWidth, 0}});
    }
    divide(heights, shares, room);

    const bool filled = std::ranges::any_of(shares, std::identity());
    // divide() works on its own copy of `room`, which here still holds what was shared out; only
    // an unshared rest may push the block down.
    int y = filled || stacked ? 0 : offsetIn(room, m_alignment, Qt::AlignVCenter, Qt::AlignBottom);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // An empty child sits at the end of the one before, so measureHeight() does not count a
        // trailing gap through it.
        cells[i].rect.moveTop(heights[i] || shares[i] ? y : std::max(0, y - m_gap));
        cells[i].rect.setHeight(heights[i]);
        y += heights[i] + (heights[i] || shares[i] ? m_gap : 0);
    }
    return cells;
}

Flow::Cells Flow::rowCells(int width, std::optional<int> height) const
{
    constexpr int readableWidth = 120;
    const QList<QWidget*> children = shownChildren();
    std::vector<int> widths;
    std::vector<int> shares;
    std::vector<size_t> yielding;
    std::vector<size_t> all;
    int room = width + m_gap;
    int reserved = 0;
    for (QWidget* child : children) {
        const Sizing own = sizingOf(child);
        const int natural = naturalWidthOf(child);
        if (!own.hugs && own.width < 0)
            yielding.push_back(widths.size());
        all.push_back(widths.size());
        shares.push_back(own.grow > 0 ? own.grow : own.fillsWidth);
        widths.push_back(shares.back() ? 0 : natural);
        // A child with a share starts at width 0, but up to 120 of its natural width is set aside
        // so that fixed neighbours cannot squeeze it out.
        reserved += shares.back() ? std::min(natural, readableWidth) : 0;
        room -= widths.back() + (natural || shares.back() ? m_gap : 0);
    }

    // Texts wrap before buttons are cut short.
    const int before = std::accumulate(widths.begin(), widths.end(), 0);
    // The inner call runs first and narrows the yielding children to 120 at least; what is still
    // missing comes from all of them, down to 40.
    shrinkWidest(widths, all, shrinkWidest(widths, yielding, reserved - room, readableWidth), 40);
    // What shrinking saved goes back to the room. If `room` is -50, 120 is reserved and 170 was
    // saved, the sharing children get 120.
    divide(widths, shares, room + before - std::accumulate(widths.begin(), widths.end(), 0));

    Cells cells;
    int x = 0;
    for (qsizetype i = 0; i < children.size(); ++i) {
        // Width refused here is not divided again; alignLine() treats it as spare.
        const int childWidth = std::min(widths[i], sizingOf(children[i]).maxWidth);
        cells.append({children[i], {childWidth ? x : std::max(0, x - m_gap), 0, childWidth, 0}});
        x += childWidth + (childWidth || shares[i] ? m_gap : 0);
    }
    alignLine(cells, 0, width, height);
    return cells;
}

Flow::Cells Flow::wrappedCells(int width) const
{
    // Cells widen to fill the line: width 350, gap 10 and cell width 100 give 360 / 110 = 3
    // columns of 360 / 3 - 10 = 110.
    const int columns = m_kind == Kind::Grid ? std::max(1, (width + m_gap) / (m_cellWidth + m_gap)) : 0;
    Cells cells;
    qsizetype lineStart = 0;
    QPoint at;
    for (QWidget* child : shownChildren()) {
        const int childWidth = columns ? (width + m_gap) / columns - m_gap : std::min(width, naturalWidthOf(child));
        // The first child of a line never breaks it, so one as wide as the line causes no empty
        // line.
        if (at.x() > 0 && childWidth > 0 && at.x() + childWidth > width) {
            at = {0, at.y() + alignLine(std::span(cells).subspan(lineStart), at.y(), width, std::nullopt) + m_gap};
            lineStart = cells.size();
        }
        cells.append({child, {childWidth ? at.x() : std::max(0, at.x() - m_gap), 0, childWidth, 0}});
        at.rx() += childWidth ? childWidth + m_gap : 0;
    }
    // The loop closes a line only when the next one begins, so the last is closed here.
    alignLine(std::span(cells).subspan(lineStart), at.y(), width, std::nullopt);
    return cells;
}

/// Gives the cells of one line their heights and their places in it. Returns the line's height.
int Flow::alignLine(std::span<Cell> line, int top, int width, std::optional<int> height) const
{
    int tallest = 0;
    int right = 0;
    for (Cell& cell : line) {
        cell.rect.setHeight(heightOf(cell.widget, cell.rect.width()));
        tallest = std::max(tallest, cell.rect.height());
        right = std::max(right, cell.rect.x() + cell.rect.width());
    }
    const int lineHeight = height.value_or(tallest);
    const int shift = offsetIn(width - right, m_alignment, Qt::AlignHCenter, Qt::AlignRight);
    for (Cell& cell : line) {
        const Sizing own = sizingOf(cell.widget);
        Qt::Alignment alignment = own.alignment & Qt::AlignVertical_Mask;
        // A child's own vertical alignment, hugging or fixed height wins over stretching.
        const bool stretches = (m_stretch || m_kind == Kind::Grid) && !alignment && !own.hugs && own.height < 0;
        if (!alignment)
            alignment = m_alignment & Qt::AlignVertical_Mask ? m_alignment : Qt::AlignVCenter;
        const int childHeight = own.fillsHeight || stretches ? lineHeight : std::min(lineHeight, cell.rect.height());
        cell.rect = {cell.rect.x() + shift,
            top + offsetIn(lineHeight - childHeight, alignment, Qt::AlignVCenter, Qt::AlignBottom), cell.rect.width(),
            childHeight};
    }
    return lineHeight;
}

FlowView FlowView::of(const Views& children) const
{
    for (const View& child : children)
        as<Flow>()->add(child.widget());
    return *this;
}

FlowView FlowView::gap(int pixels) const
{
    as<Flow>()->m_gap = pixels;
    return *this;
}

FlowView FlowView::padding(Insets insets) const
{
    widget()->setContentsMargins(insets);
    return *this;
}

// In a column the horizontal part places each child and the vertical part the whole block; in the
// other kinds it is the reverse, line by line.
FlowView FlowView::alignItems(Qt::Alignment alignment) const
{
    as<Flow>()->m_alignment = alignment;
    return *this;
}

// Only alignLine() reads this, so it has no effect in a column or a stacked flow.
FlowView FlowView::stretchItems() const
{
    as<Flow>()->m_stretch = true;
    return *this;
}

FlowView FlowView::stackBelow(int width) const
{
    as<Flow>()->m_stackBelow = width;
    return *this;
}

FlowView ui::column(const Views& children)
{
    return flow(Flow::Kind::Column, children);
}

FlowView ui::row(const Views& children)
{
    return flow(Flow::Kind::Row, children);
}

FlowView ui::wrap(const Views& children)
{
    return flow(Flow::Kind::Wrap, children);
}

FlowView ui::grid(int minimumCellWidth, const Views& children)
{
    return flow(Flow::Kind::Grid, children, minimumCellWidth);
}

} // namespace dizur
