#pragma once

#include "core/task.h"
#include "platform/service.h"

#include <QStringList>

#include <chrono>

namespace dizur {

/// No shell takes part: each argument reaches the program as it is.
struct Command {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

struct ProcessResult {
    int exitCode = 0; ///< -1 after a crash
    QString output;
    QString errors;
};

/// Other programs, and this one as a process.
class Processes : public Service<Processes> {
public:
    static Processes& system();

    /// Fails when the program cannot start. After `limit` it is killed, and the error is of the kind Timeout.
    virtual Task<ProcessResult> run(Command command, std::chrono::milliseconds limit) = 0;
    /// The program outlives this one. Throws when it cannot start.
    virtual void startDetached(const Command& command) = 0;

    virtual qint64 ownId() const = 0;
    virtual QString ownExecutable() const = 0;
    virtual std::optional<QString> environmentVariable(const QString& name) const = 0;
    /// Ends this process at once: nothing is saved or closed.
    virtual void exitNow(int exitCode) = 0;
};

} // namespace dizur
