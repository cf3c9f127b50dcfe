#pragma once

#include "support/sandbox.h"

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
    /// In the child this does the work, and never returns.
    explicit CrashTest(const std::function<void()>& work);

    /// False once the work has finished, or the test has failed.
    bool hasStepsLeft() const;
    /// Restarts the sandbox, and waits for the next child to end.
    void run(Sandbox& sandbox);
    /// Whether the last child did all its work.
    bool finished() const { return m_finished; }

private:
    int m_step = 0;
    bool m_finished = false;
    std::optional<testing::ScopedTrace> m_trace;
};

} // namespace dizur
