#pragma once

#include "support/sandbox.h"

class QProcess;

namespace dizur {

/// Runs some work in a child process that dies at its first disk step (core/disk_steps.h), then in one that dies at its
/// second, and so on until one gets to the end.
///
///     CrashTest crash([] { await(saveEverything()); }); // first in the test
///     while (crash.hasStepsLeft()) {
///         Sandbox sandbox;
///         ...                                           // store the old state
///         crash.run(sandbox);
///         ...                                           // expect the old or the new state, whole
///     }
///
/// The child is this test program again. It has the sandbox's files, preferences, secrets and time, and none of the
/// test's variables. A server in the test goes on answering while the child runs.
class CrashTest {
public:
    enum class Failure {
        /// The process dies, and what it wrote stays in the system's cache.
        Kill,
        /// The power goes too: what was not synced is lost (PowerCutDisk). Once the work has finished, the power goes
        /// as well, so that what it has done must already be on the disk.
        PowerCut,
    };

    /// In the child this does the work, and never returns.
    explicit CrashTest(const std::function<void()>& work, Failure failure = Failure::Kill);

    /// False once the work has finished, or the test has failed.
    bool hasStepsLeft() const;
    /// Restarts the sandbox, and waits for the next child to end.
    void run(Sandbox& sandbox);
    /// Whether the last child did all its work.
    bool finished() const { return m_finished; }

private:
    int m_step = 0;
    Failure m_failure;
    bool m_finished = false;
    std::optional<testing::ScopedTrace> m_trace;
};

/// Runs some work in a second program, at the same time as the test's own work and on the same files: the test is
/// one program and this is the other.
///
///     OtherProgram other([] { withdraw(); });     // first in the test
///     const DiskObserver meanwhile([&](DiskStep step, const QString&) {
///         if (step == DiskStep::Commit)
///             other.runUntilEndedOrBlocked(sandbox); // the other works while this one waits to commit
///     });
///     withdraw();
///     EXPECT_EQ(other.result(), "");
///
/// The child is this test program again. It has the sandbox's files, preferences and secrets, and none of the test's
/// variables. Its clock is an hour ahead, so that what it stamps differs from what the test's program stamps. A server
/// in the test goes on answering while it runs.
class OtherProgram {
public:
    /// In the child this does the work, and never returns.
    explicit OtherProgram(const std::function<void()>& work);
    ~OtherProgram();

    /// Starts the work once, and runs the event loop until it has ended or waits for a database that the test's
    /// program holds.
    void runUntilEndedOrBlocked(const Sandbox& sandbox);
    /// Runs the event loop until the work has ended. Empty when it succeeded, or the message that it failed with.
    QString result();

private:
    std::unique_ptr<QProcess> m_child;
    QByteArray m_output;
};

} // namespace dizur
