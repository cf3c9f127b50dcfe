/*
 * Runs other programs through QProcess and answers questions about the current process. Both ways
 * of starting one fill in the QProcess through configure() and word a failed start through
 * startError(). run() is a coroutine: Qt's signals settle one Completer, a timer kills a program
 * that overruns, and the code after the wait turns the outcome into a result or an exception.
 */
#include "platform/processes.h"

#include "core/file_fault.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace dizur {
namespace {

Error startError(const Command& command, const QProcess& process)
{
    // Qt puts the system's reason last, behind the name of the call that failed ("execve: …").
    const QString reason = process.errorString().section(u": "_s, -1);
    return Error(command.program + u" kunde inte startas: "_s + sentence(fileFaultCause(reason)));
}

void configure(QProcess& process, const Command& command)
{
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingFolder);
    // A program that reads its input meets the end of it at once, rather than waiting for text
    // that nobody sends.
    process.setStandardInputFile(QProcess::nullDevice());
}

class SystemProcesses : public Processes {
public:
    Task<ProcessResult> run(Command command, std::chrono::milliseconds limit) override
    {
        const Completer<> ended;
        QProcess process;
        configure(process, command);
        QObject::connect(&process, &QProcess::finished, [ended] { ended.complete(); });
        QObject::connect(&process, &QProcess::errorOccurred, [&](QProcess::ProcessError error) {
            // Qt emits no finished for a program that never started, so this must end the wait.
            // Other errors are passed over: after a crash or a kill, finished still comes.
            if (error == QProcess::FailedToStart)
                ended.fail(startError(command, process));
        });
        bool timedOut = false;
        Timer deadline;
        deadline.once(limit, [&] {
            timedOut = true;
            // The wait goes on until finished reports the death, so the program is gone before the
            // timeout is thrown.
            process.kill();
        });
        process.start();
        co_await ended.wait();
        // Tested before the result is built, since a killed program would otherwise pass for a
        // crashed one, with exit code -1.
        if (timedOut)
            throw Error::timeout();
        co_return ProcessResult{
            .exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            .output = QString::fromUtf8(process.readAllStandardOutput()),
            .errors = QString::fromUtf8(process.readAllStandardError()),
        };
    }

    void startDetached(const Command& command) override
    {
        QProcess process;
        configure(process, command);
        if (!process.startDetached())
            throw startError(command, process);
    }

    qint64 ownId() const override { return QCoreApplication::applicationPid(); }
    QString ownExecutable() const override { return normalizePath(QCoreApplication::applicationFilePath()); }

    std::optional<QString> environmentVariable(const QString& name) const override
    {
        const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
        // A variable that is set but empty counts as missing.
        return value.isEmpty() ? std::nullopt : std::optional(value);
    }

    void exitNow(int exitCode) override
    {
#ifdef Q_OS_WIN
        // Even _Exit() runs the libraries' clean-up there, which can hang; see host/windows/main.cpp.
        TerminateProcess(GetCurrentProcess(), UINT(exitCode));
#endif
        std::_Exit(exitCode);
    }
};

} // namespace

Processes& Processes::system()
{
    static SystemProcesses processes;
    return processes;
}

} // namespace dizur
