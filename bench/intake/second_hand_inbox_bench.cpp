/*
 * Measures whether the inbox screen stays within a frame when its list request is answered with
 * 200,000 finds. The answer is held until the screen has asked for it, so the timed part is the
 * reading and showing alone.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/intake/second_hand_inbox_screen.h"
#include "widgets/kit/scrolling.h"

namespace dizur {

TEST_F(UiTest, AnInboxOf200000FindsStaysWithinAFrame)
{
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    const AppSettings settings = workshop.signIn();
    JsonList finds;
    finds.reserve(200'000);
    for (int id = 1; id <= 200'000; ++id) {
        finds.append(Json::object({{"id", id}, {"title", u"Fynd nr "_s + intText(id)},
            {"source_place_name", "Loppis i Kvarnlo"}, {"quick_summary", "En låda med radiorör och kondensatorer."}}));
    }
    const QString list = u"GET /api/workshops/*/inbox"_s;
    workshop.on(list, Json(std::move(finds)));
    for (int run = 0; run < 2; ++run) {
        workshop.hold(list);
        show<SecondHandInboxScreen>(settings);
        // The count is a running total of requests: the second run waits for request 2, as request
        // 1 is already there from the first.
        workshop.waitFor(list, run + 1);
        const double stall = longestStallOf([&] {
            workshop.release();
            see("Fynd nr 1");
            settle();
        });
        budget(run ? "Longest stall while 200,000 received finds are read again"
                   : "Longest stall while 200,000 received finds are read",
            stall, 16);
    }
    budget("A scrolled frame of them", scrolledFrameTime(ancestorOf<Scroller>(see("Fynd nr 1"))), 16);
    workshop.forgetRequests();
}

} // namespace dizur
