#include "widgets/kit/field_frame.h"

#include <QEvent>
#include <QPainter>

namespace dizur {
namespace {

constexpr int lineHeight = 44;
constexpr int sidePadding = 12;

} // namespace

FieldFrame::FieldFrame(Text label, QWidget* control) : m_control(control)
{
    sizing.fillsWidth = true;
    setAttribute(Qt::WA_Hover);
    setFocusProxy(control);
    for (QWidget* part : std::initializer_list<QWidget*>{leading, control, trailing, notes})
        add(part);
    control->installEventFilter(this);
    bind(std::move(label), [this](const QString& now) {
        m_label = now;
        m_control->setAccessibleName(now.isEmpty() ? m_hint : now);
        relayout(this);
        update();
    });
}

void FieldFrame::setHasContent(bool hasContent)
{
    if (std::exchange(m_hasContent, hasContent) != hasContent)
        update();
}

void FieldFrame::setHint(const QString& hint)
{
    m_hint = hint;
    if (m_label.isEmpty())
        m_control->setAccessibleName(hint);
    update();
}

void FieldFrame::setInvalid(bool invalid)
{
    m_invalid = invalid;
    update();
}

int FieldFrame::notesHeight(int width) const
{
    const int height = heightOf(notes, width - 2 * sidePadding);
    return height ? height + 4 : 0;
}

int FieldFrame::controlWidth(int width) const
{
    const int before = naturalWidthOf(leading);
    return width - 2 * sidePadding - (before ? before + 8 : 0) - std::max(0, naturalWidthOf(trailing) - 4);
}

int FieldFrame::measureHeight(int width) const
{
    return labelRoom() + std::max(lineHeight, m_control->heightForWidth(controlWidth(width)) + 24) + notesHeight(width);
}

void FieldFrame::arrange(QRect area)
{
    m_outline = area.adjusted(0, labelRoom(), 0, -notesHeight(area.width()));
    const bool multiLine = m_control->inherits("QTextEdit");
    if (!multiLine)
        m_outline.setHeight(std::min(m_outline.height(), lineHeight));
    const int before = naturalWidthOf(leading);
    const int after = naturalWidthOf(trailing);
    const int inset = multiLine ? 12 : 2;
    place(leading, {sidePadding, m_outline.y(), before, lineHeight});
    place(m_control,
        {sidePadding + (before ? before + 8 : 0), m_outline.y() + inset, controlWidth(area.width()),
            m_outline.height() - 2 * inset});
    place(trailing, {area.width() - after - 6, m_outline.y(), after, lineHeight});
    place(notes, {sidePadding, m_outline.bottom() + 5, area.width() - 2 * sidePadding, notesHeight(area.width()) - 4});
}

void FieldFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool focused = m_control->hasFocus();
    const bool floating =
        !m_label.isEmpty() && (m_hasContent || (focused && m_control->testAttribute(Qt::WA_InputMethodEnabled)));
    const Tone accent = m_invalid ? Tone::Error : focused ? Tone::Primary : Tone::OnSurfaceVariant;
    const Tone line = m_invalid || focused ? accent
        : underMouse() && isEnabled()      ? Tone::Outline
                                           : Tone::OutlineVariant;
    paintRounded(painter, m_outline, 9, WorkshopTheme::color(Tone::InputFill));

    if (floating) {
        painter.setFont(WorkshopTheme::font(11));
        const QString shown = painter.fontMetrics().elidedText(m_label, Qt::ElideRight, width() - 2 * sidePadding);
        const QRect notch(sidePadding - 4, 0, painter.fontMetrics().horizontalAdvance(shown) + 8, 13);
        painter.setPen(textColorOf(this, accent));
        painter.drawText(notch.adjusted(0, -1, 0, 1), Qt::AlignCenter | Qt::TextSingleLine, shown);
        painter.setClipRegion(QRegion(rect()) - notch);
    }
    paintRounded(painter, m_outline, 9, Qt::transparent, textColorOf(this, line), focused ? 1.5 : 1);

    if (m_hasContent)
        return;
    const bool showsHint = floating || m_label.isEmpty();
    const bool multiLine = showsHint && m_control->inherits("QTextEdit");
    const QRect room(m_control->x() + 2, m_outline.y(), m_control->width() - 2, lineHeight);
    painter.setFont(WorkshopTheme::font());
    painter.setPen(textColorOf(this, Color(Tone::OnSurfaceVariant).withOpacity(showsHint ? 0.7 : 1)));
    if (multiLine)
        painter.drawText(m_control->geometry(), Qt::TextWordWrap, m_hint);
    else
        painter.drawText(room, Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(showsHint ? m_hint : m_label, Qt::ElideRight, room.width()));
}

void FieldFrame::mousePressEvent(QMouseEvent*)
{
    m_control->setFocus(Qt::MouseFocusReason);
    if (m_control->inherits("QAbstractButton"))
        QMetaObject::invokeMethod(m_control, "click");
}

bool FieldFrame::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return false;
}

} // namespace dizur
