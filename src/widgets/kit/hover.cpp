/*
 * Shows an overlay on a box's content while the pointer or the focus is inside, calling
 * stateChanged() when either may have changed.
 */
#include "widgets/kit/hover.h"

#include <QApplication>

namespace dizur {
namespace {

class HoverArea : public Box {
public:
    HoverArea()
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // A null `now`, when focus leaves the application, counts as outside. Focus moving
            // between children changes nothing.
            if (const bool focused = isAncestorOf(now); std::exchange(m_focused, focused) != focused)
                stateChanged();
        });
    }

    bool isActive() const { return m_focused || underMouse(); }

protected:
    void enterEvent(QEnterEvent*) override { stateChanged(); }
    void leaveEvent(QEvent*) override { stateChanged(); }

private:
    bool m_focused = false;
};

} // namespace

AnyView ui::shownOnHover(const View& content, const View& overlay)
{
    auto* area = new HoverArea;
    area->add(content.widget());
    area->add(view(overlay).visibleWhen([area] { return area->isActive(); }).widget());
    return AnyView(area);
}

} // namespace dizur
