/*
 * Holds the project screen to one frame of stall with 200,000 rows in each of its lists, and does
 * the same for the dialog that picks stock for the assistant. The first test serves prepared lists
 * and measures reading them and then showing each section. The second stores an offline copy of
 * the stock, then measures opening the dialog, typing a query and closing it.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "large_offline_copy.h"
#include "sample/sample_workshop.h"
#include "screens/projects/project_detail_screen.h"
#include "services/offline/offline_inventory_cache.h"

namespace dizur {
namespace {

/// A project of 200,000 journal entries, 200,000 stock movements and 200,000 AI messages: nothing in what the
/// server keeps of a project bounds them.
class LongProject : public UiTest {
protected:
    LongProject()
    {
        JsonList journal;
        JsonList movements;
        JsonList messages;
        for (int id = 1; id <= count; ++id) {
            const QString text = u"Mätte 12,1 V över R"_s + intText(id) + u" med lasten inkopplad."_s;
            // Short, for the stand-in server writes its answer on the UI thread.
            journal.append(Json::object({{"id", id}, {"text", text}}));
            // Lot ids run from 1 to 5,000 and start over, so each lot has 40 movements. Every
            // seventh movement adds one piece and the others take two.
            movements.append(Json::object({{"id", id}, {"project_id", 2}, {"lot_id", id % 5000 + 1},
                {"component_name", u"Motstånd nr "_s + intText(id)}, {"quantity_delta", id % 7 ? -2 : 1},
                {"unit_cost", 0.25}, {"created_at", "2026-11-02T16:05:11.000000Z"}}));
            // Questions and answers alternate: odd ids are the user's and even ones the
            // assistant's.
            messages.append(Json::object({{"id", id}, {"project_id", 2}, {"role", id % 2 ? "user" : "assistant"},
                {"content", u"Fråga nr "_s + intText(id)}, {"created_at", "2026-11-02T16:05:11.000000Z"}}));
        }
        workshop.on(journalList, Json(std::move(journal)));
        workshop.on("GET /api/projects/2/consumption", Json(std::move(movements)));
        workshop.on("GET /api/projects/2/ai/messages", Json(std::move(messages)));
    }

    static constexpr int count = 200'000;
    const QString journalList = u"GET /api/projects/2/log"_s;
    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

TEST_F(LongProject, ItsListsOf200000StayWithinAFrame)
{
    // Holding the journal alone is enough: the workspace is not done loading until it is released,
    // so the end of loading falls inside the measured stretch.
    workshop.hold(journalList);
    ProjectWorkspace& workspace =
        show<ProjectDetailScreen>(settings, Project(workshop.table("projects").row(2)))->workspace();
    workshop.waitFor(journalList);
    const double read = longestStallOf([&] {
        workshop.release();
        waitUntil([&] { return !workspace.isLoading(); });
        settle();
    });
    budget("Longest stall while a project of 200,000 entries, movements and messages is read", read, 16);
    for (const char* section : {"Förbrukat", "AI-chat", "Arbetsjournal"}) {
        const double shown = longestStallOf([&] {
            click(section);
            settle();
        });
        // The joined string is a temporary that lives until the call returns, so its c_str() is
        // valid only for the length of that call.
        budget((std::string("Longest stall while its section is shown: ") + section).c_str(), shown, 16);
    }
    workshop.forgetRequests();
}

/// The assistant's choice of stock, from an offline copy of 200,000 lots.
TEST_F(UiTest, TheAssistantsStockOf200000StaysWithinAFrame)
{
    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
    // The screen is given nothing but settings, so the cache has to be switched on and the copy
    // stored before it is shown.
    OfflineInventoryCache(settings).setEnabled(true);
    storeOfflineCopy(settings, 200'000);
    show<ProjectDetailScreen>(settings, Project(workshop.table("projects").row(2)));
    click("AI-chat");
    settle();
    const double opening = longestStallOf([&] {
        click("Välj lagerunderlag");
        see("Välj lagerunderlag för AI");
        settle();
    });
    budget("Longest stall while the assistant's choice of 200,000 lots opens", opening, 16);
    double key = 0;
    for (const QChar letter : u"0805"_s) {
        key = std::max(key, longestStallOf([&] {
            // Sets the present text plus one letter, so the query grows from 0 to 08, 080 and
            // 0805, with a search at each step.
            type("Sök bland valda lagerdelar", valueOf("Sök bland valda lagerdelar") + letter);
            settle();
        }));
    }
    budget("Longest stall of a key of a query typed among them", key, 16);
    const double closing = longestStallOf([&] {
        // Closing is measured until the dialog's title is gone and the screen has settled, since
        // taking down a long list can stall as well.
        click("Avbryt");
        seeGone("Välj lagerunderlag för AI");
        settle();
    });
    budget("Longest stall while it closes", closing, 16);
    workshop.forgetRequests();
}

} // namespace
} // namespace dizur
