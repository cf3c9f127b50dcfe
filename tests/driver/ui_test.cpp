#include "driver/ui_test.h"

#include "services/api/server_reachability.h"
#include "support/stand_in_server.h"
#include "widgets/kit/label.h"
#include "widgets/kit/picture.h"

#include <QDeadlineTimer>

namespace dizur {
namespace {

class HostPage : public Page {
public:
    explicit HostPage(const View& body) : m_empty(!body) { setBody(body); }

    // The hold is taken before Page::run() is called, so the page counts as busy from this call
    // on, not first when the task gets going.
    void run(Task<> task) override { Page::run(whileHolding(std::move(task), m_running.hold())); }

    /// Then only the test can have opened what covers it.
    bool isIdle() const { return m_empty && !m_running; }

private:
    // Static and with parameters by value, so that the coroutine's frame owns both: the hold lasts
    // as long as the task is awaited.
    static Task<> whileHolding(Task<> task, [[maybe_unused]] BusyFlag::Hold hold) { co_await task; }

    bool m_empty;
    BusyFlag m_running;
};

/// As wide as the shell's sidebar.
class SidebarRoom : public Box {
protected:
    int measureWidth() const override { return window()->width() < 760 ? 64 : 270; }
};

class TestWindow : public Window {
public:
    QPointer<QWidget> sidebar = new SidebarRoom;

protected:
    // The sidebar's width follows the window's (64 below 760, else 270), so a new width makes it
    // measure again before the content is laid out. Since m_width starts at 0, the first real
    // width counts as a change.
    void arrange(QRect area) override
    {
        if (std::exchange(m_width, area.width()) != area.width())
            relayout(sidebar);
        Window::arrange(area);
    }

private:
    int m_width = 0;
};

} // namespace

Task<bool> FakeDestinations::open(Surface&, AppSettings, Destination destination)
{
    visits.push_back(std::move(destination));
    return ready(result);
}

View FakeDestinations::embed(const AppSettings&, const Embedded& part)
{
    embedded.push_back(part);
    return text(u"(inbäddad del)"_s);
}

UiTest::UiTest()
{
    setAnimationsEnabled(false);
    WorkshopTheme::install();
}

void UiTest::useWindow(std::unique_ptr<Window> window)
{
    m_window = std::move(window);
    m_window->resize(1280, 800);
    m_window->show();
    m_window->activateWindow();
    // Keys go to the active window, so a step taken before this could miss it.
    waitUntil([this] { return m_window->isActiveWindow(); });
}

void UiTest::showPage(Page* page)
{
    // m_pages is set only here, so show() is for tests that have not put in a window of their own
    // with useWindow().
    if (!m_window) {
        auto window = std::make_unique<TestWindow>();
        m_pages = new PageStack;
        window->setContent([&] {
            return row({panel(window->sidebar.data()).background(Tone::SurfaceLow).fill(), m_pages.data()})
                .gap(0)
                .stretchItems();
        });
        useWindow(std::move(window));
    }
    m_pages->reset(page);
    drainEvents();
}

Page& UiTest::showView(const View& body)
{
    return *(m_host = show<HostPage>(body));
}

Page& UiTest::host()
{
    // After showView() with a body, this is that page, body and all, for as long as it is shown.
    return m_host && m_host->isShown() ? *m_host : showView({});
}

int UiTest::routesAwaitedByTest() const
{
    // The cast holds because showView() alone sets m_host, and to a HostPage. The answer is 0 or
    // 1: a page with a body or a running task may itself await the route, so then none is put down
    // to the test.
    const auto* page = static_cast<const HostPage*>(m_host.data());
    return page && page->isShown() && page->isIdle() && Surface::awaitedRoutes() > 0;
}

bool UiTest::closingAsks()
{
    if (m_window->close()) {
        m_window->show();
        m_window->activateWindow();
        waitUntil([this] { return m_window->isActiveWindow(); });
        return false;
    }
    const QString question = u"Kasta ändringarna?"_s;
    see(question);
    click("Avbryt");
    seeGone(question);
    return m_window->isVisible();
}

void UiTest::closeWindow()
{
    if (!m_window)
        return;
    // The content goes first while the window stays, so that tasks can end before it is destroyed.
    // Each real second of waiting moves the sandbox's clock ten minutes on, which wakes those that
    // sleep on it.
    m_window->setContent({});
    // A task that is left after a second waits for the clock.
    QDeadlineTimer patience(1000);
    const bool ended = eventually([&] {
        if (patience.hasExpired()) {
            sandbox.clock.advance(10min);
            patience.setRemainingTime(1000);
        }
        return Surface::runningTasks() == 0;
    });
    // Does not stop the function: the window, the picture cache and the theme are put back for the
    // next test even when a task is stuck.
    EXPECT_TRUE(ended) << "a task outlived the test";
    drainEvents();
    m_window.reset();
    clearPictureCache();
    WorkshopTheme::setDark(true);
}

void UiTest::pressSpoiling(
    StandInServer& server, const CreatingWrite& write, const QString& route, const ServerAnswer& answer)
{
    const qsizetype before = server.count(route);
    server.replaceNextAnswer(route, answer);
    click(write.button);
    waitUntil([&] { return server.count(route) > before; });
}

void UiTest::checkUnclearWrites(StandInServer& server, const QList<CreatingWrite>& writes)
{
    const Target mayBeStored = containing(u"kan redan vara"_s);
    for (const CreatingWrite& write : writes) {
        for (const ServerAnswer& spoiled : {ServerAnswer::drop(), ServerAnswer::error(500, u"Internt fel."_s)}) {
            SCOPED_TRACE((write.name + u", "_s + QString::number(spoiled.status)).toStdString());
            write.fill();
            // What the last write said must not stand for what this one says.
            if (shows(mayBeStored)) {
                sandbox.clock.advance(10s);
                seeGone(mayBeStored);
            }
            // Read after fill(), which may send requests of its own. With 3 stored before, the
            // spoiled press must make it 4 and the repeated one 5.
            const qsizetype stored = server.count(write.route);
            const qsizetype listed = server.count(write.listRoute);
            pressSpoiling(server, write, write.route, spoiled);
            see(mayBeStored);
            waitUntil([&] { return server.count(write.listRoute) > listed; });
            EXPECT_EQ(server.count(write.route), stored + 1);
            if (write.field.isEmpty())
                continue;
            EXPECT_EQ(valueOf(write.field), write.typed);

            // Taken before the second press, after which last() would give the repeated request.
            const Json first = server.last(write.route).json;
            click(write.button);
            if (!write.similar.isEmpty())
                click(write.similar);
            waitUntil([&] { return server.count(write.route) == stored + 2; });
            EXPECT_EQ(server.last(write.route).json, first);
        }
    }
}

void UiTest::checkSilentRefusals(StandInServer& server, const QString& route, const QString& field,
    const QString& button, const QStringList& refused)
{
    const QStringList asOpened = shownTexts();
    const qsizetype sent = server.count(route);
    for (const QString& typed : refused) {
        SCOPED_TRACE(typed.toStdString());
        type(field, typed);
        press(Qt::Key_Return);
        EXPECT_FALSE(isEnabled(button));
        EXPECT_EQ(valueOf(field), typed);
        EXPECT_EQ(shownTexts(), asOpened);
        EXPECT_EQ(snackTexts(), QStringList());
    }
    EXPECT_EQ(server.count(route), sent);
}

void UiTest::checkFailedReadsBeforeWrites(StandInServer& server, const QList<CreatingWrite>& writes)
{
    const Target mayBeStored = containing(u"kan redan vara"_s);
    // A connection dropped before any answer is not among them: Qt may send a read again by itself on a reused one.
    const std::pair<ServerAnswer, QString> failedReads[] = {
        {ServerAnswer::error(500, u"Internt serverfel."_s), u"Internt serverfel."_s},
        {ServerAnswer::error(503, u"Servern startar om."_s), u"Servern startar om."_s},
        {ServerAnswer::bytes("[{").withHeader("Content-Length", "90").withHeader("Connection", "close"),
            u"Anslutningen till servern bröts."_s},
    };
    for (const CreatingWrite& write : writes) {
        for (const auto& [failure, told] : failedReads) {
            SCOPED_TRACE((write.name + u", "_s + told).toStdString());
            write.fill();
            // The replaced answer is that of the list, so the press must end there: this count may
            // not move.
            const qsizetype sent = server.count(write.route);
            pressSpoiling(server, write, write.listRoute, failure);
            see(told);
            EXPECT_FALSE(shows(mayBeStored));
            EXPECT_EQ(valueOf(write.field), write.typed);
            EXPECT_EQ(server.count(write.route), sent);
        }
        SCOPED_TRACE(write.name.toStdString());
        // The form is not filled in again: it still holds what the last failed read left in it.
        // Now the read gets through and the write itself fails.
        server.replaceNextAnswer(write.route, ServerAnswer::error(500, u"Internt serverfel."_s));
        click(write.button);
        see(mayBeStored);
        EXPECT_EQ(valueOf(write.field), write.typed);
    }
}

void UiTest::answerNewestFirst(StandInServer& server, const QString& route)
{
    // The answers must be held already. The fall in running tasks shows that the newest has been
    // dealt with; releasing the rest before that would lose the order.
    const int running = Surface::runningTasks();
    server.releaseLatest(route);
    waitUntil([&] { return Surface::runningTasks() < running; });
    server.release();
    settle();
}

void UiTest::shellFindsServerBack()
{
    setServerReachable(false);
    setServerReachable(true);
    announceServerReturn();
}

void UiTest::restart()
{
    // The window goes first, so that its tasks end in the sandbox they began in.
    closeWindow();
    sandbox.restart();
}

void UiTest::TearDown()
{
    closeWindow();
}

} // namespace dizur
