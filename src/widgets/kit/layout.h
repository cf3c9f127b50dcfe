#pragma once

#include "widgets/kit/view.h"

#include <span>

namespace dizur {

/// Padding: all round, horizontal and vertical, or left, top, right and bottom.
struct Insets : QMargins {
    Insets(int all = 0) : QMargins(all, all, all, all) {}
    Insets(int horizontal, int vertical) : QMargins(horizontal, vertical, horizontal, vertical) {}
    Insets(int left, int top, int right, int bottom) : QMargins(left, top, right, bottom) {}
};

class FlowView : public ViewOf<FlowView> {
public:
    using ViewOf::ViewOf;

    /// Its children, given after its modifiers, which reads best for a long list: `column().gap(12).of({...})`.
    FlowView of(const Views& children) const;

    /// Between the children; 8 unless set. Keep to 0, 2, 4, 8, 12, 16 and 24.
    FlowView gap(int pixels) const;
    FlowView padding(Insets insets) const;

    /// Where the children lie. A row centres them vertically unless told otherwise, and a column stretches them.
    FlowView alignItems(Qt::Alignment alignment) const;

    /// Makes the children of a row equally high.
    FlowView stretchItems() const;

    /// Lays a row out as a column while it is narrower than this.
    FlowView stackBelow(int width) const;
};

class PanelView : public ViewOf<PanelView> {
public:
    using ViewOf::ViewOf;

    /// Its content, given after its modifiers: `card().padding(24).of(...)`.
    PanelView of(const View& content) const;

    PanelView padding(Insets insets) const;
    /// Texts and icons in it take the colour that suits this background.
    PanelView background(Value<Color> color) const;
    PanelView border(Value<Color> color, double width = 1) const;
    PanelView radius(int pixels) const;

    /// Makes it a control, with hover, focus and keyboard. An empty action leaves it as it is.
    PanelView onTap(Action action) const;
    PanelView onDoubleTap(Action action) const;
    /// What assistive technology calls it, where the text in it does not say.
    PanelView named(Text name) const;
};

inline namespace ui {

FlowView column(const Views& children = {});

/// Fields and `grow()` children share the room that is left; texts wrap when there is too little.
FlowView row(const Views& children = {});

/// A row that continues on the next line. Use it for groups of buttons and chips.
FlowView wrap(const Views& children = {});

/// As many equal columns of at least this width as fit. For long lists see virtualList().
FlowView grid(int minimumCellWidth, const Views& children = {});

/// Layers, the first at the bottom; each fills the stack unless it is given an `align()`.
AnyView stack(const Views& children);

/// A surface with a border, rounded corners and a padding of 16.
PanelView card(const View& content = {});

/// As a card, with no look or padding until it is given some.
PanelView panel(const View& content = {});

AnyView padded(Insets insets, const View& content);

/// In the middle of all the room there is, at most this wide, and scrolling when it is too high.
AnyView centered(int maxWidth, const View& content);

/// Takes the room that is left in a row or a column.
AnyView spacer();
AnyView space(int pixels);
AnyView divider();

/// Builds `wide` or `narrow`, by the width that it gets. To turn a row into a column, see FlowView::stackBelow().
AnyView responsive(int wideFrom, Builder wide, Builder narrow);

} // namespace ui

/// The widget behind column(), row(), wrap() and grid().
class Flow : public Box {
public:
    enum class Kind { Column, Row, Wrap, Grid };

    explicit Flow(Kind kind, int cellWidth = 0) : m_kind(kind), m_cellWidth(cellWidth) {}

    Sizing effectiveSizing() const override;

protected:
    int measureWidth() const override;
    int measureHeight(int width) const override;
    void arrange(QRect area) override;
    bool childrenFillHeight() const override;

private:
    friend class FlowView;

    struct Cell {
        QWidget* widget;
        QRect rect;
    };
    using Cells = QList<Cell>;

    /// With no height, the children take their natural heights.
    Cells cellsFor(int width, std::optional<int> height) const;
    Cells columnCells(int width, std::optional<int> height) const;
    Cells rowCells(int width, std::optional<int> height) const;
    Cells wrappedCells(int width) const;
    int alignLine(std::span<Cell> line, int top, int width, std::optional<int> height) const;

    Kind m_kind;
    int m_cellWidth;
    int m_gap = 8;
    int m_stackBelow = 0;
    bool m_stretch = false;
    Qt::Alignment m_alignment;
};

} // namespace dizur
