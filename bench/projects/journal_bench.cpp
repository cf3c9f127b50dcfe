/*
 * Opens a project with a very large journal and holds the first paint, a scrolled frame and a
 * search to their budgets. The fixture fills the workshop's tables before the screen is shown. The
 * test then holds the journal's answer, so that the timing runs from its release to the finished
 * paint.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/projects/journal/journal_browser.h"
#include "screens/projects/project_detail_screen.h"

namespace dizur {

/// 2,000 entries, five of them of 250 kB, with 500 pictures.
class LargeJournal : public UiTest {
protected:
    LargeJournal()
    {
        const QByteArray photo = samplePicture(1);
        for (int i = 0; i < 2000; ++i) {
            // Entries 1, 401, 801, 1201 and 1601 are the long ones: 44 characters 5,600 times
            // over. The others repeat the sentence 1 to 9 times.
            const QString text =
                u"Mätte 12,1 V över R12 med lasten inkopplad. "_s.repeated(i % 400 == 1 ? 5600 : 1 + i % 9);
            const Json entry = workshop.table("journal").add(
                Json::object({{"project_id", 2}, {"text", text}, {"content_json", encodeJournalContent({{text}})}}));
            if (i % 4 == 0)
                workshop.table("project_images")
                    .addFile(Json::object({{"project_id", 2}, {"log_entry_id", entry["id"]}}), photo);
        }
    }

    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

TEST_F(LargeJournal, OpensScrollsAndSearches)
{
    const QString journal = u"GET /api/projects/2/log"_s;
    workshop.hold(journal);
    ProjectWorkspace& workspace =
        show<ProjectDetailScreen>(settings, Project(workshop.table("projects").row(2)))->workspace();
    workshop.waitFor(journal);
    const auto paint = [&] {
        flushUpdates();
        rootWidget().repaint();
    };
    const auto answer = [&] {
        workshop.release();
        waitUntil([&] { return !workspace.isLoading(); });
        paint();
    };
    budget("From the journal's answer until it is painted", millisecondsOf(answer), 300);

    Scroller* list = ancestorOf<Scroller>(see("Nytt arbetssegment"));
    budget("A scrolled frame", scrolledFrameTime(list), 16);

    // The query is set and loaded outside the timing, so the budget covers only the change of
    // filter, the update and the paint.
    workspace.journalSearch = u"r12"_s;
    await(workspace.load());
    JournalBrowser& browser = workspace.area<JournalBrowser>();
    const auto search = [&] {
        browser.setFilter({JournalOriginFilter::Own});
        stateChanged();
        paint();
    };
    budget("Finding and showing the hits", millisecondsOf(search), 50);
    // The texts above hold R12 37,970 times, 28,000 of them in the five long entries. Counting
    // entries instead of occurrences would stay near 2,000 and fail here.
    EXPECT_GT(browser.hitCount(), 30'000);
}

} // namespace dizur
