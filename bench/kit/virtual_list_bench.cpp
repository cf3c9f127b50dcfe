/*
 * Times opening a list of 100,000 rows, then a scrolled frame of it.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "widgets/kit/kit.h"

namespace dizur {

TEST_F(UiTest, VirtualListOfManyRows)
{
    QList<int> items(100'000);
    std::iota(items.begin(), items.end(), 0);
    const auto entry = [](int item) {
        return listRow(u"Rad "_s + intText(item))
            .subtitle(u"En rad text. "_s.repeated(item % 30))
            .leading(Icon::Memory)
            .asCard();
    };
    // Showing one row first keeps costs that arise once, on a first showing, out of the time
    // below.
    showView(entry(1));
    budget("Opening 100,000 rows of varying height", millisecondsOf([&] { showView(virtualList(&items, entry)); }), 50);
    budget("A scrolled frame", scrolledFrameTime(widget<Scroller>()), 16);
}

} // namespace dizur
