/*
 * Checks how tasks hand back results and failures, from a worker or from the calling thread, and
 * how they queue, time out and split a long list into bands. Time comes from a FakeClock in the
 * timeout test, which therefore never really waits.
 */
#include "core/lists.h"
#include "support/fake_clock.h"
#include "support/testing.h"

namespace dizur {
namespace {

Task<> logInTurn(TaskQueue* queue, QString* log, QChar name)
{
    // The turn is held until the coroutine ends, across the pause below. Without it the two tasks
    // could mix their letters, as in "abab".
    const auto turn = co_await queue->enter();
    *log += name;
    co_await nextTurn();
    *log += name;
}

} // namespace

TEST(Task, BackgroundWorkBringsBackItsResultOrFailure)
{
    EXPECT_EQ(await(inBackground([] { return 7; })), 7);
    EXPECT_EQ(errorOf(inBackground([] { throw Error::state(u"Nej"_s); })).text(), "Bad state: Nej");
    // What a library throws when memory runs out names only its class.
    EXPECT_EQ(await(failureOf(inBackground([] { throw std::bad_alloc(); })))->message(),
        "Datorn har inte tillräckligt med minne för detta. Stäng andra program och försök igen.");
}

// What the standard library throws names its own code in English; the user reads a Swedish sentence.
TEST(Task, ALibrarysOwnFailureIsToldInSwedish)
{
    const std::vector<std::function<void()>> failures = {
        [] { (void)std::string().substr(5); },
        [] { (void)std::optional<int>().value(); },
        [] { (void)std::vector<int>().at(3); },
        [] { throw 42; },
    };
    for (const auto& fail : failures) {
        for (const bool onWorker : {true, false}) {
            // The same failure is thrown on a worker and in a coroutine on this thread. The work
            // is passed as a parameter because the coroutine's frame keeps a copy of it, while a
            // capture would die with the temporary lambda.
            const std::optional<Error> error = await(failureOf(onWorker ? inBackground(fail) : [](auto work) -> Task<> {
                work();
                co_return;
            }(fail)));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->text(),
                "Exception: Ett internt fel i Dizur avbröt åtgärden. Försök igen, och starta om "
                "Dizur om felet kommer tillbaka.");
        }
    }
}

TEST(Task, DetachedTasksFinishAndTakeTurns)
{
    TaskQueue queue;
    QString log;
    logInTurn(&queue, &log, u'a').detach();
    // The second task queues behind the detached one, so waiting for it also makes sure that
    // nothing uses the queue and the log after they are gone.
    await(logInTurn(&queue, &log, u'b'));
    EXPECT_EQ(log, "aabb");
}

TEST(Task, TimesOutWhileTheWorkGoesOn)
{
    FakeClock clock;
    Task<> limited = withTimeout(delay(10s), 6s);
    clock.advance(5999ms);
    EXPECT_FALSE(limited.isDone());
    // The clock now stands at 10.999 s, past both the limit of 6 s and the 10 s of work; the limit
    // must win.
    clock.advance(5s);
    EXPECT_EQ(errorOf(std::move(limited)).kind(), Error::Kind::Timeout);
}

TEST(Task, ALongListLookedThroughInBandsKeepsWhatAndInWhatOrderOneThreadWould)
{
    for (const int count : {0, 7, 39'999, 40'000, 100'003}) {
        QList<int> items;
        for (int item = 0; item < count; ++item)
            items.append(item * 7 % 1'000);
        const auto keep = [](int item) { return item % 3 == 0; };
        // Looks through the items from first up to, but not including, last, and keeps their
        // order, so the bands joined in turn must equal one pass over the whole list.
        const auto band = [&](qsizetype first, qsizetype last) {
            return filtered(items.mid(first, last - first), keep);
        };
        EXPECT_EQ(inBands<int>(count, band), filtered(items, keep)) << count;
    }
}

} // namespace dizur
