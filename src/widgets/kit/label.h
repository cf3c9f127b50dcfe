#pragma once

#include "widgets/kit/view.h"

namespace dizur {

class Refusal;

/// A stretch of a text that stands out, such as a search hit.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    bool bold = false;
    Color color;
    Color background = Tone::Transparent;

    bool operator==(const Span&) const = default;
};

class TextView : public ViewOf<TextView> {
public:
    using ViewOf::ViewOf;

    TextView size(int pixels) const;
    TextView bold() const;
    TextView medium() const;
    TextView italic() const;
    TextView monospace() const;
    TextView letterSpacing(double pixels) const;
    TextView color(Value<Color> color) const;
    TextView muted() const;
    TextView centered() const;
    TextView rightAligned() const;
    /// Cuts the text with "…" after this many lines.
    TextView lines(Value<int> atMost) const;
    /// Lets the mouse select it, and Ctrl+C copy it.
    TextView selectable() const;
    TextView spans(Value<QList<Span>> spans) const;
};

class IconView : public ViewOf<IconView> {
public:
    using ViewOf::ViewOf;

    IconView size(int pixels) const;
    IconView color(Value<Color> color) const;
};

inline namespace ui {

/// Plain text that wraps. An empty text takes no room.
TextView text(Text content);
/// Small and muted.
TextView caption(Text content);
/// Heads a card or a group.
TextView title(Text content);
/// Heads a page's body.
TextView heading(Text content);
/// In the error colour, and selectable.
TextView errorLine(Text content);
/// The line on which a form or a page says why it refused: as errorLine(), and it empties `refusal` once that no
/// longer holds. A refusal goes as the user changes a field of its page, dialog or section that it is about; see also
/// withdrawRefusals().
TextView errorLine(Refusal* refusal);
/// A form's refusal is a Refusal, which knows the fields that it is about.
TextView errorLine(QString* refusal) = delete;

IconView icon(Value<Icon> glyph);

} // namespace ui
} // namespace dizur
