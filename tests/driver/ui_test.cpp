#include "driver/ui_test.h"

#include "widgets/kit/label.h"
#include "widgets/kit/picture.h"

#include <QDeadlineTimer>

namespace dizur {
namespace {

class HostPage : public Page {
public:
    explicit HostPage(const View& body) { setBody(body); }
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
    waitUntil([this] { return m_window->isActiveWindow(); });
}

void UiTest::showPage(Page* page)
{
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
    return m_host && m_host->isShown() ? *m_host : showView({});
}

void UiTest::closeWindow()
{
    if (!m_window)
        return;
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
    EXPECT_TRUE(ended) << "a task outlived the test";
    drainEvents();
    m_window.reset();
    clearPictureCache();
    WorkshopTheme::setDark(true);
}

void UiTest::restart()
{
    closeWindow();
    sandbox.restart();
}

void UiTest::TearDown()
{
    closeWindow();
}

} // namespace dizur
