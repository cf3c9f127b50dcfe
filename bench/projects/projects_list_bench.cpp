/*
 * Shows the project list with 200,000 projects, twice in a row, and holds the stall of each
 * reading and then a scrolled frame to 16. The fixture prepares one fixed answer, which the test
 * holds until the screen has asked for it, so that building the rows is not counted.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/projects/projects_screen.h"
#include "widgets/kit/scrolling.h"

namespace dizur {

/// 200,000 projects, a tenth of them done, as many years of a busy workshop's repairs.
class ManyProjects : public UiTest {
protected:
    ManyProjects()
    {
        JsonList rows;
        rows.reserve(count);
        for (int id = 1; id <= count; ++id) {
            // Every tenth project is done, 20,000 in all, and every third is a build.
            rows.append(Json::object({{"id", id}, {"owner_id", workshop.user["id"]},
                {"title", u"Förstärkare nr "_s + intText(id)}, {"project_type", id % 3 ? "repair" : "build"},
                {"status", id % 10 ? "active" : "done"}, {"goal", "Brummar på vänster kanal efter uppvärmning."},
                {"updated_at", "2026-11-02T16:05:11.000000Z"}, {"ai_summary", nullptr}}));
        }
        workshop.on("GET /api/projects", Json(std::move(rows)));
    }

    static constexpr int count = 200'000;
    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

TEST_F(ManyProjects, TheListOf200000StaysWithinAFrame)
{
    const QString list = u"GET /api/projects"_s;
    for (int run = 0; run < 2; ++run) {
        workshop.hold(list);
        show<ProjectsScreen>(settings, false);
        // Requests are counted from the start of the test, so the second round has to wait for the
        // second one. Waiting for one again would return at once, before the new screen had asked.
        workshop.waitFor(list, run + 1);
        const double stall = longestStallOf([&] {
            workshop.release();
            see("Förstärkare nr 1");
            settle();
        });
        budget(run ? "Longest stall while 200,000 projects are read again"
                   : "Longest stall while 200,000 projects are read",
            stall, 16);
    }
    Scroller* scroller = ancestorOf<Scroller>(see("Förstärkare nr 1"));
    budget("A scrolled frame of 200,000 projects", scrolledFrameTime(scroller), 16);
    workshop.forgetRequests();
}

} // namespace dizur
