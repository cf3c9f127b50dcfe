/*
 * Hands the installation over to a PowerShell script that goes on after this process has ended.
 * Once it is started, the two sides talk through marker files: the updater reports ready or
 * failed, and this side writes cancel. The order matters: old markers are removed, the scripts are
 * written, then started and awaited, and only a ready updater lets the process end.
 */
#include "services/update/hand_over.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/processes.h"
#include "services/update/powershell.h"

namespace dizur {
namespace {

// Bounds the launcher and the unregister command, which are awaited; the updater started directly
// has no such limit.
constexpr auto powerShellLimit = 20s;

Command powerShell(const UpdateRun& run, const QString& option, const QString& value)
{
    // Never the installation as working folder: Windows would refuse to move it.
    return {powerShellProgram, {u"-NoProfile"_s, u"-ExecutionPolicy"_s, u"Bypass"_s, option, value}, run.workFolder};
}

// Both scripts are filled from the same table, so a placeholder added to either of them needs an
// entry here.
void writeScripts(const UpdateRun& run, const QString& sourceFolder, const QString& version)
{
    QHash<QString, QString> values{
        {u"__APP_NAME__"_s, run.config.appName},
        {u"__SHORTCUT_NAME__"_s, run.config.shortcutName},
        {u"__ICON_NAME__"_s, run.config.iconFileName},
        {u"__INSTALL__"_s, run.installFolder},
        {u"__SOURCE__"_s, sourceFolder},
        {u"__STAGE__"_s, run.stageFolder},
        {u"__PREVIOUS__"_s, run.rollbackFolder},
        {u"__EXE__"_s, run.programName},
        {u"__EXPECTED__"_s, version},
        {u"__READY__"_s, run.readyMarker},
        {u"__FAILED__"_s, run.failedMarker},
        {u"__CANCEL__"_s, run.cancelMarker},
        {u"__LOG__"_s, run.log},
        {u"__ZIP__"_s, run.package},
        {u"__EXTRACT__"_s, run.extractFolder},
        {u"__TASK_NAME__"_s, run.taskName},
        {u"__UPDATER__"_s, run.updaterScript},
    };
    // Every text becomes a quoted literal, so the scripts must not put quotes around these
    // placeholders: D:\Bo's turns into 'D:\Bo''s'. The process id is added after the loop to stay
    // a bare number.
    for (QString& value : values)
        value = powerShellLiteral(value);
    values.insert(u"__PID__"_s, intText(Processes::get().ownId()));

    writeFile(run.updaterScript, powerShellScript(u"updater.ps1"_s, values));
    writeFile(run.launcherScript, powerShellScript(u"launcher.ps1"_s, values));
}

Task<> startUpdater(UpdateRun run)
{
    const auto launched =
        co_await orNothing(Processes::get().run(powerShell(run, u"-File"_s, run.launcherScript), powerShellLimit));
    // When the launcher gives no result or a code other than 0, the updater itself is started,
    // detached so that nothing here waits for its end.
    if (!launched || launched->exitCode != 0)
        Processes::get().startDetached(powerShell(run, u"-File"_s, run.updaterScript));
}

/// Nothing while there is no failed marker, or the updater still holds it open.
std::optional<QString> reportedFailure(const UpdateRun& run)
{
    try {
        // An empty marker gives an empty text, not nothing, so it still counts as a failure;
        // becomesReady then supplies a general message.
        return fileExists(run.failedMarker) ? std::optional(trim(QString::fromUtf8(readFile(run.failedMarker))))
                                            : std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// False when the updater has said nothing in time.
Task<bool> becomesReady(UpdateRun run)
{
    const Timestamp deadline = nowUtc() + 60s;
    while (nowUtc() <= deadline) {
        // Failure is looked for before readiness, so it wins when both markers exist. The markers
        // are read about every 100 ms, up to some 600 times in the 60 seconds.
        if (const auto failure = reportedFailure(run))
            throw Error(orElse(*failure, u"Updateraren kunde inte förberedas."_s));
        if (fileExists(run.readyMarker))
            co_return true;
        co_await delay(100ms);
    }
    co_return false;
}

/// Without the marker, an updater that is merely slow would later stop the application by force.
Task<> cancelUpdater(UpdateRun run)
{
    // Written before the unregister command, which may take up to 20 seconds and whose own failure
    // is ignored.
    writeFile(run.cancelMarker, "CANCEL");
    const QString unregister = u"Unregister-ScheduledTask -TaskName "_s + powerShellLiteral(run.taskName)
        + u" -Confirm:$false -ErrorAction SilentlyContinue"_s;
    co_await orNothing(Processes::get().run(powerShell(run, u"-Command"_s, unregister), powerShellLimit));
}

} // namespace

Task<> handOver(UpdateRun run, QString sourceFolder, QString version, UpdateProgress onProgress)
{
    // A ready or failed marker left behind would be taken for this updater's answer in the first
    // round of waiting.
    for (const QString& marker : {run.readyMarker, run.failedMarker, run.cancelMarker})
        removeFile(marker);
    writeScripts(run, sourceFolder, version);

    onProgress(u"Startar den fristående uppdateraren…"_s, std::nullopt);
    // co_await is not allowed inside a catch handler, so the failure is taken as a value, the
    // updater is cancelled, and then the failure is thrown.
    if (const auto failure = co_await failureOf(startUpdater(run))) {
        // A launcher that timed out may have started its task all the same.
        co_await cancelUpdater(run);
        throw *failure;
    }

    onProgress(u"Verifierar och förbereder installationen…"_s, std::nullopt);
    // A failure that the updater reports leaves here as an Error without a cancel; only silence
    // leads to one.
    if (!co_await becomesReady(run)) {
        co_await cancelUpdater(run);
        throw Error(u"Updateraren svarade inte inom 60 sekunder. Den gamla versionen har lämnats orörd. "
                    u"Se Dizur_update.log på skrivbordet."_s);
    }

    onProgress(u"Installationen är redo – Dizur startas om…"_s, 1.0);
    // Leaves the last message a moment on the screen before the process ends.
    co_await delay(700ms);
    Processes::get().exitNow(0);
}

} // namespace dizur
