/*
 * Runs the update cycle and the layout of the kit's widgets. A state change, or relayout() of
 * something visible, posts an event to the single Tree. Its flush() retires hidden parts that no
 * dialog holds any longer, then reads the bindings in visible windows, then arranges the
 * invalidated boxes. Boxes cache their measures, so whatever changes a size has to reach
 * relayout(), which clears the caches from there to the top. Retired widgets are hidden at once,
 * but deleted only when they are no longer in use.
 */
#include "widgets/kit/node.h"

#include "widgets/kit/surface.h"

#include <QApplication>
#include <QPointer>

namespace dizur {
namespace {

// Hidden on purpose. A new child that has not been shown yet is hidden for Qt too, but without the
// explicit flag, and must still be measured and refreshed.
bool isCollapsed(const QWidget* widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool allHold(const std::vector<Condition>& conditions)
{
    return std::ranges::all_of(conditions, [](const Condition& condition) { return condition(); });
}

} // namespace

void hideReleasingFocus(QWidget* widget)
{
    // isAncestorOf() is true for the widget itself and false for null, so this also covers a
    // focused widget and no focus at all.
    if (QWidget* focus = QApplication::focusWidget(); widget->isAncestorOf(focus))
        focus->clearFocus();
    widget->hide();
}

namespace {

/// Qt moves the focus on from what is hidden or disabled, and the user's next key would press some other button.
/// Here the focus waits for its widget to come back instead.
void switchKeepingFocus(QWidget* widget, void (QWidget::*setOn)(bool), bool on)
{
    // One slot for all calls: the next widget to lose its focus here replaces the one that waits.
    // The pointer clears itself if that widget is deleted.
    static QPointer<QWidget> waiting;
    if (QWidget* focus = QApplication::focusWidget(); !on && widget->isAncestorOf(focus)) {
        waiting = focus;
        focus->clearFocus();
    }
    (widget->*setOn)(on);
    if (waiting && waiting->isEnabled() && waiting->isVisible()) {
        // A focus that the user has put elsewhere meanwhile wins, and the waiting widget is
        // forgotten either way.
        if (!QApplication::focusWidget())
            waiting->setFocus();
        waiting.clear();
    }
}

// Windows are left out, as a dialog can be a child of a widget without being part of its layout.
QList<QWidget*> childWidgets(const QWidget* widget)
{
    QList<QWidget*> result;
    for (QObject* child : widget->children()) {
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            result.append(static_cast<QWidget*>(child));
    }
    return result;
}

} // namespace

/// Keeps the widgets in step with the state. One pass before each paint reads the bindings from the top down, so that
/// nothing is read below a branch that has just gone, and then arranges the boxes whose contents changed.
class Tree : public QObject {
public:
    static Tree& instance()
    {
        static auto* const tree = new Tree;
        return *tree;
    }

    void flush()
    {
        // A flush asked for while one runs, as by a binding, does nothing.
        if (std::exchange(m_flushing, true))
            return;
        retireThoseFree();
        // Cleared before the bindings run, so that a state change made by one of them marks the
        // tree stale again for the next flush.
        if (std::exchange(m_stale, false)) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible())
                    refresh(window);
            }
        }
        // Arranging can change a measure, as when a list learns the heights of its rows.
        for (int pass = 0; pass < 4 && !m_roots.isEmpty(); ++pass) {
            // Takes the list out, so that boxes invalidated during this pass go to the next. After
            // four passes the rest stay listed for the posted event, which keeps measures that
            // never settle from looping forever.
            for (const QPointer<Box>& root : std::exchange(m_roots, {})) {
                if (root && root->isVisible())
                    arrange(root);
            }
        }
        m_flushing = false;
    }

    static void refresh(QWidget* widget)
    {
        if (Node* node = Node::of(widget); node ? !update(widget, *node) : isCollapsed(widget))
            return;
        // The children are listed after update(), so those that a binding has just built are
        // refreshed in the same pass.
        for (QWidget* child : childWidgets(widget))
            refresh(child);
    }

    static void arrange(Box* box)
    {
        // Does nothing if the size is the one last arranged for. The size is noted before
        // arranging, so an invalidate() meanwhile can reset it and have the box arranged again.
        if (std::exchange(box->m_arrangedFor, box->size()) != box->size())
            box->arrange(box->rect() - box->contentsMargins());
    }

    void invalidate(QWidget* widget)
    {
        for (; widget; widget = widget->parentWidget()) {
            auto* box = Box::of(widget);
            if (!box)
                continue;
            box->m_naturalWidth.reset();
            box->m_fillsHeight.reset();
            box->m_heights.clear();
            box->m_arrangedFor.reset();
            // Only a box whose direct parent is no Box becomes a root, since arranging it reaches
            // the boxes inside through place(). A hidden one is left out, as its Show event
            // arranges it.
            if (box->isVisible() && !Box::of(box->parentWidget()) && !m_roots.contains(box)) {
                m_roots.append(box);
                schedule();
            }
        }
    }

    void retire(QWidget* widget)
    {
        Node* node = Node::of(widget);
        // Marked before anything else, so that retiring it again, even from onRetired(), stops
        // here.
        if (node && std::exchange(node->m_retired, true))
            return;
        hideReleasingFocus(widget);
        invalidate(widget->parentWidget());
        tellRetired(widget);
        m_retired.append(widget);
        deleteUnused();
    }

    void retireAfterDialogs(QWidget* widget)
    {
        if (!Surface::awaitsRouteWithin(widget))
            return retire(widget);
        // Until its dialogs close, the widget is hidden but not marked as retired. Each flush
        // looks again, through retireThoseFree().
        if (m_leaving.contains(widget) || Node::isRetired(widget))
            return;
        hideReleasingFocus(widget);
        invalidate(widget->parentWidget());
        m_leaving.append(widget);
    }

    void retireThoseFree()
    {
        m_leaving.removeIf([this](const QPointer<QWidget>& widget) {
            // One that went with what was around it has been told so already.
            if (!widget || Node::isRetired(widget))
                return true;
            if (Surface::awaitsRouteWithin(widget))
                return false;
            retire(widget);
            return true;
        });
    }

    void deleteUnused()
    {
        m_retired.removeIf([](const QPointer<QWidget>& widget) {
            // What is in use stays listed until the next retire() or deleteUnusedRetired().
            if (widget && isInUse(widget))
                return false;
            if (widget)
                widget->deleteLater();
            return true;
        });
    }

    static bool isInUse(const QWidget* widget)
    {
        const Node* node = Node::of(widget);
        // One descendant in use keeps the whole subtree, because deleting a widget deletes its
        // children.
        return (node && node->isInUse()) || std::ranges::any_of(childWidgets(widget), isInUse);
    }

    static bool isRetired(const QWidget* widget)
    {
        // retire() marks only the top of what goes, so the parents have to be asked as well.
        for (; widget; widget = widget->parentWidget()) {
            if (const Node* node = Node::of(widget); node && node->m_retired)
                return true;
        }
        return false;
    }

    static void setResting(QWidget* widget, bool resting)
    {
        // Set before show(), because showing a root box refreshes it, and update() passes over a
        // resting widget.
        if (Node* node = Node::of(widget))
            node->m_resting = resting;
        if (resting)
            hideReleasingFocus(widget);
        else
            widget->show();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Cleared before the flush, so that a change made during it can post the next event.
        m_scheduled = false;
        flush();
        return true;
    }

private:
    Tree() : QObject(qApp)
    {
        // A state change only sets a flag and posts an event: ten changes in a row cost one pass,
        // not ten.
        setStateListener([] {
            instance().m_stale = true;
            instance().schedule();
        });
    }
    ~Tree() override { setStateListener(nullptr); }

    void schedule()
    {
        if (!std::exchange(m_scheduled, true))
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    /// Whether the widget is shown.
    static bool update(QWidget* widget, Node& node)
    {
        if (node.m_retired || node.m_resting)
            return false;
        try {
            if (!node.m_visibleWhen.empty()) {
                // Equal means out of step: to be shown yet collapsed, or to be hidden yet not
                // collapsed. Only then is anything switched and laid out again.
                if (const bool shown = allHold(node.m_visibleWhen); shown == isCollapsed(widget)) {
                    switchKeepingFocus(widget, &QWidget::setVisible, shown);
                    relayout(widget);
                }
            }
            if (isCollapsed(widget))
                return false;
            // Compares with the widget's own disabled flag, as isEnabled() is also false when only
            // a parent is disabled.
            if (!node.m_enabledWhen.empty()) {
                if (const bool enabled = allHold(node.m_enabledWhen);
                    enabled == widget->testAttribute(Qt::WA_ForceDisabled))
                    switchKeepingFocus(widget, &QWidget::setEnabled, enabled);
            }
            // The size is read anew each round, so a binding added by another runs in the same
            // pass. One that throws skips those after it until the next pass.
            for (size_t i = 0; i < node.m_bindings.size(); ++i)
                node.m_bindings[i]();
        } catch (const std::exception&) {
            // A record of the wrong shape spoils one control, and is reported once.
            if (!std::exchange(node.m_failed, true))
                reportFailure(widget, Error::current());
        }
        // A binding may have retired its own widget, whose children are then left unread. After a
        // failure the children are still refreshed.
        return !node.m_retired;
    }

    static void tellRetired(QWidget* widget)
    {
        // Children are told before their parent, and a child retired earlier is skipped, as it has
        // been told already.
        for (QWidget* child : childWidgets(widget)) {
            if (const Node* node = Node::of(child); !node || !node->m_retired)
                tellRetired(child);
        }
        if (Node* node = Node::of(widget))
            node->onRetired();
    }

    QList<QPointer<Box>> m_roots;
    QList<QPointer<QWidget>> m_retired;
    QList<QPointer<QWidget>> m_leaving; ///< hidden, and retired once the dialogs opened from them have closed
    bool m_stale = false;
    bool m_scheduled = false;
    bool m_flushing = false;
};

namespace {

/// The kit's widgets, found by a lookup rather than by dynamic_cast, which layout would otherwise do thousands of
/// times for each arrangement. UI thread only, as widgets are.
QHash<const QWidget*, Node*>& kitWidgets()
{
    static QHash<const QWidget*, Node*> widgets;
    return widgets;
}

} // namespace

void Node::enlist(const QWidget* widget, Node* node)
{
    kitWidgets().insert(widget, node);
}

void Node::delist(const QWidget* widget)
{
    // The table holds raw pointers and does not notice a deletion, so a widget must be delisted
    // before it is gone.
    kitWidgets().remove(widget);
}

Node* Node::of(const QWidget* widget)
{
    return widget ? kitWidgets().value(widget) : nullptr;
}

Box* Box::of(const QWidget* widget)
{
    Node* node = Node::of(widget);
    return node ? node->asBox() : nullptr;
}

bool Node::isRetired(const QWidget* widget)
{
    return Tree::isRetired(widget);
}

void Node::bind(Callback<void()> update)
{
    m_bindings.push_back(std::move(update));
}

void Node::bind(Condition condition, Callback<void(bool)> apply)
{
    // A constant condition is called once, here, and passed on as a plain bool.
    bind(condition.isConstant() ? Value<bool>(condition()) : Value<bool>(condition), std::move(apply));
}

void Box::add(QWidget* child)
{
    if (!child)
        return;
    // Read first, because setParent() hides the child. It is shown again below unless it was
    // hidden on purpose.
    const bool collapsed = isCollapsed(child);
    child->setParent(this);
    if (!collapsed && isVisible())
        child->show();
    relayout(this);
}

QList<QWidget*> Box::shownChildren() const
{
    QList<QWidget*> result = childWidgets(this);
    result.removeIf(isCollapsed);
    return result;
}

QSize Box::sizeHint() const
{
    if (!m_naturalWidth)
        m_naturalWidth = measureWidth() + contentsMargins().left() + contentsMargins().right();
    // The height is left at 0 because it depends on the width; heightForWidth() gives it.
    return {*m_naturalWidth, 0};
}

int Box::heightForWidth(int width) const
{
    for (const QSize known : m_heights) {
        if (known.width() == width)
            return known.height();
    }
    const QMargins margins = contentsMargins();
    const int height =
        measureHeight(std::max(0, width - margins.left() - margins.right())) + margins.top() + margins.bottom();
    // Remembers two widths: after 300 and 280, asking for 320 drops 300.
    if (m_heights.size() == 2)
        m_heights.remove(0);
    m_heights.append({width, height});
    return height;
}

Sizing Box::effectiveSizing() const
{
    if (!m_fillsHeight)
        m_fillsHeight = childrenFillHeight();
    Sizing result = sizing;
    result.fillsHeight |= *m_fillsHeight;
    return result;
}

bool Box::childrenFillHeight() const
{
    return std::ranges::any_of(shownChildren(), [](QWidget* child) { return sizingOf(child).fillsHeight; });
}

int Box::measureWidth() const
{
    int width = 0;
    for (QWidget* child : shownChildren())
        width = std::max(width, naturalWidthOf(child));
    return width;
}

int Box::measureHeight(int width) const
{
    int height = 0;
    for (QWidget* child : shownChildren())
        height = std::max(height, heightOf(child, widthWithin(child, width)));
    return height;
}

void Box::arrange(QRect area)
{
    for (QWidget* child : shownChildren())
        placeWithin(child, area);
}

bool Box::event(QEvent* event)
{
    const bool isRoot = event->type() == QEvent::Show && !Box::of(parentWidget());
    // The bindings come first, so that the first arrangement already has their contents.
    if (isRoot)
        refresh(this);
    if (isRoot || event->type() == QEvent::Resize)
        Tree::arrange(this);
    else if (event->type() == QEvent::LayoutRequest)
        relayout(this);
    return QWidget::event(event);
}

Sizing sizingOf(const QWidget* widget)
{
    const Node* node = Node::of(widget);
    Sizing result = node ? node->effectiveSizing() : Sizing();
    // A fixed height, a ratio or a maximum height overrules filling. A negative width or height
    // means that none is set.
    if (result.height >= 0 || result.aspectRatio > 0 || result.maxHeight < QWIDGETSIZE_MAX)
        result.fillsHeight = false;
    if (result.width >= 0)
        result.fillsWidth = false;
    return result;
}

int naturalWidthOf(const QWidget* widget)
{
    const Sizing sizing = sizingOf(widget);
    // A widget without a size hint reports -1, which becomes 0 here.
    return std::clamp(sizing.width >= 0 ? sizing.width : widget->sizeHint().width(), 0, sizing.maxWidth);
}

int heightOf(const QWidget* widget, int width)
{
    const Sizing sizing = sizingOf(widget);
    // A ratio goes before a fixed height, then the height for this width, then the hint: 320 wide
    // at 1.6 gives 200. The maximum wins over the minimum.
    int height = sizing.aspectRatio > 0 ? qRound(width / sizing.aspectRatio) : sizing.height;
    if (height < 0)
        height = widget->heightForWidth(width);
    if (height < 0)
        height = widget->sizeHint().height();
    return std::min(std::max(height, sizing.minHeight), sizing.maxHeight);
}

int widthWithin(const QWidget* widget, int available)
{
    const Sizing sizing = sizingOf(widget);
    const bool aligned = sizing.alignment & Qt::AlignHorizontal_Mask;
    const bool natural = sizing.hugs || sizing.width >= 0 || (aligned && !sizing.fillsWidth);
    // With 500 available, a natural width of 120 and a maximum of 300, a hugging widget gets 120
    // and others 300.
    return std::min(available, natural ? naturalWidthOf(widget) : sizing.maxWidth);
}

void place(QWidget* widget, QRect geometry)
{
    geometry.setSize(geometry.size().expandedTo({0, 0}));
    if (widget->geometry() != geometry)
        widget->setGeometry(geometry);
    // Needed even if the geometry is unchanged, as no Resize event comes then and the box may have
    // been invalidated.
    if (auto* box = Box::of(widget))
        Tree::arrange(box);
}

void placeWithin(QWidget* widget, QRect area)
{
    const Sizing sizing = sizingOf(widget);
    const int width = widthWithin(widget, area.width());
    const bool natural = !sizing.fillsHeight
        && (sizing.hugs || sizing.height >= 0 || sizing.aspectRatio > 0 || sizing.alignment & Qt::AlignVertical_Mask);
    const int height = std::min(area.height(), natural ? heightOf(widget, width) : sizing.maxHeight);
    // A width of 120 in an area of 500 leaves 380: centred it starts at 190, right-aligned at 380,
    // otherwise at 0.
    const auto offset = [&](int room, Qt::Alignment middle, Qt::Alignment end) {
        return sizing.alignment & middle ? room / 2 : sizing.alignment & end ? room : 0;
    };
    place(widget,
        {area.x() + offset(area.width() - width, Qt::AlignHCenter, Qt::AlignRight),
            area.y() + offset(area.height() - height, Qt::AlignVCenter, Qt::AlignBottom), width, height});
}

void relayout(QWidget* widget)
{
    Tree::instance().invalidate(widget);
}

void refresh(QWidget* widget)
{
    Tree::instance().refresh(widget);
}

void flushUpdates()
{
    Tree::instance().flush();
}

void retire(QWidget* widget)
{
    if (widget)
        Tree::instance().retire(widget);
}

void retireOutliving(QWidget* widget)
{
    if (!widget)
        return;
    const QPointer<QWidget> part(widget);
    Tree::instance().retire(widget);
    // Without a parent it is no longer deleted along with what was around it. It stays in the
    // retired list until it is free.
    if (part && Tree::isInUse(part))
        part->setParent(nullptr);
}

void retireAfterDialogs(QWidget* widget)
{
    if (widget)
        Tree::instance().retireAfterDialogs(widget);
}

void setResting(QWidget* widget, bool resting)
{
    Tree::setResting(widget, resting);
}

void deleteUnusedRetired()
{
    Tree::instance().deleteUnused();
}

QColor textColorOf(const QWidget* widget, Color color, Color fallback)
{
    // The nearest foreground counts, and only if no colour was given. OnSurface stands for the
    // default, so the caller's fallback replaces it.
    for (const QWidget* around = widget; around && color == Color(); around = around->parentWidget()) {
        if (const Node* node = Node::of(around); node && node->foreground != Color())
            color = node->foreground == Color(Tone::OnSurface) ? fallback : node->foreground;
    }
    return (color == Color() ? fallback : color).withOpacity(widget->isEnabled() ? 1 : 0.42).resolve();
}

} // namespace dizur
