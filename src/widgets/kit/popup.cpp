/*
 * Shows a list of choices inside the window and carries out the one picked. setItems() stores the
 * items, fillList() turns those that match the filter into list rows, and arrange() places the
 * frame beside the anchor. RowPainter draws the rows from the data roles that fillList() sets.
 * Keys reach handleKey() through the event filter or from a caller; they and clicks end in pick(),
 * which dismisses the popup before it performs the action. The items must be set before the list
 * has anything to show.
 */
#include "widgets/kit/popup.h"

#include "widgets/kit/panel.h"
#include "widgets/kit/window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWindow>

namespace dizur {
namespace {

// Shared by the painter and arrange(), which works out the popup's height from it without asking
// the list.
constexpr int rowHeight = 38;
constexpr int inset = 6;
constexpr int swatchRole = Qt::DecorationRole;
constexpr int iconRole = Qt::UserRole;
constexpr int checkedRole = Qt::UserRole + 1;
constexpr int groupRole = Qt::UserRole + 2;

// Paints the whole row itself and leaves out the base class's painting, so a new item property
// shows only once it has a role here and in fillList().
class RowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, rowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool checked = index.data(checkedRole).toBool();
        const double opacity = option.state & QStyle::State_Enabled ? 1 : 0.42;
        // The divider belongs to the row that starts a group and lies on its top pixel.
        if (index.data(groupRole).toBool())
            painter->fillRect(QRect(option.rect.topLeft(), QSize(option.rect.width(), 1)),
                WorkshopTheme::color(Tone::OutlineVariant));
        if (checked)
            paintRounded(*painter, option.rect, 8, WorkshopTheme::color(Tone::Selected));
        // Laid over the checked ground, not in place of it, so a checked row still shows that it
        // is the current one.
        if (option.state & QStyle::State_Selected)
            paintRounded(*painter, option.rect, 8, Color(Tone::OnSurface).withOpacity(0.09).resolve());

        const QColor ink = Color(checked ? Tone::OnPrimaryContainer : Tone::OnSurface).withOpacity(opacity).resolve();
        QRect area = option.rect.adjusted(12, 0, -12, 0);
        // A swatch of 0 counts as none, and a swatch goes before an icon. The patch stands (38 -
        // 22) / 2 = 8 pixels down, and the text starts 12 + 32 = 44 pixels in.
        if (const QRgb swatch = index.data(swatchRole).toUInt()) {
            const QRect patch(area.x(), area.y() + (rowHeight - 22) / 2, 22, 22);
            paintRounded(*painter, patch, 5, QColor::fromRgba(swatch), WorkshopTheme::color(Tone::Outline));
            area.setLeft(area.left() + 32);
        } else if (const auto icon = Icon(index.data(iconRole).toUInt()); icon != Icon::None) {
            paintIcon(*painter, QRect(area.topLeft(), QSize(20, rowHeight)), icon, 20, ink);
            area.setLeft(area.left() + 32);
        }
        painter->setFont(WorkshopTheme::font());
        painter->setPen(ink);
        painter->drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideMiddle, area.width()));
    }
};

class ContextMenuArea : public Box {
public:
    // Hidden explicitly, so that showing the area does not show this child. dismiss() gives focus
    // to visible anchors alone, so it passes this one by.
    explicit ContextMenuArea(MenuItems items) : m_items(std::move(items)) { m_pointer->hide(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu hangs from a widget, so a one-pixel one is moved to where the event took place.
        // The items are asked for at each opening and can follow the current state.
        m_pointer->setGeometry(QRect(event->pos(), QSize(1, 1)));
        showMenu(m_pointer, m_items());
    }

private:
    MenuItems m_items;
    QWidget* m_pointer = new QWidget(this);
};

} // namespace

Popup::Popup(QWidget* anchor, bool modal)
    : m_anchor(anchor), m_filter(new QLineEdit(this)), m_list(new QListWidget(this)), m_modal(modal)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(modal ? Qt::ClickFocus : Qt::NoFocus);
    // The popup filters its own events as well as the filter field's, so handleKey() serves
    // whichever of the two has the focus.
    installEventFilter(this);

    m_filter->hide();
    m_filter->setPlaceholderText(u"Filtrera"_s);
    m_filter->setAccessibleName(u"Filtrera"_s);
    m_filter->setTextMargins(8, 0, 8, 0);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textEdited, this, &Popup::fillList);

    m_list->setItemDelegate(new RowPainter(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Keeps the focus in the filter field or the anchor while the list is clicked.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    // Hovering moves the current row, so the pointer and the arrow keys share one highlight. It
    // needs the mouse tracking set above.
    connect(m_list, &QListWidget::itemEntered, m_list, qOverload<QListWidgetItem*>(&QListWidget::setCurrentItem));
    connect(m_list, &QListWidget::clicked, this, [this](const QModelIndex& index) { pick(index.row()); });

    Window::current()->addOverlay(this, anchor);
    // The rest of the window takes clicks, also where the shadow lies: see eventFilter().
    if (!modal && window()->windowHandle())
        window()->windowHandle()->installEventFilter(this);
}

void Popup::setItems(QList<MenuItem> items)
{
    m_items = std::move(items);
    // With 14 items there is no filter, with 15 there is. The field is shown before fillList()
    // asks for a layout, since arrange() makes room for it only when it is not hidden.
    if (m_modal && m_items.size() > 14) {
        m_filter->show();
        m_filter->setFocus();
    }
    fillList();
}

void Popup::fillList()
{
    const QString query = m_filter->text().toLower();
    m_list->clear();
    // Maps list rows to indexes in m_items, and must be filled in step with the list. If only
    // items 2 and 5 match, row 1 stands for item 5.
    m_shown.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const MenuItem& item = m_items[i];
        if (!item.label.toLower().contains(query))
            continue;
        auto* row = new QListWidgetItem(item.label);
        row->setData(swatchRole, item.swatch);
        row->setData(iconRole, uint(item.icon));
        row->setData(checkedRole, item.checked);
        row->setData(groupRole, item.startsGroup);
        row->setFlags(item.enabled ? row->flags() : Qt::NoItemFlags);
        m_list->addItem(row);
        m_shown.append(i);
        // Unfiltered, the checked item becomes current; while filtering, the first match does, so
        // that Enter can pick it at once.
        if (query.isEmpty() ? item.checked : m_shown.size() == 1)
            m_list->setCurrentItem(row);
    }
    relayout(this);
}

void Popup::pick(int row)
{
    // A copy, so that the action does not depend on the popup's list once dismiss() has run.
    // Dismissing first also returns the focus before the action, which may then move it elsewhere.
    const MenuItem item = m_items[m_shown[row]];
    if (!item.enabled)
        return;
    dismiss();
    if (m_anchor)
        perform(m_anchor, item.action);
}

void Popup::dismiss()
{
    // The members are read after this call, so it must leave the object alive until dismiss()
    // returns.
    retire(this);
    if (m_modal && m_anchor && m_anchor->isVisible())
        m_anchor->setFocus();
}

bool Popup::handleKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        dismiss();
    } else if (isEnterKey(event) && !m_list->selectedItems().isEmpty()) {
        // With nothing selected, as when no item matches, Enter is not taken and the caller may
        // use it.
        pick(m_list->currentRow());
    } else if (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up) {
        // A fresh key without modifiers, so that Shift or Ctrl does not change the step. It goes
        // straight to the list's event(), which needs no focus; the cast reaches the public
        // QObject::event().
        QKeyEvent step(QEvent::KeyPress, event.key(), Qt::NoModifier);
        if (m_list->selectedItems().isEmpty())
            m_list->setCurrentRow(0);
        else
            static_cast<QObject*>(m_list)->event(&step);
    } else {
        return false;
    }
    return true;
}

bool Popup::eventFilter(QObject* target, QEvent* event)
{
    // The window's handle is filtered for a popup that is not modal; the other targets are the
    // popup and its filter field.
    if (target->isWindowType()) {
        // A press on the shadow, which the mask takes in only so that it is painted, is meant for the field or button
        // that shows through it: the window hands it on past this list, which goes once the press has arrived. Hidden
        // at once, the list would have Qt move the pointer's stored position while this press is on its way.
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = mapFrom(window(), static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!m_frame.contains(at) && mask().contains(at)) {
                setAttribute(Qt::WA_TransparentForMouseEvents);
                QMetaObject::invokeMethod(this, &Popup::dismiss, Qt::QueuedConnection);
            }
        }
        return false;
    }
    return event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event));
}

void Popup::arrange(QRect area)
{
    if (!m_anchor)
        return;
    area.adjust(8, 8, -8, -8);
    const QRect anchor(m_anchor->mapTo(parentWidget(), QPoint()), m_anchor->size());
    const QFontMetrics metrics(WorkshopTheme::font());
    int widest = 120;
    // Measures at most 300 labels to bound the work; a longer label further down is elided.
    for (const MenuItem& item : m_items.first(std::min<qsizetype>(m_items.size(), 300)))
        widest = std::max(widest, metrics.horizontalAdvance(item.label) + (item.icon == Icon::None ? 0 : 32));

    const int filterHeight = m_filter->isHidden() ? 0 : rowHeight + inset;
    // A modal popup counts all its items, so it keeps its height while the user filters; another
    // follows the matches. Twenty items in a modal one give 10 * 38 + 44 + 12 = 436 pixels.
    const int wanted =
        int(std::min<qsizetype>(m_modal ? m_items.size() : m_shown.size(), 10)) * rowHeight + filterHeight + 2 * inset;
    const int below = area.bottom() - anchor.bottom() - 4;
    const int above = anchor.top() - area.top() - 4;
    // Goes up only when the list does not fit below and there is more room above. With 436 wanted,
    // 300 below and 350 above, it opens upwards, 350 high.
    const bool downwards = below >= wanted || below >= above;
    m_frame.setSize({std::min(area.width(), std::max(anchor.width(), std::min(widest + 52, 520))),
        std::min(wanted, downwards ? below : above)});
    // The width was capped at the area's, which keeps the clamp's upper bound from falling below
    // its lower one.
    m_frame.moveTo(std::clamp(anchor.left(), area.left(), area.right() + 1 - m_frame.width()),
        downwards ? anchor.bottom() + 4 : anchor.top() - 4 - m_frame.height());

    const QRect inner = m_frame.adjusted(inset, inset, -inset, -inset);
    m_filter->setGeometry(inner.x(), inner.y(), inner.width(), rowHeight);
    m_list->setGeometry(inner.adjusted(0, filterHeight, 0, 0));
    m_list->scrollToItem(m_list->currentItem());
    if (!m_modal)
        setMask(m_frame.adjusted(-10, -3, 10, 14)); // the rest of the window still takes clicks
    update();
}

void Popup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintShadow(painter, m_frame, 12);
    paintRounded(
        painter, m_frame, 12, Color(0xFFFFFFFF, 0xFF1E2A2E).resolve(), WorkshopTheme::color(Tone::OutlineVariant));
}

void Popup::mousePressEvent(QMouseEvent* event)
{
    // Reached by a modal popup, which has no mask and so also receives presses beside its frame.
    if (!m_frame.contains(event->position().toPoint()))
        dismiss();
}

void Popup::wheelEvent(QWheelEvent* event)
{
    // Stops a wheel turn that the list did not use, so that the page behind does not scroll.
    event->accept();
}

void showMenu(QWidget* anchor, QList<MenuItem> items)
{
    if (!items.isEmpty())
        (new Popup(anchor, true))->setItems(std::move(items));
}

AnyView ui::withContextMenu(const View& content, MenuItems items)
{
    auto* area = new ContextMenuArea(std::move(items));
    area->add(content.widget());
    return AnyView(area);
}

} // namespace dizur
