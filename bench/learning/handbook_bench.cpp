/*
 * Measures the handbook screen with 200,000 published pictures: first the stall while they are
 * read, then a scrolled frame, then each key of a query. The steps share one screen, so each
 * starts from the state that the one before it left.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/learning/dummies_screen.h"
#include "widgets/kit/scrolling.h"

namespace dizur {
namespace {

using HandbookBench = UiTest;

/// The handbook's own articles are few and ship with the program; the pictures that users publish to it grow with
/// the workshop.
TEST_F(HandbookBench, TwoHundredThousandPublishedPicturesStayWithinAFrame)
{
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    JsonList published;
    published.reserve(200'000);
    for (Id id = 1; id <= 200'000; ++id) {
        published.append(Json::object({{"id", id}, {"project_id", 1}, {"project_image_id", id},
            {"title", u"Svullen kondensator nr "_s + intText(id)}, {"category", "Kondensatorer"},
            {"comment", "Toppen hade bulnat efter många år i värme."}}));
    }
    const QString list = u"GET /api/projects/dummies/contributions"_s;
    workshop.on(list, Json(std::move(published)));
    workshop.hold(list);
    show<DummiesScreen>(workshop.signIn());
    workshop.waitFor(list);
    const double stall = longestStallOf([&] {
        workshop.release();
        settle();
    });
    budget("Longest stall while 200,000 published pictures are read", stall, 16);
    Scroller* scroller = ancestorOf<Scroller>(see(containing("Kapslingar, footprint")));
    // Half of the furthest offset puts the view among the published pictures, which the next line
    // confirms before a frame is timed.
    scroller->scrollTo(scroller->maximumOffset() / 2);
    see(containing("Svullen kondensator nr"));
    budget("A scrolled frame of them", scrolledFrameTime(scroller), 16);
    scroller->scrollTo(0);
    const QString field = u"Sök t.ex. svullen kondensator, kallödning, Q17, polaritet..."_s;
    double key = 0;
    for (const QChar letter : u"nr 7"_s) {
        // The query grows as "n", "nr", "nr " and "nr 7", and each key is timed until the screen
        // has settled. The slowest of the four is kept, so one slow key can't hide in an average.
        key = std::max(key, longestStallOf([&] {
            type(field, valueOf(field) + letter);
            settle();
        }));
    }
    budget("Longest stall of a key of a query typed among them", key, 16);
    workshop.forgetRequests();
}

} // namespace
} // namespace dizur
