#pragma once

#include "widgets/kit/layout.h"

namespace dizur {

class RowView : public ViewOf<RowView> {
public:
    using ViewOf::ViewOf;

    RowView subtitle(Text text) const;
    /// Anything else under the title.
    RowView below(const View& content) const;
    RowView leading(Icon icon) const;
    RowView leading(const View& content) const;
    RowView trailing(Icon icon) const;
    RowView trailing(const View& content) const;
    RowView onTap(Action action) const;
    RowView selectedWhen(Condition selected) const;
    RowView bold() const;
    /// Lower, with a smaller title; call it before leading().
    RowView dense() const;
    RowView padding(Insets insets) const;
    /// With a card's look.
    RowView asCard() const;
};

class ExpanderView : public ViewOf<ExpanderView> {
public:
    using ViewOf::ViewOf;

    /// Keeps its state outside it, so that it survives a rebuild or can be set.
    ExpanderView open(Bound<bool> state) const;
    ExpanderView initiallyOpen(bool open = true) const;
    /// Around the content; 14 at the sides and below unless set.
    ExpanderView contentPadding(Insets insets) const;
    ExpanderView asCard() const;
};

inline namespace ui {

RowView listRow(Text title);

/// A row that opens and closes its content, which is built when it is first opened.
ExpanderView expander(const RowView& header, Builder content);

/// A muted name and its selectable value, side by side. Hidden while the value is empty.
FlowView fact(Text name, Text value, int nameWidth = 160);

/// A card with a title, perhaps buttons at the right of that, and a column under it.
PanelView titledCard(Text heading, const Views& content, const View& trailing = {});

} // namespace ui
} // namespace dizur
