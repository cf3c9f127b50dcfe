#pragma once

#include "widgets/kit/dynamic.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// A screen: a title bar, with a back button when there is a page below, and a body.
/// A page may also be the body of another that only chooses between pages.
class Page : public Route {
public:
    Page();

    /// As when the route that shows it is chosen again: where it, or a page that it shows as its body, has moved on
    /// from the view that it opened with to another of its own, it goes back to that one. Tells whether one went back.
    bool returnToStart();

protected:
    /// A page with no title has no title bar.
    void setTitle(Text title, Text subtitle = {});
    /// The buttons at the right of the title bar. They continue on a second line in a narrow window.
    void setActions(const Views& actions);
    void setBody(const View& body);
    /// Stays at the foot of the page, under the body.
    void setBottomBar(const View& bar);
    /// Floats over the body's lower right corner; see floatingButton(). A list beneath it leaves room for it at its
    /// end.
    void setFloating(const View& button);

    /// Covers the sidebar too, as a viewer does. A page that a dialog opens always does.
    void setFullWindow() { m_fullWindow = true; }
    /// For a page that shows what it read from the server, while `shown` holds: once the server is found gone, it says
    /// beneath its title that this is what was last read (see explainServerReadingsWith()).
    void showsServerReadings(Condition shown = true);

    void attach(Surface& opener) override;
    void paintEvent(QPaintEvent* event) override;

    /// For a page with views of its own: goes back to the one that it opened with, and tells whether it was elsewhere.
    virtual bool returnToFirstView() { return false; }

private:
    bool canGoBack() const;
    Task<bool> goBack();

    Slot* m_titleBar = new Slot;
    Box* m_actions = new Flow(Flow::Kind::Wrap);
    Box* m_notice = new Box;
    Box* m_body = new Box;
    Box* m_bottomBar = new Box;
    bool m_fullWindow = false;
};

template <class Result>
using PageOf = Returning<Result, Page>;

/// Why what a page read from the server may no longer hold, as the running shell finds it: empty while the server
/// answers, and outside server mode. Every page that showsServerReadings() says it while it is not empty.
void explainServerReadingsWith(Callback<QString()> reason);

/// Pages on top of one another. Only the top one is shown and refreshed; those below keep their state.
class PageStack : public Box {
public:
    PageStack();

    void push(Page* page);
    /// Closes every page, without asking, and shows this one.
    void reset(Page* page);
    QList<Page*> pages() const;

    /// Closes the top page as its back button would. False when it is the only one, or refuses.
    Task<bool> back();
};

} // namespace dizur
