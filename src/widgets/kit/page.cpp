#include "widgets/kit/page.h"

#include "widgets/kit/buttons.h"
#include "widgets/kit/label.h"
#include "widgets/kit/progress.h"
#include "widgets/kit/window.h"

#include <QPainter>

namespace dizur {
namespace {

Callback<QString()>& readingsReason()
{
    static Callback<QString()> reason;
    return reason;
}

} // namespace

void explainServerReadingsWith(Callback<QString()> reason)
{
    readingsReason() = std::move(reason);
}

Page::Page()
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::ClickFocus);
    add(column({m_titleBar, m_notice, view(m_body).grow(), m_bottomBar}).gap(0).widget());
    m_actions->setParent(this);
    m_actions->hide();
}

void Page::setTitle(Text title, Text subtitle)
{
    const View bar =
        row()
            .gap(0)
            .padding({8, 4, 12, 4})
            .minHeight(56)
            .of({
                iconButton(Icon::ArrowBack, u"Tillbaka"_s, [this] { return goBack(); }).visibleWhen([this] {
                    return canGoBack();
                }),
                column({text(std::move(title)).size(19).bold().letterSpacing(0.15).lines(1),
                           caption(std::move(subtitle)).lines(1)})
                    .gap(0)
                    .padding({8, 0})
                    .grow(),
                FlowView(m_actions).gap(4).alignItems(Qt::AlignRight),
            });
    m_actions->show();
    m_titleBar->rebuild([&] {
        return column({panel(bar).background(Tone::TitleBar), panel().background(Tone::OutlineVariant).height(1)})
            .gap(0);
    });
}

void Page::setActions(const Views& actions)
{
    for (const View& action : actions)
        m_actions->add(action.widget());
}

void Page::showsServerReadings(Condition shown)
{
    const Text reason = [shown] {
        const Callback<QString()>& why = readingsReason();
        return why && shown() ? why() : QString();
    };
    const AnyView notice = padded({16, 8, 16, 0}, banner(Tone::WarningContainer, Icon::CloudOff, reason));
    m_notice->add(notice.visibleWhen([reason] { return !reason().isEmpty(); }).widget());
}

void Page::setBody(const View& body)
{
    m_body->add(body.widget());
}

void Page::setBottomBar(const View& bar)
{
    const View strip = column({divider(), panel(bar).background(Tone::TitleBar).padding(4)}).gap(0);
    m_bottomBar->add(strip.widget());
    strip.widget()->setObjectName("bottom-bar"); // the window keeps its snack bars above it
    // The strip comes and goes with the bar, whose own condition is not read while the strip is hidden.
    m_bottomBar->bind([bar, strip] {
        refresh(bar.widget());
        if (const bool wanted = !bar.widget()->isHidden(); strip.widget()->isHidden() == wanted) {
            strip.widget()->setVisible(wanted);
            relayout(strip.widget());
        }
    });
}

void Page::setFloating(const View& button)
{
    const View corner = padded(16, button).align(Qt::AlignRight | Qt::AlignBottom);
    corner.widget()->setObjectName("floating-button"); // the window keeps its snack bars off it
    m_body->add(corner.widget());
    bind([this, floating = corner.widget()] {
        if (m_body->children().last() != floating)
            floating->raise();
    });
}

void Page::attach(Surface& opener)
{
    PageStack* stack = ancestorOf<PageStack>(&opener);
    m_fullWindow |= !stack;
    if (!m_fullWindow)
        return stack->push(this);
    onKey(Qt::Key_Escape, [this] { return requestDismiss(); });
    Window::current()->addOverlay(this, &opener);
}

bool Page::returnToStart()
{
    bool returned = returnToFirstView();
    // Not findChildren<Page*>(), which would take every widget: a page declares no meta-object of its own.
    for (QWidget* part : findChildren<QWidget*>()) {
        if (auto* shown = dynamic_cast<Page*>(part))
            returned = shown->returnToFirstView() || returned;
    }
    return returned;
}

bool Page::canGoBack() const
{
    const auto* stack = ancestorOf<PageStack>(this);
    return m_fullWindow || (stack && stack->pages().size() > 1);
}

Task<bool> Page::goBack()
{
    return m_fullWindow ? requestDismiss() : ancestorOf<PageStack>(this)->back();
}

void Page::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), WorkshopTheme::color(Tone::Page));
}

PageStack::PageStack()
{
    sizing.fillsWidth = sizing.fillsHeight = true;
    bind([this] {
        const QList<Page*> all = pages();
        for (Page* page : all) {
            if (const bool onTop = page == all.last(); page->isHidden() == onTop) {
                onTop ? page->show() : hideReleasingFocus(page);
                relayout(page);
            }
        }
    });
}

void PageStack::push(Page* page)
{
    // Hidden at once, so that a page which is covered from the start is never read or started.
    for (Page* below : pages())
        hideReleasingFocus(below);
    add(page);
    if (isVisible())
        page->setFocus();
    stateChanged();
}

void PageStack::reset(Page* page)
{
    for (Page* old : pages())
        old->close();
    push(page);
}

QList<Page*> PageStack::pages() const
{
    QList<Page*> result;
    for (QObject* child : children()) {
        if (auto* page = dynamic_cast<Page*>(child); page && page->isShown())
            result.append(page);
    }
    return result;
}

Task<bool> PageStack::back()
{
    const QList<Page*> all = pages();
    return all.size() > 1 ? all.last()->requestDismiss() : ready(false);
}

} // namespace dizur
