/*
 * Shows the inbox of received finds against a sample server and decides what happens to them
 * through each row's menu. The tests hold, replace or drop answers to see what a row says while
 * its decision runs, when the answer is refused, lost or about another find, and when list answers
 * arrive out of order. They check both the texts shown and the requests sent.
 */
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/intake/second_hand_inbox_screen.h"
#include "widgets/kit/surface.h"

namespace dizur {
namespace {

// Each row's menu has this same label, so the rows are told apart by position: nth(0, menu)
// belongs to the first find.
const QString menu = "Välj vad som ska hända med fyndet";
const QString decisions = "POST /api/workshops/*/inbox/*/decide";

class Inbox : public UiTest {
protected:
    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();
};

TEST_F(Inbox, FindsAreDecidedOneAtATime)
{
    show<SecondHandInboxScreen>(settings);
    // The find's id holds a slash, which must be sent as %2F: unescaped, it would split the id
    // into two path segments.
    EXPECT_EQ(workshop.waitFor("GET /api/finds/**").path(), "/api/finds/fynd%2F7a/images/1/thumbnail");
    // Holding the answer keeps the decision running, so that the other row's menu can be seen
    // disabled meanwhile.
    workshop.hold(decisions);
    select(nth(0, menu), "Donorobjekt");
    EXPECT_EQ(workshop.waitFor(decisions).json, R"({"action": "donor"})"_json);
    EXPECT_FALSE(isEnabled(nth(1, menu)));
    workshop.release();
    see("Fyndet markerades som donorobjekt.");
    seeGone("Ny");

    workshop.once(decisions, ServerAnswer::error(409, "Redan använt."));
    select(nth(0, menu), "Reparera");
    see("Kunde inte behandla fyndet: Redan använt.");
    workshop.once(decisions, R"({"id": 1, "action": "project", "linked_project_id": 7})"_json);
    select(nth(0, menu), "Skapa projekt");
    see("Projekt skapades som projekt #7.");
}

TEST_F(Inbox, ADecisionWhoseAnswerIsLostSaysItMayBeDoneAndCanBeSentAgain)
{
    const QString list = "GET /api/workshops/*/inbox";
    // No answer and a 503 both leave it unknown whether the decision was saved, so the message has
    // to say that it may have been.
    for (const ServerAnswer& spoiled : {ServerAnswer::drop(), ServerAnswer::error(503)}) {
        SCOPED_TRACE(spoiled.status);
        show<SecondHandInboxScreen>(settings);
        see("Bläckstråleskrivare");
        const qsizetype listed = workshop.count(list);
        workshop.replaceNextAnswer(decisions, spoiled);
        select(nth(0, menu), "Skapa projekt");
        see(containing("Det kan redan vara sparat"));
        // The screen reads the list again by itself after the failure. The second press waits for
        // that, so that it acts on the renewed row.
        waitUntil([&] { return workshop.count(list) > listed; });
        const qsizetype sent = workshop.count(decisions);
        select(nth(0, menu), "Skapa projekt");
        waitUntil([&] { return workshop.count(decisions) == sent + 1; });
        see(containing("skapades som projekt"));
    }
}

// The radio's decision is answered with the printer's record: the radio's row keeps its own find, and its next press
// goes to the radio.
TEST_F(Inbox, TourOfADecisionAnsweredWithAnotherFindWhichIsNotShownInItsPlace)
{
    show<SecondHandInboxScreen>(settings);
    see("Bläckstråleskrivare");
    workshop.replaceNextAnswer(decisions, workshop.table("inbox").row(2));
    select(nth(0, menu), "Donorobjekt");
    see(containing("Kunde inte behandla fyndet: Servern svarade med ID 2 när ID 1 efterfrågades, så svaret används "
                   "inte. Det kan redan vara sparat"));
    see("Rörradio från 50-talet");
    see("Donorobjekt");
    snap("inbox-answer-for-another-find");
    select(nth(0, menu), "Reparera");
    // The second decision is for find 1: had the row taken over the printer's record, the path
    // would name 2.
    EXPECT_TRUE(workshop.waitFor(decisions, 2).path().endsWith(u"/inbox/1/decide"_s));
}

// An answer that names no find is the find decided: its row takes it, and its next press goes to the same find.
TEST_F(Inbox, ADecisionAnsweredWithoutAnIdIsTheFindDecided)
{
    show<SecondHandInboxScreen>(settings);
    see("Bläckstråleskrivare");
    Json radio = workshop.table("inbox").row(1).with("linked_project_id", 7);
    radio.remove("id");
    workshop.replaceNextAnswer(decisions, radio);
    select(nth(0, menu), "Skapa projekt");
    see("Projekt skapades som projekt #7.");
    see("Rörradio från 50-talet");
    select(nth(0, menu), "Reparera");
    EXPECT_TRUE(workshop.waitFor(decisions, 2).path().endsWith(u"/inbox/1/decide"_s));
}

// Of two presses of "Uppdatera", the first answers last, with a failure: the list read for the second stays.
TEST_F(Inbox, AnOlderFailureDoesNotReplaceANewerList)
{
    const QString list = "GET /api/workshops/*/inbox";
    show<SecondHandInboxScreen>(settings);
    see("Bläckstråleskrivare");
    // Meant for the next list request, the one from the first press, so this has to be set before
    // that click.
    workshop.replaceNextAnswer(list, ServerAnswer::error(500, "Fel i inkorgen."));
    workshop.hold(list);
    click("Uppdatera");
    // The first reading came with the screen, so 2 is the first press and 3 the second. Waiting
    // for each to arrive fixes their order.
    workshop.waitFor(list, 2);
    click("Uppdatera");
    workshop.waitFor(list, 3);
    const int running = Surface::runningTasks();
    workshop.releaseLatest(list);
    // A task fewer means that the newer list has been taken in. Only then is the older failure let
    // through.
    waitUntil([&] { return Surface::runningTasks() < running; });
    workshop.release();
    see("Bläckstråleskrivare");
    // Without this the check could pass just because the failure had not been handled yet.
    settle();
    EXPECT_FALSE(shows("Fel i inkorgen."));
    EXPECT_TRUE(isEnabled(nth(0, menu)));
}

TEST_F(Inbox, AnOddFindStillShows)
{
    workshop.once("GET /api/workshops/*/inbox", ServerAnswer::error(500, "Fel i inkorgen."));
    // An unknown action, no title, and components that are empty, no object, or have just a part
    // number. The row counts all 3 entries, the opened find 2, and the unknown action is shown as
    // not decided.
    workshop.table("inbox").rows = R"([{"id": 1, "action": "x", "components": [{}, 2, {"part_number": "EL84"}],
        "source_public_id": "..", "image_ids": [1]}])"_json.items();
    show<SecondHandInboxScreen>(settings);
    see("Fel i inkorgen.");
    click("Uppdatera");
    see("3 komponentförslag");
    click("Mottaget fynd");
    see("Intressanta komponenter (2)");
    see("Komponent · EL84");
    see("Nuvarande val: Inte behandlat");
}

TEST_F(Inbox, Tour)
{
    show<SecondHandInboxScreen>(settings);
    see("Bläckstråleskrivare");
    snap("inbox");
    click("Rörradio från 50-talet");
    see("Snabbkoll");
    snap("inbox-find");

    workshop.table("inbox").rows.clear();
    show<SecondHandInboxScreen>(settings);
    see(containing("Inga mottagna fynd ännu."));
    snap("inbox-empty");
}

} // namespace
} // namespace dizur
