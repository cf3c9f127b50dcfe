#pragma once

#include "budget.h"
#include "driver/ui_driver.h"
#include "support/testing.h"

namespace dizur {

/// The median time from a key to the painted result, in milliseconds. It types the end of "sortiment 1234" and deletes
/// it again, so that most keys change what a search finds.
inline double keyPressTime(UiDriver& driver, const Target& field)
{
    const QString query = "sortiment 1234";
    driver.click(field);
    int pressed = 0;
    const auto pressAndPaint = [&] {
        const int step = pressed++ % 8;
        driver.press(step < 4 ? QKeySequence(query.right(4).at(step)) : QKeySequence(Qt::Key_Backspace));
        drainEvents();
    };
    driver.type(field, query.chopped(4));
    return millisecondsOf(pressAndPaint, 41);
}

} // namespace dizur
