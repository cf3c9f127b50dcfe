/*
 * Draws text and icons in widgets of their own, and offers the chainable views that set them up. A
 * Label keeps one laid-out copy of its text, and measuring, painting and finding the character
 * under the mouse all go through layoutFor(), which breaks the lines again only when the width
 * demands it. Changes to the text, the line limit or the spans call invalidate(), which drops that
 * copy; a change of colour merely repaints.
 */
#include "widgets/kit/label.h"

#include "platform/clipboard.h"
#include "widgets/kit/surface.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

namespace dizur {
namespace {

// `face`, `maxLines` and `spans` go into the cached layout, so a change after the first
// measurement must be followed by invalidate(). Colour and alignment are applied at each painting
// and need only update().
class Label : public Widget<> {
public:
    QFont face = WorkshopTheme::font();
    Qt::Alignment alignment = Qt::AlignLeft;
    Color color;
    bool muted = false;
    bool selectable = false;
    int maxLines = 0;
    QList<Span> spans;

    void setText(const QString& text)
    {
        m_text = text;
        // Old positions could lie beyond the end of the new text.
        m_anchor = m_cursor = 0;
        setAccessibleName(text);
        invalidate();
    }

    void invalidate()
    {
        m_layout.reset();
        m_naturalWidth.reset();
        relayout(this);
        update();
    }

    QSize sizeHint() const override
    {
        constexpr int unbounded = 4000;
        // Measured on a very wide layout, which layoutFor() can often reuse at the real width.
        // Over 2000 characters the measuring is skipped and the full 4000 is claimed. The height
        // stays 0 here, as it depends on the width.
        if (!m_naturalWidth)
            m_naturalWidth = m_text.isEmpty() ? 0
                : m_text.size() > 2000        ? unbounded
                                              : qCeil(layoutFor(unbounded).widest);
        return {*m_naturalWidth, 0};
    }

    int heightForWidth(int width) const override
    {
        return m_text.isEmpty() ? 0 : layoutFor(width).text.lineCount() * lineHeight();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_text.isEmpty())
            return;
        const Layout& layout = alignedLayout();
        QPainter painter(this);
        painter.setPen(textColorOf(this, color, muted ? Tone::OnSurfaceVariant : Tone::OnSurface));

        QRect clip = event->rect();
        if (layout.isCut) {
            const QTextLine last = layout.text.lineAt(layout.text.lineCount() - 1);
            // The last visible line is drawn apart, from the text that starts there, with its line
            // breaks turned into spaces. The added mark shows the cut even where the rest would
            // fit.
            const QString rest = m_text.mid(last.textStart(), 500).simplified() + u'…';
            painter.setFont(face);
            painter.drawText(QRectF(0, last.y(), width(), last.height()), int(alignment | Qt::TextSingleLine),
                QFontMetricsF(face).elidedText(rest, Qt::ElideRight, width()));
            // Keeps the layout from drawing that line as well. With a single line the bottom
            // becomes -1, the clip is invalid and only the elided text is drawn.
            clip.setBottom(std::min(clip.bottom(), last.lineNumber() * lineHeight() - 1));
        }
        if (clip.isValid()) {
            painter.setClipRect(clip);
            layout.text.draw(&painter, {}, colouredRanges(), clip);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (!selectable || event->button() != Qt::LeftButton)
            return event->ignore();
        m_anchor = positionAt(event->position());
        select(m_anchor);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!selectable)
            return event->ignore();
        select(positionAt(event->position()));
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!selectable)
            return event->ignore();
        int end = m_anchor = positionAt(event->position());
        // A word ends only at white space, so punctuation next to it is selected too.
        while (m_anchor > 0 && !m_text[m_anchor - 1].isSpace())
            --m_anchor;
        while (end < m_text.size() && !m_text[end].isSpace())
            ++end;
        select(end);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            copy();
        } else if (event->matches(QKeySequence::SelectAll)) {
            m_anchor = 0;
            select(int(m_text.size()));
        } else {
            event->ignore();
        }
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!selectable)
            return event->ignore();
        // popup() returns at once, so the menu must outlive this call; it deletes itself when
        // closed.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(u"Kopiera"_s, this, [this] { copy(); });
        menu->popup(event->globalPos());
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        // Opening the menu also takes the focus, and its copy action still needs the selection.
        // Any other loss of focus clears it.
        if (event->reason() != Qt::PopupFocusReason)
            select(m_anchor);
    }

private:
    struct Layout {
        QTextLayout text;
        int width = 0;
        double widest = 0;
        bool wraps = false;
        bool isCut = false;
    };

    // Needs a font sized in pixels: 14 gives 19. Each line gets this height, whatever glyphs it
    // holds.
    int lineHeight() const { return qRound(face.pixelSize() * 1.36); }

    // The returned reference is to the one cached layout, which a later call with another width
    // breaks anew.
    Layout& layoutFor(int width) const
    {
        // Lines that were not broken for lack of width stay valid at any width that holds the
        // widest: a text 180 wide, laid out at 4000, serves 180 and up.
        if (m_layout && (m_layout->width == width || (!m_layout->wraps && m_layout->widest <= width)))
            return *m_layout;

        // Bounds the work for a long text: a limit of two lines lays out at most 2000 characters.
        QString shown = maxLines > 0 ? m_text.left(maxLines * 1000) : m_text;
        // Each character is replaced by exactly one, so positions in the layout are also positions
        // in m_text, as selection and spans require.
        shown.replace(u'\n', QChar::LineSeparator).replace(u'\r', QChar(0x200B));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        if (!m_layout) {
            m_layout = std::make_unique<Layout>();
            m_layout->text.setText(shown);
            m_layout->text.setFont(face);
            m_layout->text.setTextOption(option);
            m_layout->text.setCacheEnabled(true);
            m_layout->text.setFormats(boldRanges());
        }

        Layout& layout = *m_layout;
        layout.width = width;
        layout.widest = 0;
        layout.wraps = layout.isCut = false;
        layout.text.beginLayout();
        for (QTextLine line; !layout.isCut && (line = layout.text.createLine()).isValid();) {
            line.setLineWidth(std::max(width, face.pixelSize()));
            const int end = line.textStart() + line.textLength();
            layout.widest = std::max(layout.widest, line.naturalTextWidth());
            // A line that ends before the text does, and not at a separator, was broken by the
            // width.
            layout.wraps |= end < shown.size() && shown[end - 1] != QChar::LineSeparator;
            // With `maxLines` 0 this never holds, as one line exists by now; so 0 means no limit.
            layout.isCut = end < shown.size() && layout.text.lineCount() == maxLines;
        }
        layout.text.endLayout();
        // Leaves room for the ellipsis in the natural width.
        if (layout.isCut)
            layout.widest += face.pixelSize();
        return layout;
    }

    // Must precede drawing and hit tests: the cached lines may have been laid out for another
    // width, so they are positioned for the present one each time. With 60 to spare a centred line
    // starts at 30 and a right-aligned one at 60.
    const Layout& alignedLayout() const
    {
        const Layout& layout = layoutFor(width());
        const double share = alignment == Qt::AlignHCenter ? 0.5 : alignment == Qt::AlignRight ? 1 : 0;
        const QFontMetricsF metrics(face);
        // Centres the capitals in the line: height 19 and capitals of 10 put the baseline at 15.
        const double baseline = std::round((lineHeight() + metrics.capHeight()) / 2);
        for (int i = 0; i < layout.text.lineCount(); ++i) {
            QTextLine line = layout.text.lineAt(i);
            line.setPosition(
                {(width() - line.naturalTextWidth()) * share, i * lineHeight() + baseline - line.ascent()});
        }
        return layout;
    }

    // Bold changes the widths of glyphs, so it belongs to the layout itself, while colours are
    // added when drawing.
    QList<QTextLayout::FormatRange> boldRanges() const
    {
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        QList<QTextLayout::FormatRange> ranges;
        for (const Span& span : spans) {
            if (span.bold)
                ranges.append({int(span.start), int(span.length), format});
        }
        return ranges;
    }

    QList<QTextLayout::FormatRange> colouredRanges() const
    {
        QList<QTextLayout::FormatRange> ranges;
        const auto add = [&](qsizetype start, qsizetype length, Color front, Color back) {
            QTextCharFormat format;
            format.setForeground(textColorOf(this, front == Color() ? back.foreground() : front));
            format.setBackground(back.resolve());
            ranges.append({int(start), int(length), format});
        };
        for (const Span& span : spans) {
            if (span.color != Color() || span.background != Color(Tone::Transparent))
                add(span.start, span.length, span.color, span.background);
        }
        // Comes last so that the selection covers the colours of the spans.
        if (m_anchor != m_cursor)
            add(std::min(m_anchor, m_cursor), std::abs(m_anchor - m_cursor), Tone::OnPrimary, Tone::Primary);
        return ranges;
    }

    int positionAt(QPointF point) const
    {
        const QTextLayout& layout = alignedLayout().text;
        // A drag above or below the text picks the first or last line. The inner max() keeps the
        // range valid when there are no lines.
        const int line = std::clamp(int(point.y()) / lineHeight(), 0, std::max(0, layout.lineCount() - 1));
        return m_text.isEmpty() ? 0 : layout.lineAt(line).xToCursor(point.x());
    }

    // Moves only the free end; passing the anchor leaves nothing selected.
    void select(int to)
    {
        m_cursor = to;
        update();
    }

    void copy()
    {
        // Taken from the text as it was set, so line breaks and parts cut from view are copied as
        // well. Without a selection it is the whole text.
        const QString selection = m_text.mid(std::min(m_anchor, m_cursor), std::abs(m_anchor - m_cursor));
        try {
            Clipboard::get().copyText(selection.isEmpty() ? m_text : selection);
        } catch (const Error& error) {
            reportFailure(this, error);
        }
    }

    QString m_text;
    int m_anchor = 0;
    int m_cursor = 0;
    mutable std::unique_ptr<Layout> m_layout;
    mutable std::optional<int> m_naturalWidth;
};

class IconWidget : public Widget<> {
public:
    Icon glyph = Icon::None;
    int side = 24;
    Color color;

    QSize sizeHint() const override { return glyph == Icon::None ? QSize(0, 0) : QSize(side, side); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintIcon(painter, rect(), glyph, side, textColorOf(this, color, Tone::OnSurfaceVariant));
    }
};

} // namespace

// Like the other font setters, this leaves a cached layout alone, so call it while building the
// label.
TextView TextView::size(int pixels) const
{
    as<Label>()->face.setPixelSize(pixels);
    return *this;
}

TextView TextView::bold() const
{
    as<Label>()->face.setWeight(QFont::Bold);
    return *this;
}

TextView TextView::medium() const
{
    as<Label>()->face.setWeight(QFont::Medium);
    return *this;
}

TextView TextView::italic() const
{
    as<Label>()->face.setItalic(true);
    return *this;
}

TextView TextView::monospace() const
{
    as<Label>()->face.setFamilies({u"Consolas"_s, u"DejaVu Sans Mono"_s, u"Courier New"_s});
    return *this;
}

TextView TextView::letterSpacing(double pixels) const
{
    as<Label>()->face.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
    return *this;
}

TextView TextView::color(Value<Color> color) const
{
    node().bind(std::move(color), [label = as<Label>()](Color now) {
        label->color = now;
        label->update();
    });
    return *this;
}

TextView TextView::muted() const
{
    as<Label>()->muted = true;
    return *this;
}

TextView TextView::centered() const
{
    as<Label>()->alignment = Qt::AlignHCenter;
    return *this;
}

TextView TextView::rightAligned() const
{
    as<Label>()->alignment = Qt::AlignRight;
    return *this;
}

TextView TextView::lines(Value<int> atMost) const
{
    node().bind(std::move(atMost), [label = as<Label>()](int now) {
        label->maxLines = now;
        label->invalidate();
    });
    return *this;
}

TextView TextView::selectable() const
{
    as<Label>()->selectable = true;
    // Without focus the label would get no copy keys, nor the loss of focus that clears its
    // selection.
    widget()->setFocusPolicy(Qt::ClickFocus);
    widget()->setCursor(Qt::IBeamCursor);
    return *this;
}

TextView TextView::spans(Value<QList<Span>> spans) const
{
    node().bind(std::move(spans), [label = as<Label>()](const QList<Span>& now) {
        label->spans = now;
        label->invalidate();
    });
    return *this;
}

IconView IconView::size(int pixels) const
{
    as<IconWidget>()->side = pixels;
    return *this;
}

IconView IconView::color(Value<Color> color) const
{
    node().bind(std::move(color), [widget = as<IconWidget>()](Color now) {
        widget->color = now;
        widget->update();
    });
    return *this;
}

TextView ui::text(Text content)
{
    auto* label = new Label;
    label->bind(std::move(content), [label](const QString& now) { label->setText(now); });
    return TextView(label);
}

TextView ui::caption(Text content)
{
    return text(std::move(content)).size(12).muted();
}

TextView ui::title(Text content)
{
    return text(std::move(content)).size(16).bold();
}

TextView ui::heading(Text content)
{
    return text(std::move(content)).size(22).bold();
}

TextView ui::errorLine(Text content)
{
    return text(std::move(content)).color(Tone::Error).selectable();
}

IconView ui::icon(Value<Icon> glyph)
{
    auto* widget = new IconWidget;
    // Keeps a row from narrowing the icon until the texts have yielded.
    widget->sizing.hugs = true;
    widget->bind(std::move(glyph), [widget](Icon now) {
        widget->glyph = now;
        // Changing to or from Icon::None changes the size, so repainting alone would not do.
        relayout(widget);
        widget->update();
    });
    return IconView(widget);
}

} // namespace dizur
