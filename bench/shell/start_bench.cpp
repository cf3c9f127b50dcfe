#include "budget.h"
#include "services/account/settings_service.h"
#include "services/local/local_store.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace dizur {
namespace {

struct Start {
    double milliseconds = 0;
    double mebibytes = 0;
};

/// Until the last paint before the window comes to rest, as Qt's own log of painting tells.
Start measureStart(const QString& program, const QString& dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.insert("QT_LOGGING_RULES", "qt.widgets.painting=true");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);

    Start start;
    QElapsedTimer timer;
    timer.start();
    process.start(joinPath(QCoreApplication::applicationDirPath(), program), {});
    while (process.waitForReadyRead(start.milliseconds > 0 ? 300 : 10'000) && timer.elapsed() < 20'000) {
        if (process.readAllStandardError().contains("Flushing"))
            start.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    }
    start.mebibytes = residentMiBOf(process.processId());
    process.kill();
    process.waitForFinished();
    EXPECT_GT(start.milliseconds, 0) << program << " painted nothing";
    return start;
}

template <class T>
T medianOf(std::vector<T> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Each start of ours is measured next to a start of the empty window, so that a machine that slows for a moment
/// slows both of a pair, and the figure is the median of the pairs' ratios. On a virtual machine each process may
/// also run a third slower or quicker than the one before it, whichever program it is, so it takes many pairs for the
/// median to settle.
void compareWithEmptyWindow(const std::string& what, const QString& dataHome, double timeLimit, double memoryLimit)
{
    constexpr int pairs = 31;
    std::vector<double> emptyTimes, ourTimes, emptyMemory, ourMemory, timeRatios, memoryRatios;
    for (int pair = 0; pair < pairs; ++pair) {
        const Start empty = measureStart("empty_window", dataHome);
        const Start ours = measureStart("dizur", dataHome);
        emptyTimes.push_back(empty.milliseconds);
        ourTimes.push_back(ours.milliseconds);
        emptyMemory.push_back(empty.mebibytes);
        ourMemory.push_back(ours.mebibytes);
        timeRatios.push_back(ours.milliseconds / empty.milliseconds);
        memoryRatios.push_back(ours.mebibytes / empty.mebibytes);
    }
    std::printf("     %.0f ms and %.0f MiB, against %.0f ms and %.0f MiB (medians of %d starts each)\n",
        medianOf(ourTimes), medianOf(ourMemory), medianOf(emptyTimes), medianOf(emptyMemory), pairs);
    budget((what + ", against an empty window").c_str(), medianOf(timeRatios), timeLimit, "times");
    budget("Its memory, against that window's", medianOf(memoryRatios), memoryLimit, "times");
}

} // namespace

TEST(StartBench, FirstScreen)
{
    const Sandbox sandbox;
    compareWithEmptyWindow("Start to the first painted screen", sandbox.path("data"), 2.5, 2.5);
}

TEST(StartBench, LocalStockOverview)
{
    Sandbox sandbox;
    SettingsService::saveLocal(u"Verkstaden"_s, u"0b0e7f0c-54c5-4f7e-9d0a-3c1f6f1c2a11"_s);
    for (int lot = 0; lot < 1000; ++lot)
        await(LocalStore().addInventory({.name = u"Motstånd "_s + intText(lot)}, 10));
    sandbox.restart();
    QDir().mkpath(sandbox.path("data"));
    ASSERT_TRUE(QFile::link(sandbox.folders.applicationSupport(), sandbox.path("data/Dizur")));
    compareWithEmptyWindow("Start to the stock overview of 1,000 local lots", sandbox.path("data"), 4, 3);
}

} // namespace dizur
