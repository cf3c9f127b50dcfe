#pragma once

#include "widgets/kit/node.h"

namespace dizur {

/// A widget on its way into a layout expression. An empty View takes no room; one that is never placed is deleted.
class View {
public:
    View() = default;
    View(QWidget* widget);

    explicit operator bool() const { return m_widget != nullptr; }
    QWidget* widget() const { return m_widget; }
    Node& node() const { return *Node::of(m_widget); }

protected:
    void addVisibleWhen(Condition condition) const;
    void addEnabledWhen(Condition condition) const;
    void setTooltip(Text text) const;
    void explainWhen(Condition unavailable, const QString& reason) const;
    void focusWhen(Condition condition) const;
    void revealWhen(Condition condition) const;

private:
    QWidget* m_widget = nullptr;
    std::shared_ptr<void> m_guard;
};

/// Qt reads a tooltip that looks like HTML as HTML; this shows the text as it is, wrapped when it is long.
void setPlainTooltip(QWidget* widget, const QString& plain);

using Views = std::vector<View>;
using Builder = Callback<View()>;

/// The modifiers of every view. Each returns the view, so they chain in any order.
template <class Self>
class ViewOf : public View {
public:
    explicit ViewOf(QWidget* widget) : View(widget) {}
    explicit ViewOf(const View& view) : View(view) {}

    /// While hidden, nothing in it is read. Several conditions must all hold.
    Self visibleWhen(Condition condition) const { return addVisibleWhen(std::move(condition)), self(); }
    Self hiddenWhen(const Condition& condition) const { return visibleWhen(!condition); }
    Self enabledWhen(Condition condition) const { return addEnabledWhen(std::move(condition)), self(); }
    Self disabledWhen(const Condition& condition) const { return enabledWhen(!condition); }
    Self tooltip(Text text) const { return setTooltip(std::move(text)), self(); }
    /// Disabled while the condition holds, and then says why: on hover, and to a screen reader.
    Self unavailableWhen(const Condition& unavailable, const QString& reason) const
    {
        return explainWhen(unavailable, reason), disabledWhen(unavailable);
    }

    /// Takes the focus when first shown, or each time the condition turns true.
    Self autofocus(Condition condition = true) const { return focusWhen(std::move(condition)), self(); }
    /// Scrolls into sight each time the condition turns true.
    Self revealedWhen(Condition condition) const { return revealWhen(std::move(condition)), self(); }

    /// Takes `share` parts of the room that is left in its row or column.
    Self grow(int share = 1) const { return node().sizing.grow = share, self(); }
    /// Stretches a button or a chip across its column.
    Self fill() const { return node().sizing.hugs = false, self(); }
    /// Keeps its natural size, at this place in the room that it gets.
    Self align(Qt::Alignment alignment) const { return node().sizing.alignment = alignment, self(); }
    /// A width gives way when the window is too narrow for it.
    Self width(int pixels) const { return node().sizing.width = pixels, self(); }
    Self height(int pixels) const { return node().sizing.height = pixels, self(); }
    Self sized(int wide, int high) const { return width(wide).height(high); }
    Self maxWidth(int pixels) const { return node().sizing.maxWidth = pixels, self(); }
    Self minHeight(int pixels) const { return node().sizing.minHeight = pixels, self(); }
    Self maxHeight(int pixels) const { return node().sizing.maxHeight = pixels, self(); }
    Self aspectRatio(double widthOverHeight) const { return node().sizing.aspectRatio = widthOverHeight, self(); }

protected:
    const Self& self() const { return static_cast<const Self&>(*this); }
    template <class W>
    W* as() const
    {
        return static_cast<W*>(widget());
    }
};

class AnyView : public ViewOf<AnyView> {
public:
    using ViewOf::ViewOf;
};

inline namespace ui {

/// Gives the modifiers to a widget of one's own, or to a plain View: `view(lotCard(lot)).grow()`.
AnyView view(const View& content);

/// A section, or any other widget, as a view: `make<JournalSection>(m_session)`.
template <class W, class... Args>
AnyView make(Args&&... args)
{
    return AnyView(new W(std::forward<Args>(args)...));
}

/// For a choice that is made once, when the view is built.
inline View onlyIf(bool condition, const View& content)
{
    return condition ? content : View();
}

} // namespace ui
} // namespace dizur
