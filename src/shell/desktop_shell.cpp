#include "shell/desktop_shell.h"

#include "widgets/kit/window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace dizur {
namespace {

const QString homeRoute = u"/stock/overview"_s;

/// Falls from the sidebar onto the page that it covers.
class Shadow : public Widget<> {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QLinearGradient fade(0, 0, width(), 0);
        fade.setStops({{0, QColor::fromRgba(0x33000000)}, {1, Qt::transparent}});
        QPainter(this).fillRect(rect(), fade);
    }
};

} // namespace

DesktopShell::DesktopShell(AppSettings settings, Callback<void()> reload)
    : m_context{settings, std::move(reload),
          [this](QString route, std::optional<QString> arguments) { openRoute(route, arguments); }},
      m_server(*this, settings),
      m_menu{.route = homeRoute}
{
    const View bar = sidebar(settings, m_menu, m_server, m_context.open);
    const View shadow = make<Shadow>().visibleWhen([this] { return isNarrow() && m_menu.expanded; });
    m_sidebar = bar.widget();
    m_shadow = shadow.widget();
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* layer : std::initializer_list<QWidget*>{m_pages, m_shadow, m_sidebar})
        add(layer);
    bind(&m_menu.expanded, [this](bool expanded) { slideSidebar(expanded); });

    for (const QString& route : {u"/"_s, u"/stock"_s, homeRoute})
        m_pages->push(pageFor(route, {}, m_context));
    qApp->installEventFilter(this);
}

Task<> DesktopShell::start()
{
    m_server.start();
    return ready();
}

bool DesktopShell::isNarrow() const
{
    return window()->width() < 760;
}

void DesktopShell::openRoute(const QString& route, const std::optional<QString>& arguments)
{
    if (isNarrow())
        m_menu.expanded = false;
    if (route == m_menu.route && !arguments)
        return;
    m_menu.route = route;
    m_pages->reset(pageFor(route, arguments.value_or(QString()), m_context));
}

Task<> DesktopShell::mouseBack()
{
    const bool closedAPage = co_await m_pages->back();
    if (!closedAPage && isShown() && m_menu.route != homeRoute)
        openRoute(homeRoute, std::nullopt);
}

bool DesktopShell::eventFilter(QObject* target, QEvent* event)
{
    // The native window sees each press once, before any widget does.
    if (event->type() == QEvent::MouseButtonPress && target->isWindowType()
        && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && Window::current()->isWithinReach(this))
        perform(this, [this] { return mouseBack(); });
    return false;
}

void DesktopShell::slideSidebar(bool expanded)
{
    if (!m_expansion)
        return;
    animate(this, 180, [this, from = *m_expansion, expanded](double progress) {
        m_expansion = std::lerp(from, expanded ? 1.0 : 0.0, progress);
        relayout(this);
    });
}

void DesktopShell::arrange(QRect area)
{
    const bool narrow = isNarrow();
    if (!m_expansion) {
        m_menu.expanded = !narrow;
        m_expansion = m_menu.expanded;
    }
    const int rail = narrow ? 64 : 72;
    const int full = narrow ? std::clamp(qRound(area.width() * 0.78), 220, 300) : 270;
    const int width = qRound(std::lerp(rail, full, *m_expansion));
    place(m_pages, area.adjusted(narrow ? rail : width, 0, 0, 0));
    place(m_shadow, {width, 0, 14, area.height()});
    if (m_sidebar->width() != width)
        stateChanged();
    place(m_sidebar, {0, 0, width, area.height()});
}

} // namespace dizur
