/*
 * Plays a test's work in child copies of the test program. The constructors look for an
 * environment variable: the parent lacks it and goes on with the test, while the child finds a
 * JSON order there, does the work and exits inside the constructor. Test code placed before the
 * constructor would therefore run in the child too. The parent learns the outcome from the exit
 * code and the printed output.
 */
#include "support/crash_test.h"

#include "core/database.h"
#include "support/power_cut_disk.h"

#include <QCoreApplication>
#include <QProcess>

namespace dizur {
namespace {

constexpr char orderVariable[] = "DIZUR_CRASH_ORDER";
constexpr char otherVariable[] = "DIZUR_OTHER_PROGRAM";
// Must differ from 0 and 1, with which a child reports that its work finished or that an
// expectation failed.
constexpr int diedAsOrdered = 77;
constexpr char blockedLine[] = "waits for a database";
constexpr char failedLine[] = "failed: ";

/// No destructor runs and no buffer is written.
[[noreturn]] void die(int exitCode)
{
    // _Exit() drops what stdio still buffers, so without this the parent could miss the last
    // printed line.
    std::fflush(stdout);
    std::_Exit(exitCode);
}

/// The sandbox of the test that started this process.
void enterSandbox(Sandbox& sandbox, const Json& order)
{
    sandbox.folders.moveTo(order["home"].asString());
    sandbox.clock.set(Timestamp::fromMicroseconds(order["time"].asInt()));
    for (const auto& [key, value] : order["secrets"].members())
        sandbox.secureStore.values.insert(key, value.asString());
}

/// The power goes when the child ends, if it is to go at all.
[[noreturn]] void endChild(std::optional<PowerCutDisk>& disk, int exitCode)
{
    if (disk)
        disk->cut();
    // A failure outranks the ordered death: the parent then gets 1 instead of 77 and stops
    // stepping.
    die(testing::Test::HasFailure() ? 1 : exitCode);
}

[[noreturn]] void playChild(const Json& order, const std::function<void()>& work, CrashTest::Failure failure)
{
    Sandbox sandbox;
    enterSandbox(sandbox, order);
    std::optional<PowerCutDisk> disk;
    if (failure == CrashTest::Failure::PowerCut)
        disk.emplace(sandbox.folders.home());

    qint64 stepsLeft = order["step"].asInt();
    const DiskObserver killer([&](DiskStep step, const QString& path) {
        if (disk)
            disk->noteStep(step, path);
        // With step 3 the count goes 2, 1, 0, so two steps pass and the child dies at the third.
        if (--stepsLeft > 0)
            return;
        // Indexed by the value of DiskStep, so the names must keep the order of that enum.
        constexpr std::array names = {"write", "sync", "rename", "remove", "commit", "committed"};
        std::printf("died at: %s %s\n", names.at(size_t(step)), qUtf8Printable(path));
        endChild(disk, diedAsOrdered);
    });
    try {
        work();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
    }
    endChild(disk, 0);
}

[[noreturn]] void playOther(const Json& order, const std::function<void()>& work)
{
    Sandbox sandbox;
    enterSandbox(sandbox, order);
    Database::setLockWatcher([](const QString& path) {
        std::printf("%s: %s\n", blockedLine, qUtf8Printable(path));
        // The child lives on while it waits for the lock, and the parent watches for this line, so
        // it cannot stay in the buffer.
        std::fflush(stdout);
    });
    try {
        work();
    } catch (const Error& failure) {
        // An Error is an answer that the test may expect, so it travels as text with exit code 0.
        // Other exceptions count as test failures.
        std::printf("%s%s\n", failedLine, qUtf8Printable(failure.message()));
        die(0);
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

/// This test again, in a child that finds `order` in `variable`.
void startChild(QProcess& child, const char* variable, const Json& order, const Sandbox& sandbox)
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, order.encode());
    environment.insert(u"TMPDIR"_s, sandbox.folders.temporary()); // the child cannot clean up after itself
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter names the running test alone, so the child comes straight to the same constructor
    // with the same work.
    child.start(QCoreApplication::applicationFilePath(),
        {u"--gtest_brief=1"_s, u"--gtest_filter=%1.%2"_s.arg(QString(test.test_suite_name()), QString(test.name()))});
}

} // namespace

CrashTest::CrashTest(const std::function<void()>& work, Failure failure) : m_failure(failure)
{
    if (qEnvironmentVariableIsSet(orderVariable))
        playChild(Json::parseText(qEnvironmentVariable(orderVariable)), work, m_failure);
}

bool CrashTest::hasStepsLeft() const
{
    return !m_finished && !testing::Test::HasFailure();
}

void CrashTest::run(Sandbox& sandbox)
{
    sandbox.restart();
    QProcess child;
    startChild(child, orderVariable, orderFor(sandbox, ++m_step), sandbox);
    waitUntil([&] { return child.state() == QProcess::NotRunning; });
    sandbox.clock.set(sandbox.clock.now() + 1s); // later than every time that the child read

    // A child that crashed by itself gives -1. That ends the loop like a finished one, but fails
    // the check for 0 below.
    const int exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    m_finished = exitCode != diedAsOrdered;
    m_trace.reset();
    // Stays in force until the next run, so expectations that the test makes after run() also
    // report the step and the child's output.
    m_trace.emplace(__FILE__, __LINE__, "step " + std::to_string(m_step) + ", " + child.readAll().toStdString());
    if (m_finished) {
        EXPECT_EQ(exitCode, 0) << "The work failed in the child process.";
        EXPECT_GT(m_step, 1) << "The work has no disk step.";
    }
}

OtherProgram::OtherProgram(const std::function<void()>& work)
{
    if (qEnvironmentVariableIsSet(otherVariable))
        playOther(Json::parseText(qEnvironmentVariable(otherVariable)), work);
}

OtherProgram::~OtherProgram()
{
    // Waits for a child whose result the test never asked for, and reports its failure. After
    // result() there is no child left, so nothing is reported twice.
    if (m_child)
        result();
}

void OtherProgram::runUntilEndedOrBlocked(const Sandbox& sandbox)
{
    // An observer may call this at several commits; while there is a child, later calls do
    // nothing.
    if (m_child)
        return;
    m_child = std::make_unique<QProcess>();
    const Json order = orderFor(sandbox, 0);
    const qint64 later = order["time"].asInt() + std::chrono::microseconds(1h).count();
    startChild(*m_child, otherVariable, Json(order).with("time", later), sandbox);
    waitUntil([&] {
        m_output += m_child->readAll();
        // Searches all output so far, since the line may arrive in pieces.
        return m_child->state() == QProcess::NotRunning || m_output.contains(blockedLine);
    });
}

QString OtherProgram::result()
{
    if (!m_child) {
        ADD_FAILURE() << "The other program never ran.";
        return u"(never ran)"_s;
    }
    waitUntil([&] {
        m_output += m_child->readAll();
        return m_child->state() == QProcess::NotRunning;
    });
    // Takes what arrived between the last read and the end of the process.
    m_output += m_child->readAll();
    const int exitCode = m_child->exitStatus() == QProcess::NormalExit ? m_child->exitCode() : -1;
    EXPECT_EQ(exitCode, 0) << "The other program failed: " << m_output.toStdString();
    m_child.reset();
    // From "failed: Slut" and a line break, "Slut" remains. Of a message with several lines, the
    // first is returned.
    const qsizetype failed = m_output.indexOf(failedLine);
    if (failed < 0)
        return {};
    // Windows ends the child's lines with a carriage return too.
    QString line = QString::fromUtf8(m_output.mid(failed + qsizetype(std::strlen(failedLine)))).section(u'\n', 0, 0);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace dizur
