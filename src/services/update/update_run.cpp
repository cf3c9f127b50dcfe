/*
 * Works out, once per update, every path and name that the download, the scripts and the hand-over
 * share. Nothing is created here; the constructor only derives names from the configuration, the
 * running program and the time.
 */
#include "services/update/update_run.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/processes.h"

namespace dizur {
namespace {

std::optional<QString> existingDesktop()
{
    try {
        const QString desktop = Folders::get().desktop();
        return folderExists(desktop) ? std::optional(desktop) : std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

UpdateRun::UpdateRun(WindowsUpdateConfig updateConfig) : config(std::move(updateConfig))
{
    // The application's name becomes part of file names and of the task name, so other characters
    // turn into underscores: "My App" gives My_App.
    static const QRegularExpression unsafe = pattern(u"[^A-Za-z0-9_-]");
    const QString app = QString(config.appName).replace(unsafe, u"_"_s);
    // Taken once, so that all stamped names of one run belong together and differ from those of
    // another run.
    const QString stamp = intText(nowUtc().milliseconds());
    const auto named = [&](const QString& role) { return app + u'_' + role + u'_' + stamp; };

    const QString program = Processes::get().ownExecutable();
    // fetchPackage looks for this same name in the package, so a program file renamed on this
    // computer would not be found there.
    programName = baseName(program);
    installFolder = parentPath(program);
    // Added to the folder's own name, not joined below it, so both are siblings of the
    // installation. The rollback folder has no stamp and is the same for every run.
    stageFolder = installFolder + u".__new_"_s + stamp;
    rollbackFolder = installFolder + u".previous"_s;

    temporaryFolder = Folders::get().temporary();
    package = joinPath(temporaryFolder, named(u"update"_s) + u".zip"_s);
    extractFolder = joinPath(temporaryFolder, named(u"update_extract"_s));

    const QString suite = u"KvarnloSuiteUpdater"_s;
    workFolder = joinPath(Processes::get().environmentVariable(u"LOCALAPPDATA"_s).value_or(temporaryFolder), suite);
    const QString updater = joinPath(workFolder, named(u"updater"_s));
    updaterScript = updater + u".ps1"_s;
    launcherScript = joinPath(workFolder, named(u"launcher"_s) + u".ps1"_s);
    // The markers differ from the updater's script only in their extension.
    readyMarker = updater + u".ready"_s;
    failedMarker = updater + u".failed"_s;
    cancelMarker = updater + u".cancel"_s;

    // The updater ends at once when it cannot create its log.
    log = joinPath(existingDesktop().value_or(workFolder), config.logFileName);
    taskName = suite + u'_' + app + u'_' + stamp;
}

} // namespace dizur
