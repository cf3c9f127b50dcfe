/*
 * Builds list rows, expanders that unfold under a row, and small cards and facts. The view methods
 * change the widget behind them at once and return a view of it, so calls can be chained, and for
 * some of them the order matters. An expander takes a finished row as its header, adds an arrow to
 * it and shows its body by a state that is its own or the caller's.
 */
#include "widgets/kit/rows.h"

#include "widgets/kit/dynamic.h"
#include "widgets/kit/label.h"
#include "widgets/kit/panel.h"

namespace dizur {
namespace {

// A horizontal line that holds a column of texts, with the heading on top. The column grows, so
// what is added after it is pushed to the row's far end.
class ListRow : public Panel {
public:
    explicit ListRow(Text label) : heading(text(std::move(label)).size(15))
    {
        texts->add(heading.widget());
        line->add(FlowView(texts).gap(2).grow().widget());
        add(FlowView(line).gap(14).widget());
        setContentsMargins(14, 8, 14, 8);
        sizing.minHeight = 48;
    }

    Box* const line = new Flow(Flow::Kind::Row);
    Box* const texts = new Flow(Flow::Kind::Column);
    const TextView heading;
    bool dense = false;
};

class Expander : public Panel {
public:
    Expander(const RowView& header, Builder content)
    {
        // Reads `state` through the expander at each call, so it also follows a state that open()
        // puts in later.
        const Condition isOpen = [this] { return state.get(); };
        const auto arrow = icon([isOpen] { return isOpen() ? Icon::ExpandLess : Icon::ExpandMore; });
        header.trailing(arrow.color([isOpen] { return isOpen() ? Tone::Primary : Tone::OnSurfaceVariant; }));
        header.onTap([this] { return state.set(!state.get()); });

        body->setContentsMargins(14, 4, 14, 14);
        // Builds the content once: the flag is false at the first run and true from then on, so
        // later runs leave the built widgets and what they hold alone. The flag lives in the
        // closure, which is why that is mutable.
        body->bind([this, content, built = false]() mutable {
            if (!std::exchange(built, true))
                body->rebuild(content);
        });
        add(column({header, view(body).visibleWhen(isOpen)}).gap(0).widget());
    }

    // Must stand before `state`, which is initialised from it.
    bool ownState = false;
    Bound<bool> state = ownState;
    Slot* const body = new Slot;
};

void lookLikeCard(QWidget* widget)
{
    PanelView(widget).background(Tone::Surface).border(Tone::OutlineVariant).radius(12);
}

} // namespace

RowView RowView::subtitle(Text text) const
{
    return below(caption(std::move(text)).size(13));
}

RowView RowView::below(const View& content) const
{
    as<ListRow>()->texts->add(content.widget());
    return *this;
}

RowView RowView::leading(Icon glyph) const
{
    // The size is chosen as this is called, so dense() must come first for the icon to be 18 and
    // not 22 pixels.
    return leading(icon(glyph).size(as<ListRow>()->dense ? 18 : 22));
}

RowView RowView::leading(const View& content) const
{
    as<ListRow>()->line->add(content.widget());
    // The widget is added last and then moved to just before the texts among the line's children.
    // Two leading views A and B so end up as A, B, texts, in the order of the calls. An empty view
    // has no widget to move.
    if (content)
        content.widget()->stackUnder(as<ListRow>()->texts);
    return *this;
}

RowView RowView::trailing(Icon glyph) const
{
    return trailing(icon(glyph).size(22));
}

RowView RowView::trailing(const View& content) const
{
    as<ListRow>()->line->add(content.widget());
    return *this;
}

RowView RowView::onTap(Action action) const
{
    PanelView(*this).onTap(std::move(action));
    return *this;
}

RowView RowView::selectedWhen(Condition selected) const
{
    node().bind(std::move(selected), [row = as<ListRow>()](bool now) {
        row->setBackground(now ? Tone::Selected : Tone::Transparent);
        row->setProperty("selected", now);
    });
    return *this;
}

RowView RowView::bold() const
{
    as<ListRow>()->heading.bold();
    return *this;
}

RowView RowView::dense() const
{
    as<ListRow>()->dense = true;
    as<ListRow>()->heading.size(14);
    // Keeps the side margins that the row has by now: 14, 8, 14, 8 becomes 14, 4, 14, 4. A later
    // padding() or asCard() replaces them.
    QMargins margins = widget()->contentsMargins();
    return padding({margins.left(), 4, margins.right(), 4}).minHeight(38);
}

RowView RowView::padding(Insets insets) const
{
    widget()->setContentsMargins(insets);
    return *this;
}

RowView RowView::asCard() const
{
    lookLikeCard(widget());
    // Replaces earlier padding, so a row that needs its own must set it after this.
    return padding({16, 12});
}

ExpanderView ExpanderView::open(Bound<bool> state) const
{
    // From here on the expander follows the caller's state, and initiallyOpen(), which sets the
    // expander's own, no longer shows.
    as<Expander>()->state = std::move(state);
    return *this;
}

ExpanderView ExpanderView::initiallyOpen(bool open) const
{
    as<Expander>()->ownState = open;
    return *this;
}

ExpanderView ExpanderView::contentPadding(Insets insets) const
{
    as<Expander>()->body->setContentsMargins(insets);
    return *this;
}

ExpanderView ExpanderView::asCard() const
{
    lookLikeCard(widget());
    return *this;
}

RowView ui::listRow(Text title)
{
    return RowView(PanelView(new ListRow(std::move(title))).radius(10));
}

ExpanderView ui::expander(const RowView& header, Builder content)
{
    return ExpanderView(new Expander(header, std::move(content)));
}

FlowView ui::fact(Text name, Text value, int nameWidth)
{
    // The value is read by the text and by the condition that hides the whole line, name included,
    // while it is empty.
    return row({text(std::move(name)).muted().width(nameWidth), text(value).selectable().grow()})
        .alignItems(Qt::AlignTop)
        .visibleWhen([value] { return !value().isEmpty(); });
}

PanelView ui::titledCard(Text heading, const Views& content, const View& trailing)
{
    return card(column({row({title(std::move(heading)).grow(), trailing}), column(content)}).gap(12));
}

} // namespace dizur
