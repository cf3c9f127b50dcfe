#include "widgets/kit/drag_drop.h"

#include "widgets/kit/label.h"
#include "widgets/kit/scrolling.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace dizur {
namespace {

class DragSource : public Slot {
public:
    Json payload;
    QString label;
};

class DropTarget : public Slot {
public:
    Callback<bool(const Json&)> accepts;
    Handler<Json> onDrop;
    bool hovered = false;
};

/// Follows the mouse for the whole application. QDrag would run an event loop of its own.
class DragTracker : public QObject {
public:
    static void install() { [[maybe_unused]] static auto* const tracker = new DragTracker; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (m_ghost && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            end();
            return true;
        }
        if (!receiver->isWidgetType() || !event->isSinglePointEvent())
            return false;
        const auto& mouse = *static_cast<QSinglePointEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress: press(static_cast<QWidget*>(receiver), mouse); return false;
        case QEvent::MouseMove: return move(mouse);
        case QEvent::MouseButtonRelease: return release();
        default: return false;
        }
    }

private:
    DragTracker() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(&m_scrolling, &QTimer::timeout, this, &DragTracker::follow);
    }

    void press(QWidget* receiver, const QSinglePointEvent& mouse)
    {
        auto* source = ancestorOf<DragSource>(receiver);
        if (!source || !source->isEnabled() || mouse.button() != Qt::LeftButton
            || receiver->cursor().shape() == Qt::IBeamCursor)
            return;
        m_source = source;
        m_pointer = mouse.globalPosition().toPoint();
    }

    bool move(const QSinglePointEvent& mouse)
    {
        const QPoint pointer = mouse.globalPosition().toPoint();
        if (!m_ghost && m_source && mouse.buttons() & Qt::LeftButton && (pointer - m_pointer).manhattanLength() > 8)
            begin();
        if (!m_ghost)
            return false;
        m_pointer = pointer;
        follow();
        return true;
    }

    void begin()
    {
        m_payload = m_source->payload;
        m_window = m_source->window();
        const View tag = panel(text(m_source->label).lines(1)).background(Tone::Primary).radius(8).padding({12, 8});
        const int width = std::min(320, naturalWidthOf(tag.widget()));
        m_ghost = new QWidget(m_window, Qt::ToolTip | Qt::WindowTransparentForInput);
        m_ghost->resize(width, heightOf(tag.widget(), width));
        tag.widget()->setParent(m_ghost);
        tag.widget()->resize(m_ghost->size());
        m_ghost->move(m_pointer);
        m_ghost->show();
        m_scrolling.start(30);
    }

    void follow()
    {
        if (!m_ghost)
            return end();
        m_ghost->move(m_pointer + QPoint(14, 10));
        QWidget* under = m_window->childAt(m_window->mapFromGlobal(m_pointer));
        if (auto* scroller = ancestorOf<Scroller>(under)) {
            const int y = scroller->mapFromGlobal(m_pointer).y();
            if (const int step = y < 40 ? -12 : y > scroller->height() - 40 ? 12 : 0; step && sender() == &m_scrolling)
                scroller->scrollTo(scroller->offset() + step);
        }
        DropTarget* target = ancestorOf<DropTarget>(under);
        while (target && !target->accepts(m_payload))
            target = ancestorOf<DropTarget>(target->parentWidget());
        hover(target);
    }

    void hover(DropTarget* target)
    {
        if (m_target == target)
            return;
        if (m_target)
            m_target->hovered = false;
        m_target = target;
        if (m_target)
            m_target->hovered = true;
        stateChanged();
    }

    bool release()
    {
        const bool dragged = m_ghost;
        const QPointer<DropTarget> target = m_target;
        end();
        if (target)
            perform(target, [drop = target->onDrop, payload = m_payload] { return drop(payload); });
        return dragged;
    }

    void end()
    {
        hover(nullptr);
        delete m_ghost;
        m_source = nullptr;
        m_scrolling.stop();
    }

    QPointer<DragSource> m_source;
    QPointer<DropTarget> m_target;
    QPointer<QWidget> m_ghost;
    QWidget* m_window = nullptr;
    Json m_payload;
    QPoint m_pointer;
    QTimer m_scrolling;
};

} // namespace

AnyView ui::draggable(const View& content, Json payload, const QString& label)
{
    DragTracker::install();
    auto* source = new DragSource;
    source->payload = std::move(payload);
    source->label = label;
    source->add(content.widget());
    return AnyView(source);
}

AnyView ui::dropTarget(const View& content, Callback<bool(const Json&)> accepts, Handler<Json> onDrop)
{
    auto* target = new DropTarget;
    target->accepts = std::move(accepts);
    target->onDrop = std::move(onDrop);
    const View outline = panel()
                             .background(Color(Tone::Primary).withOpacity(0.1))
                             .border(Tone::Primary, 2)
                             .radius(12)
                             .visibleWhen(&target->hovered);
    outline.widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    target->add(content.widget());
    target->add(outline.widget());
    return AnyView(target);
}

} // namespace dizur
