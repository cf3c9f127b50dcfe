/*
 * Measures time, stalls of the UI thread and resident memory for the benchmarks, and checks the
 * figures against their limits. The frame, key and ratio figures build on millisecondsOf(), and
 * medians keep a single slow run from deciding the result. Memory is read from Linux's /proc. A
 * figure over its limit fails the test without ending it, so the figures after it are still
 * printed.
 */
#include "budget.h"

#include "widgets/kit/scrolling.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <malloc.h>

namespace dizur {
namespace {

// The field is given with its colon. The kernel states the value in kB, so "VmRSS:  204800 kB"
// gives 200; std::stod skips the blanks and stops at the unit. A status that cannot be read ends
// in the exception.
double statusMiB(const std::string& field, const std::string& process = "self")
{
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stod(line.substr(field.size())) / 1024;
    }
    throw std::runtime_error("no " + field);
}

} // namespace

void budget(const char* what, double figure, double limit, const char* unit)
{
    std::printf("%-4s %-76s %9.2f of %7.2f %s\n", figure <= limit ? "ok" : "OVER", what, figure, limit, unit);
    EXPECT_LE(figure, limit) << what;
}

double millisecondsOf(const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::ranges::sort(times);
    // Needs at least one run. Seven runs give the fourth time in order, and an even number the
    // upper of the middle two.
    return times[times.size() / 2];
}

double ratioOf(const std::function<void()>& work, const std::function<void()>& against, int runs)
{
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        // Timed in a statement of its own, because the operands of a division may be evaluated in
        // either order.
        const double ours = millisecondsOf(work);
        ratios.push_back(ours / millisecondsOf(against));
    }
    std::ranges::sort(ratios);
    return ratios[ratios.size() / 2];
}

double longestStallOf(const std::function<void()>& work)
{
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    const auto tick = [&] { longest = std::max(longest, sinceTick.restart()); };
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start(1);
    sinceTick.start();
    work();
    // Counts the stretch from the last tick to the end of the work. Without it, work that never
    // serves the event loop would give 0.
    tick();
    return double(longest);
}

double scrolledFrameTime(Scroller* list)
{
    const auto frame = [list] {
        // Goes back to the top when a step would pass the end: with a maximum of 1000, 990 is
        // followed by 0.
        list->scrollTo(list->offset() + 90 > list->maximumOffset() ? 0 : list->offset() + 90);
        drainEvents();
    };
    return millisecondsOf(frame, 101);
}

double slowestKeyOf(std::string_view query)
{
    QWidget* field = QApplication::focusWidget();
    const auto press = [field](auto... key) {
        QTest::keyClick(field, key...);
        flushUpdates();
        // Paints at once instead of leaving it to the event loop, so the painting is within the
        // time of the key.
        field->window()->repaint();
    };
    std::array<double, 5> rounds{};
    for (double& slowest : rounds) {
        // Empties the field before each round, outside the timing.
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        for (const char key : query)
            slowest = std::max(slowest, millisecondsOf([&] { press(key); }));
    }
    std::ranges::sort(rounds);
    return rounds[rounds.size() / 2];
}

double residentMiB()
{
    // Hands freed heap memory back to the system, which would otherwise still count as resident.
    malloc_trim(0);
    return statusMiB("VmRSS:");
}

double residentMiBOf(qint64 processId)
{
    return statusMiB("VmRSS:", std::to_string(processId));
}

double addedMemoryOf(const std::function<void()>& work)
{
    const double before = residentMiB();
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak
    work();
    // The peak, so memory that the work has already freed is included.
    return statusMiB("VmHWM:") - before;
}

} // namespace dizur
