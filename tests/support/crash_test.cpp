#include "support/crash_test.h"

#include <QCoreApplication>
#include <QProcess>

namespace dizur {
namespace {

constexpr char orderVariable[] = "DIZUR_CRASH_ORDER";
constexpr int diedAsOrdered = 77;

/// No destructor runs and no buffer is written.
[[noreturn]] void die(int exitCode)
{
    std::fflush(stdout);
    std::_Exit(exitCode);
}

[[noreturn]] void playChild(const Json& order, const std::function<void()>& work)
{
    Sandbox sandbox;
    sandbox.folders.moveTo(order["home"].asString());
    sandbox.clock.set(Timestamp::fromMicroseconds(order["time"].asInt()));
    for (const auto& [key, value] : order["secrets"].members())
        sandbox.secureStore.values.insert(key, value.asString());

    qint64 stepsLeft = order["step"].asInt();
    const DiskObserver killer([&](DiskStep step, const QString& path) {
        if (--stepsLeft > 0)
            return;
        constexpr std::array names = {"write", "sync", "rename", "remove", "commit", "committed"};
        std::printf("died at: %s %s\n", names.at(size_t(step)), qUtf8Printable(path));
        die(testing::Test::HasFailure() ? 1 : diedAsOrdered);
    });
    try {
        work();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
    }
    die(testing::Test::HasFailure() ? 1 : 0);
}

Json orderFor(const Sandbox& sandbox, int step)
{
    Json secrets = Json::object();
    for (const QString& key : sandbox.secureStore.values.keys())
        secrets.set(key, sandbox.secureStore.values.value(key));
    return Json::object({{"step", step}, {"home", sandbox.folders.home()}, {"secrets", secrets},
        {"time", sandbox.clock.now().microseconds()}});
}

} // namespace

CrashTest::CrashTest(const std::function<void()>& work)
{
    if (qEnvironmentVariableIsSet(orderVariable))
        playChild(Json::parseText(qEnvironmentVariable(orderVariable)), work);
}

bool CrashTest::hasStepsLeft() const
{
    return !m_finished && !testing::Test::HasFailure();
}

void CrashTest::run(Sandbox& sandbox)
{
    sandbox.restart();
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(orderVariable, orderFor(sandbox, ++m_step).encode());
    environment.insert(u"TMPDIR"_s, sandbox.folders.temporary()); // the child cannot clean up after itself

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {u"--gtest_brief=1"_s, u"--gtest_filter=%1.%2"_s.arg(QString(test.test_suite_name()), QString(test.name()))});
    waitUntil([&] { return child.state() == QProcess::NotRunning; });
    sandbox.clock.set(sandbox.clock.now() + 1s); // later than every time that the child read

    const int exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    m_finished = exitCode != diedAsOrdered;
    m_trace.reset();
    m_trace.emplace(__FILE__, __LINE__, "step " + std::to_string(m_step) + ", " + child.readAll().toStdString());
    if (m_finished) {
        EXPECT_EQ(exitCode, 0) << "The work failed in the child process.";
        EXPECT_GT(m_step, 1) << "The work has no disk step.";
    }
}

} // namespace dizur
