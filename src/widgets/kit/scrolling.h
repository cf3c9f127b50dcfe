#pragma once

#include "widgets/kit/dynamic.h"

class QScrollBar;

namespace dizur {

/// A member of a screen that steers a scrolling view, and keeps its position while the view is rebuilt.
class ScrollHandle {
public:
    void toStart() { m_request = Request::Start; }
    void toEnd() { m_request = Request::End; }
    /// Brings a virtual list's item to the top.
    void toIndex(qsizetype index) { m_request = Request::Index, m_index = index; }

private:
    friend class Scroller;
    enum class Request { None, Start, End, Index };

    Request m_request = Request::None;
    qsizetype m_index = 0;
    int m_offset = 0;
};

/// What scrollable() and virtualList() share: the offset, the bar, the wheel and the keys.
class Scroller : public Box {
public:
    explicit Scroller(Qt::Orientation orientation = Qt::Vertical);

    int offset() const { return m_offset; }
    int maximumOffset() const { return std::max(0, m_extent - viewportLength()); }
    void scrollTo(int offset);
    void steerBy(ScrollHandle& handle);

    /// Scrolls no further than is needed to show `area`, given in this widget's coordinates.
    void reveal(QRect area);

    /// Around the content; it scrolls along.
    QMargins padding;
    /// Wider than this, the content is centred.
    int contentWidth = QWIDGETSIZE_MAX;

protected:
    /// Places the content for the current offset, and calls setExtent().
    virtual void arrangeContent() = 0;
    virtual int offsetOfIndex(qsizetype) const { return 0; }

    /// Below the content: the padding, or more where the page's floating button would cover the content's end.
    int bottomPadding() const { return std::max(padding.bottom(), m_floatingRoom); }

    /// Clamps the offset to the content's whole length.
    void setExtent(int length);
    void shiftOffset(int distance) { m_offset += distance; }
    int innerWidth(int width) const;
    int innerLeft() const;

    void arrange(QRect area) final;
    bool childrenFillHeight() const override { return false; }
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int viewportLength() const;
    int roomForFloatingButton() const;
    void takeRequest();

    QScrollBar* m_bar;
    ScrollHandle* m_handle = nullptr;
    int m_offset = 0;
    int m_extent = 0;
    bool m_pinnedToEnd = false;
    bool m_atEnd = false;
    QSize m_arrangedSize;
    int m_floatingRoom = 0;
};

template <class Self>
class ScrollViewOf : public ViewOf<Self> {
public:
    using ViewOf<Self>::ViewOf;

    Self padding(Insets insets) const { return scroller()->padding = insets, this->self(); }
    Self contentWidth(int atMost) const { return scroller()->contentWidth = atMost, this->self(); }
    Self steeredBy(ScrollHandle& handle) const { return scroller()->steerBy(handle), this->self(); }

private:
    Scroller* scroller() const { return static_cast<Scroller*>(this->widget()); }
};

class ScrollView : public ScrollViewOf<ScrollView> {
public:
    using ScrollViewOf::ScrollViewOf;

    /// Its content, given after its modifiers: `scrollable().contentWidth(900).of(...)`.
    ScrollView of(const View& content) const;
};

class ListView : public ScrollViewOf<ListView> {
public:
    using ScrollViewOf::ScrollViewOf;

    /// These scroll along with the rows, and are built once.
    ListView header(const View& content) const;
    ListView footer(const View& content) const;
    /// Shown in place of the rows while there are none.
    ListView empty(const View& content) const;

    ListView gap(int pixels) const;
    /// Makes it a grid, with as many equal columns of at least this width as fit.
    ListView columns(Value<int> minimumCellWidth) const;
};

namespace detail {
ListView virtualList(std::shared_ptr<ItemSource> source);
}

inline namespace ui {

/// Takes the height that is left in its column, and has a padding of 16. With maxHeight() it grows to that at most.
ScrollView scrollable(const View& content = {});

/// A strip that scrolls sideways.
ScrollView scrollableRow(const View& content);

/// A scrolling list that builds only the rows in sight; they may differ in height. Its arguments are those of
/// forEach(). Return the same QList for as long as nothing has changed (see Memo), and keep a row's state outside it.
template <class Items, class Build>
ListView virtualList(Items items, Build build)
{
    return detail::virtualList(detail::itemSource(std::move(items), std::move(build)));
}

} // namespace ui

/// Scrolls everything around the widget so that it is in sight.
void reveal(QWidget* widget);

} // namespace dizur
