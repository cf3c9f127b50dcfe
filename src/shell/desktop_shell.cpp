#include "shell/desktop_shell.h"

#include "screens/account/session_expired_screen.h"
#include "services/api/server_reachability.h"
#include "services/api/token_refresh.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/refusal.h"
#include "widgets/kit/window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace dizur {
namespace {

const QString homeRoute = u"/stock/overview"_s;
const QString loginOffer = u"Din Dizur-session behöver förnyas."_s;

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
      m_menu{.route = homeRoute},
      m_sessionEndings(sessionEndings())
{
    const View bar = sidebar(settings, m_menu, m_server, m_context.open);
    const View shadow = make<Shadow>().visibleWhen([this] { return isNarrow() && m_menu.expanded; });
    m_sidebar = bar.widget();
    m_shadow = shadow.widget();
    m_shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* layer : std::initializer_list<QWidget*>{m_pages, m_shadow, m_sidebar})
        add(layer);
    bind(&m_menu.expanded, [this](bool expanded) { slideSidebar(expanded); });
    // Whatever screen met the ended session, the offer to log in again stands above it and its dialogs.
    bind([this] {
        if (std::exchange(m_sessionEndings, sessionEndings()) != m_sessionEndings && !m_renewing)
            offerLogin();
    });

    for (const QString& route : {u"/"_s, u"/stock"_s, homeRoute})
        m_pages->push(pageFor(route, {}, m_context));
    qApp->installEventFilter(this);
}

Task<> DesktopShell::start()
{
    m_server.start();
    return ready();
}

void DesktopShell::onClosed()
{
    m_server.stop();
    if (Window::current())
        Window::current()->hideSnack(loginOffer);
}

void DesktopShell::offerLogin()
{
    showMessage(loginOffer, u"Logga in igen"_s, [this] { return renewSession(); }, true);
}

Task<> DesktopShell::renewSession()
{
    const auto renewing = m_renewing.hold();
    const bool renewed = co_await open<SessionExpiredScreen>(m_context.settings) == true;
    if (!isShown())
        co_return;
    if (!renewed) {
        offerLogin();
        co_return;
    }
    // What the ended session refused may be pressed again now; its words would only say what no longer holds.
    withdrawRefusals([](const QString& shown) { return tellsOfEndedSession(shown); });
    announceSessionRenewal();
    // The new tokens already serve the open screens, so staying is safe when the reload would discard input.
    const Question reloading{
        .title = u"Ladda om Dizur?"_s,
        .message = u"Du är inloggad igen. Det du har fyllt i men inte sparat försvinner om Dizur laddas om nu. "
                   u"Välj Avbryt för att fortsätta där du var och spara det först."_s,
        .accept = u"Ladda om"_s,
    };
    if (co_await mayDiscardUnsavedInput(*this, reloading) && isShown())
        m_context.reload();
}

bool DesktopShell::isNarrow() const
{
    return window()->width() < 760;
}

void DesktopShell::openRoute(const QString& route, const std::optional<QString>& arguments)
{
    if (isNarrow())
        m_menu.expanded = false;
    if (route == m_menu.route && !arguments) {
        // Nothing is navigated, but a page that has moved on to another of its own views goes back to the route's.
        if (const QList<Page*> pages = m_pages->pages(); !pages.isEmpty())
            pages.last()->returnToStart();
        return;
    }
    run(showRoute(route, arguments));
}

Task<> DesktopShell::showRoute(QString route, std::optional<QString> arguments)
{
    if (!co_await mayDiscardUnsavedInput(*this) || !isShown())
        co_return;
    m_menu.route = route;
    m_pages->reset(pageFor(route, arguments.value_or(QString()), m_context));
}

Task<> DesktopShell::mouseBack()
{
    // A page that holds input asks before it closes; the user's "Avbryt" keeps it, and with it the pages below it,
    // rather than going on to the overview, which would ask again and close them all.
    const QList<Page*> pages = m_pages->pages();
    const bool asks = pages.size() > 1 && pages.last()->holdsUnsavedInput();
    const bool closedAPage = co_await m_pages->back();
    if (!closedAPage && !asks && isShown() && m_menu.route != homeRoute)
        openRoute(homeRoute, std::nullopt);
}

bool DesktopShell::eventFilter(QObject* target, QEvent* event)
{
    // The native window sees each press once, before any widget does.
    if (event->type() != QEvent::MouseButtonPress || !target->isWindowType() || !Window::current()->isWithinReach(this))
        return false;
    const auto& press = *static_cast<QMouseEvent*>(event);
    if (press.button() != Qt::BackButton)
        return closeNarrowSidebar(press);
    perform(this, [this] { return mouseBack(); });
    // Taken: the question that it may open is not to be answered by the same press.
    return true;
}

/// A narrow sidebar lies over the page, so a press beside it only closes it and reaches nothing underneath.
bool DesktopShell::closeNarrowSidebar(const QMouseEvent& press)
{
    const QPoint at = mapFromGlobal(press.globalPosition().toPoint());
    if (!isNarrow() || !m_menu.expanded || !rect().contains(at) || m_sidebar->geometry().contains(at))
        return false;
    m_menu.expanded = false;
    stateChanged();
    return true;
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
