#pragma once

#include "driver/ui_driver.h"
#include "support/sandbox.h"
#include "widgets/kit/page.h"
#include "widgets/kit/window.h"
#include "widgets/navigation/destinations.h"

namespace dizur {

/// Notes where a screen wanted to go, and goes nowhere.
class FakeDestinations : public Destinations {
public:
    Task<bool> open(Surface& opener, AppSettings settings, Destination destination) override;
    View embed(const AppSettings& settings, const Embedded& part) override;

    /// Waits until such a destination has been opened.
    template <class D>
    D opened() const
    {
        waitUntil([this] { return !visits.empty() && std::holds_alternative<D>(visits.back()); });
        return std::get<D>(visits.back());
    }

    std::vector<Destination> visits;
    std::vector<Embedded> embedded;
    bool result = false;

private:
    Replacement m_inForce{*this};
};

class StandInServer;
struct ServerAnswer;

/// A form that stores, changes or removes something on the server, for UiTest::checkUnclearWrites().
struct CreatingWrite {
    QString name;
    /// Shows the screen afresh and fills in the form, up to the press that sends it.
    std::function<void()> fill;
    QString button;
    /// The request that stores it, and the one that reads the list in which it shows.
    QString route;
    QString listRoute;
    /// A field of the form and what was typed in it.
    QString field;
    QString typed;
    /// The answer to the screen's own check for a similar record, where a stored one is found by it: a second press
    /// then asks that first.
    QString similar;
};

/// A window in a sandbox, with the room that the shell gives its pages.
class UiTest : public testing::Test, public UiDriver {
protected:
    UiTest();

    /// Shows a page in place of all others.
    template <class P, class... Args>
    P* show(Args&&... args)
    {
        auto* page = new P(std::forward<Args>(args)...);
        showPage(page);
        return page;
    }

    /// Shows a view, or a section, as the body of a page.
    Page& showView(const View& body);

    /// An empty page to open pages and dialogs from: `auto answer = host().open<MyDialog>();`
    Page& host();

    /// Closes everything, lets the running tasks end, and restarts the sandbox.
    void restart();

    /// What the shell does when its check finds the server healthy after missing it: serverReturns() grows.
    static void shellFindsServerBack();

    /// Closes everything before the members of a derived fixture go, so a held answer must have been released by then.
    void TearDown() override;

    QWidget& rootWidget() override { return *m_window; }
    int routesAwaitedByTest() const override;

    /// For each write, once with the answer lost and once with a 500, both after the server has stored it: the form
    /// says that it may already be stored, keeps what was typed and the list is read again; pressing once more sends
    /// the same request again at once, with whatever id or snapshot of the record the first one carried.
    void checkUnclearWrites(StandInServer& server, const QList<CreatingWrite>& writes);

    /// Types each of `refused` in the field of the open dialog and presses Enter: the dialog stays as it was, with what
    /// was typed, its button disabled and nothing said, and the server sees no request for `route`.
    void checkSilentRefusals(StandInServer& server, const QString& route, const QString& field, const QString& button,
        const QStringList& refused);

    /// For each write whose form reads what is stored (`listRoute`) just before it sends: with that read failing in
    /// each way that it can, the form shows the read's own error and keeps what was typed, nothing says that the change
    /// may be saved, and nothing is sent. The write itself answered with a 500 still says that it may be.
    void checkFailedReadsBeforeWrites(StandInServer& server, const QList<CreatingWrite>& writes);

    /// Sends the answer held last for `route` ahead of the others, and those once the task that awaited it has ended:
    /// the newer read answers first, and the older one after it.
    void answerNewestFirst(StandInServer& server, const QString& route);

    /// Presses the window's close button, and tells whether it asked before it would discard unsaved input. The
    /// question is declined; a window that closed at once is shown again.
    bool closingAsks();

    /// Makes this the window under test.
    void useWindow(std::unique_ptr<Window> window);

    Sandbox sandbox;
    FakeDestinations destinations;

private:
    void showPage(Page* page);
    void closeWindow();
    /// Presses the form's button with the next answer to `route` replaced, and waits until that request has come.
    void pressSpoiling(
        StandInServer& server, const CreatingWrite& write, const QString& route, const ServerAnswer& answer);

    std::unique_ptr<Window> m_window;
    QPointer<PageStack> m_pages;
    QPointer<Page> m_host;
};

} // namespace dizur
