#pragma once

#include "widgets/kit/theme.h"
#include "widgets/kit/value.h"

#include <QVarLengthArray>
#include <QWidget>

/// The machinery under the kit. Screens need this header only to write a widget of their own.
namespace dizur {

/// How a widget takes its place in a row or a column.
struct Sizing {
    int width = -1;
    int height = -1;
    int maxWidth = QWIDGETSIZE_MAX;
    int minHeight = 0;
    int maxHeight = QWIDGETSIZE_MAX;
    double aspectRatio = 0;
    int grow = 0;             ///< its share of the room that is left along the axis
    bool hugs = false;        ///< keeps its natural width in a column, as a button does
    bool fillsWidth = false;  ///< grows in a row, as a field does
    bool fillsHeight = false; ///< grows in a column, as a list does
    Qt::Alignment alignment;
};

class Box;

/// What the kit adds to a QWidget: bindings and sizing. Derive from Widget<>.
class Node {
public:
    virtual ~Node() = default;

    /// Null for a widget that is not the kit's.
    static Node* of(const QWidget* widget);

    /// Runs `update` after each state change, while this widget is shown, and before its children's bindings.
    void bind(Callback<void()> update);

    /// Gives `apply` the value: a constant at once, otherwise whenever it has changed.
    template <class T, class Apply>
    void bind(Value<T> value, Apply apply)
    {
        if (value.isConstant())
            return void(apply(value()));
        bind([value, apply, last = std::optional<T>()]() mutable {
            if (T now = value(); !last || !(*last == now))
                apply(last.emplace(std::move(now)));
        });
    }
    void bind(Condition condition, Callback<void(bool)> apply);

    /// The sizing in force; a container's may depend on its children.
    virtual Sizing effectiveSizing() const { return sizing; }
    /// Itself, if it is a box.
    virtual Box* asBox() { return nullptr; }

    Sizing sizing;
    Color foreground;

    /// Whether it or something around it has been retired.
    static bool isRetired(const QWidget* widget);

protected:
    /// Makes `widget` known as this node, to of(), until its widget destructor runs.
    static void enlist(const QWidget* widget, Node* node);
    static void delist(const QWidget* widget);

    /// Called when it or something around it is retired.
    virtual void onRetired() {}
    /// While true, neither it nor anything around it is deleted.
    virtual bool isInUse() const { return false; }

private:
    friend class View;
    friend class Tree;

    std::vector<Callback<void()>> m_bindings;
    std::vector<Condition> m_visibleWhen;
    std::vector<Condition> m_enabledWhen;
    std::weak_ptr<void> m_views; ///< shared by the views that refer to it
    bool m_retired = false;
    bool m_resting = false;
    bool m_failed = false;
};

/// A widget of the kit. It says its natural width in sizeHint(), and its height in heightForWidth() or else sizeHint().
template <class Base = QWidget>
class Widget : public Base, public Node {
public:
    Widget() { enlist(this, this); }
    ~Widget() override { delist(this); }
};

/// A widget that places its children. As it stands, it lays them over one another within its contents margins.
class Box : public Widget<> {
public:
    void add(QWidget* child);

    /// The children that take room, in order.
    QList<QWidget*> shownChildren() const;

    QSize sizeHint() const final;
    int heightForWidth(int width) const final;
    Sizing effectiveSizing() const override;
    Box* asBox() final { return this; }
    /// Null for a widget that is not a box.
    static Box* of(const QWidget* widget);

protected:
    /// These three work within the contents margins.
    virtual int measureWidth() const;
    virtual int measureHeight(int width) const;
    virtual void arrange(QRect area);

    virtual bool childrenFillHeight() const;

    bool event(QEvent* event) override;

private:
    friend class Tree;

    mutable std::optional<int> m_naturalWidth;
    mutable std::optional<bool> m_fillsHeight;
    mutable QVarLengthArray<QSize, 2> m_heights;
    std::optional<QSize> m_arrangedFor;
};

Sizing sizingOf(const QWidget* widget);
int naturalWidthOf(const QWidget* widget);
int heightOf(const QWidget* widget, int width);

/// The width that a widget takes of `available`, across a column.
int widthWithin(const QWidget* widget, int available);

/// Sets a child's geometry, and arranges what is in it.
void place(QWidget* widget, QRect geometry);

/// Places a child in `area` by its alignment; along an axis with none, it fills the area unless its size is fixed.
void placeWithin(QWidget* widget, QRect area);

/// Says that the widget's natural size has changed.
void relayout(QWidget* widget);

/// Reads the bindings of a widget and of all that is shown in it.
void refresh(QWidget* widget);

/// Carries out a pending refresh and layout now, and not when the event loop comes to it.
void flushUpdates();

/// Hides a widget. A focus held within it is let go, where Qt would move it on to a control of its own choosing and
/// mark it as reached by the keyboard.
void hideReleasingFocus(QWidget* widget);
/// Hides a widget for good, and deletes it once every task that runs in it has ended.
void retire(QWidget* widget);
/// Retires a part of a widget that is about to be deleted, as the window's content is when the window goes. A part in
/// which a task still runs is taken from it and outlives it, and is deleted once its last task has ended, so that a
/// late answer resumes on live memory.
void retireOutliving(QWidget* widget);
/// Hides a part that is built anew at once, and retires it only once no page or dialog opened from within it is
/// awaited: so that a late answer, a save elsewhere or the server's return never closes a dialog, with what was typed
/// in it, unasked. What the dialog gives goes on in the part that opened it, which is retired once its opener has taken
/// that up. For what the user has left, retire() closes the dialogs at once.
void retireAfterDialogs(QWidget* widget);
/// Hides a widget that may be shown again as it was, as a list keeps a row that a filter took away. Its bindings are
/// not read while it rests; refresh() it when it is shown again.
void setResting(QWidget* widget, bool resting);
void deleteUnusedRetired();

/// `color` resolved, where Tone::Inherit stands for the text colour around the widget. Dimmed when it is disabled.
QColor textColorOf(const QWidget* widget, Color color = {}, Color fallback = Tone::OnSurface);

/// Carries out a control's action through the page, dialog or section around it.
void perform(QWidget* source, Action action);

template <class T>
T* ancestorOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* found = dynamic_cast<const T*>(widget))
            return const_cast<T*>(found);
    }
    return nullptr;
}

} // namespace dizur
