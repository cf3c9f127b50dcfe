/*
 * Runs the Windows update installation from download to hand-over against a local server, fake
 * processes and a clock that moves only when a test advances it. The fixture answers the download
 * and plays tar.exe and PowerShell. A test starts the installation, lets it reach its wait for the
 * updater, then reads the generated script to learn which paths and marker files were chosen. By
 * writing those markers and advancing the clock it decides whether the wait ends in an exit, a
 * reported failure or a timeout.
 */
#include "core/sha256.h"
#include "core/text.h"
#include "services/update/update_service.h"
#include "services/update/windows_update_service.h"
#include "support/pouring_server.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {
namespace {

/// A Windows computer on which tar.exe and the launcher succeed. Each test plays the updater through its markers.
struct UpdateInstall : testing::Test {
    UpdateInstall()
    {
        processes.environment.insert(u"LOCALAPPDATA"_s, sandbox.path(u"local"_s));
        // Looks up `tar` and `powerShell` at each call, so a test can replace either one after the
        // fixture is built.
        processes.onRun = [this](const Command& command) {
            return command.program == u"tar.exe" ? tar(command) : powerShell(command);
        };
        server.on(download, ServerAnswer::bytes(package));
    }

    Task<> install()
    {
        return UpdateService(server.url()).installWindowsUpdate(info, [this](QString step, std::optional<double> done) {
            // Only consecutive repeats are merged, so a step that came back later would show up
            // again. Fractions are kept for every report.
            if (steps.isEmpty() || steps.last() != step)
                steps.append(step);
            fractions.append(done);
        });
    }

    Task<> installUntilWaiting()
    {
        Task<> task = install();
        // An alarm due within 100 ms means the task has reached its polling for markers. By then
        // the scripts are written and the processes have run, and the returned task is still
        // unfinished.
        waitUntil([this] { return sandbox.clock.hasAlarmIn(100ms); });
        return task;
    }

    /// The file of the work folder whose name holds `part`.
    QString workFile(const QString& part) const
    {
        for (const FolderEntry& entry : listFolder(workFolder)) {
            if (entry.name.contains(part))
                return entry.path;
        }
        return {};
    }

    /// What the updater script assigns to the variable, as written.
    QString assigned(const QString& variable) const
    {
        // Any file with `_updater_` in its name leads to the script: the last extension is dropped
        // and .ps1 put in its place.
        const QString script = QString::fromUtf8(readFile(workFile(u"_updater_"_s).section(u'.', 0, -2) + u".ps1"_s));
        // Takes the text after the first assignment, up to the end of that line. Quotes stay: a
        // line `$AppPid = 4242` gives 4242, while a string comes back with its single quotes.
        return script.section(u"\n$"_s + variable + u" = "_s, 1, 1).section(u'\n', 0, 0);
    }
    // Strips one character at each end, so it fits only values written as quoted literals. Doubled
    // quotes inside are not undone.
    QString pathIn(const QString& variable) const { return assigned(variable).mid(1).chopped(1); }

    // For installations that fail before the hand-over: both the temporary folder and the work
    // folder must be empty, and the application must not have been told to exit.
    void expectNothingLeft() const
    {
        EXPECT_TRUE(listFolder(sandbox.folders.temporary()).isEmpty());
        EXPECT_TRUE(listFolder(workFolder).isEmpty());
        EXPECT_FALSE(processes.exitCode);
    }

    Sandbox sandbox;
    FakeProcesses& processes = sandbox.processes;
    StandInServer server;
    const QString download = u"GET /dizur.zip"_s;
    const QString workFolder = joinPath(sandbox.path(u"local"_s), u"KvarnloSuiteUpdater"_s);
    const QByteArray package = QByteArray(300'000, 'z');
    // Uses `server` and `package`, so it must stay declared after them. The digest is in upper
    // case, so the comparison has to accept that form.
    DizurUpdateInfo info{u"0.19.0+400"_s, server.url() + u"/dizur.zip"_s, sha256(package).toUpper()};

    // The last argument is the folder to extract into. The upper-case file name makes the
    // installation find dizur.exe whatever its case.
    std::function<ProcessResult(const Command&)> tar = [](const Command& command) {
        writeFile(joinPath(command.arguments.last(), u"Dizur"_s, u"DIZUR.EXE"_s), "MZ");
        return ProcessResult();
    };
    std::function<ProcessResult(const Command&)> powerShell = [](const Command&) { return ProcessResult(); };
    QStringList steps;
    QList<std::optional<double>> fractions;
};

TEST_F(UpdateInstall, DownloadsVerifiesAndHandsOver)
{
    // With a desktop present the log goes there; without one it goes to the work folder.
    createFolder(sandbox.folders.desktop());
    Task<> task = installUntilWaiting();

    ASSERT_EQ(processes.ran.size(), 2);
    EXPECT_EQ(readFile(pathIn(u"Zip"_s)), package);
    EXPECT_EQ(processes.ran[0].arguments, (QStringList{u"-xf"_s, pathIn(u"Zip"_s), u"-C"_s, pathIn(u"Extract"_s)}));
    EXPECT_EQ(processes.ran[1].arguments.last(), workFile(u"_launcher_"_s));
    EXPECT_EQ(processes.ran[1].workingFolder, workFolder);
    EXPECT_TRUE(processes.detached.isEmpty());

    const QString installation = parentPath(processes.executable);
    EXPECT_EQ(pathIn(u"Install"_s), installation);
    EXPECT_EQ(pathIn(u"Stage"_s), installation + u".__new_1741521600000"_s);
    EXPECT_EQ(pathIn(u"Previous"_s), installation + u".previous"_s);
    EXPECT_EQ(pathIn(u"Source"_s), joinPath(pathIn(u"Extract"_s), u"Dizur"_s));
    EXPECT_EQ(pathIn(u"LogFile"_s), joinPath(sandbox.folders.desktop(), u"Dizur_update.log"_s));
    EXPECT_EQ(assigned(u"TaskName"_s), u"'KvarnloSuiteUpdater_Dizur_1741521600000'"_s);
    EXPECT_EQ(assigned(u"AppPid"_s), u"4242"_s);
    for (const FolderEntry& script : listFolder(workFolder)) {
        const QByteArray bytes = readFile(script.path);
        // Windows PowerShell reads a script without a byte order mark in the system code page,
        // which would garble non-ASCII paths.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << script.name;
        // No placeholder may remain unfilled. The `__new_` of the stage path does not match, as
        // its letter is lower case.
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(pattern(u"__[A-Z]"))) << script.name;
    }

    writeFile(pathIn(u"ReadyMarker"_s), "READY");
    // The exit comes 800 ms after the marker appears: not yet at 799, but at the next millisecond.
    sandbox.clock.advance(799ms);
    EXPECT_FALSE(processes.exitCode);
    sandbox.clock.advance(1ms);
    await(std::move(task));
    EXPECT_EQ(processes.exitCode, 0);
    EXPECT_FALSE(fileExists(pathIn(u"CancelMarker"_s)));

    EXPECT_EQ(steps,
        (QStringList{u"Hämtar uppdateringen…"_s, u"Verifierar SHA-256…"_s, u"Packar upp uppdateringen…"_s,
            u"Förbereder installationen…"_s, u"Startar den fristående uppdateraren…"_s,
            u"Verifierar och förbereder installationen…"_s, u"Installationen är redo – Dizur startas om…"_s}));
    EXPECT_EQ(fractions.first(), 0.0);
    // The first report without a fraction ends the download, so the one before it must be the full
    // 1.0.
    EXPECT_EQ(fractions[fractions.indexOf(std::nullopt) - 1], 1.0);
}

TEST_F(UpdateInstall, NoValueBreaksOutOfItsLiteral)
{
    // PowerShell also accepts typographic quotes as string delimiters, so each kind must be
    // doubled like the plain one. The placeholder names must survive as text, which fails if
    // inserted values are themselves searched for placeholders.
    info.version = u"1'; calc \u2019; calc \u201A __PID__ __LOG__"_s;
    Task<> task = installUntilWaiting();
    EXPECT_EQ(assigned(u"Expected"_s), u"'1''; calc \u2019\u2019; calc \u201A\u201A __PID__ __LOG__'"_s);
    // Passes the 60-second limit so that the task ends before the fixture is destroyed.
    sandbox.clock.advance(61s);
    errorOf(std::move(task));
}

TEST_F(UpdateInstall, UnpacksNothingWithoutAMatchingDigest)
{
    // A missing digest is refused just like a wrong one, before tar.exe is started.
    for (const auto& digest : {std::optional(sha256("other")), std::optional<QString>()}) {
        info.sha256 = digest;
        EXPECT_EQ(errorOf(install()).message(), u"Uppdateringspaketet klarade inte SHA-256-kontrollen."_s);
        EXPECT_TRUE(processes.ran.isEmpty());
        expectNothingLeft();
    }
}

TEST_F(UpdateInstall, ARefusedOrStalledDownloadLeavesNothing)
{
    server.once(download, ServerAnswer::error(404));
    EXPECT_EQ(errorOf(install()).message(), u"Kunde inte hämta uppdateringen (404)."_s);
    expectNothingLeft();

    // The wait for the answer does not count against the wait for the body.
    server.once(download, ServerAnswer::bytes("half").withHeader("Content-Length", "8"));
    server.hold(download);
    Task<> stalled = install();
    // The refused download was the first request, so the held one is the second.
    server.waitFor(download, 2);
    sandbox.clock.advance(44s);
    server.release();
    // Four of the eight announced bytes give 0.5. Waiting for that report ensures the body has
    // begun before the clock moves on; 44 s and then 1 s reach the limit of 45.
    waitUntil([this] { return fractions.last() == 0.5; });
    sandbox.clock.advance(44s);
    EXPECT_FALSE(stalled.isDone());
    sandbox.clock.advance(1s);
    EXPECT_TRUE(errorOf(std::move(stalled)).message().startsWith(u"Nedladdningen fick ingen data på 45 sekunder"));
    expectNothingLeft();
}

// The feed names no size: past a bound of Dizur's own, nothing more of the package is received, saved or held.
TEST_F(UpdateInstall, APackageIsReceivedNoFurtherThanItsBound)
{
    constexpr qint64 mebibyte = 1 << 20;
    const WindowsUpdateService service(server.url(), {.largestPackage = 4 * mebibyte});
    const QString told[] = {
        u"Uppdateringspaketet är större än 4 MiB och hämtades inte."_s, u"Kunde inte hämta uppdateringen (203)."_s};
    for (const int status : {200, 203}) {
        PouringServer pouring("", QByteArray(mebibyte, 'z'), 64);
        pouring.setStatus(status);
        info.downloadUrl = pouring.url() + u"/dizur.zip"_s;
        // `told` is indexed by a bool: 200 picks the size message, 203 the refusal with its
        // status.
        EXPECT_EQ(
            errorOf(service.install(info, [](const QString&, std::optional<double>) {})).message(), told[status == 203])
            << status;
        // The server can send data the client has yet to read, so `inFlight` is allowed on top of
        // the bound.
        EXPECT_LT(pouring.poured(), 4 * mebibyte + PouringServer::inFlight) << status;
        EXPECT_TRUE(processes.ran.isEmpty()) << status;
        expectNothingLeft();
    }

    // Another success than 200 is no package, and is held no further than a refusal, whatever the package's bound.
    PouringServer pouring("", QByteArray(mebibyte, 'z'), 64);
    pouring.setStatus(203);
    info.downloadUrl = pouring.url() + u"/dizur.zip"_s;
    EXPECT_EQ(errorOf(WindowsUpdateService(server.url()).install(info, [](const QString&, std::optional<double>) {}))
                  .message(),
        told[1]);
    EXPECT_LT(pouring.poured(), mebibyte + PouringServer::inFlight);
    expectNothingLeft();
}

TEST_F(UpdateInstall, ExplainsAFailedUnpacking)
{
    const QString failed = u"Windows kunde inte packa upp uppdateringen. tar.exe felkod 2"_s;
    // Error output is preferred, trimmed; if it is blank, standard output is used, and with
    // neither the message ends at the exit code. In the last case tar.exe succeeds but writes no
    // file.
    const std::pair<ProcessResult, QString> cases[] = {
        {{2, u"out"_s, u" trasigt\r\n"_s}, failed + u": trasigt"_s},
        {{2, u"out"_s, u" "_s}, failed + u": out"_s},
        {{2}, failed},
        {{0}, u"Uppdateringspaketet packades upp men saknar dizur.exe."_s},
    };
    for (const auto& [result, message] : cases) {
        tar = [&](const Command&) { return result; };
        EXPECT_EQ(errorOf(install()).message(), message);
        expectNothingLeft();
    }
    tar = [](const Command&) -> ProcessResult { throw Error::timeout(); };
    EXPECT_TRUE(errorOf(install()).message().startsWith(u"Uppackningen tog längre än 2 minuter"));
}

TEST_F(UpdateInstall, StartsTheUpdaterItselfWhenTheLauncherFailsAndShowsItsFailure)
{
    // A launcher exit code other than 0 makes the installation start the updater script directly,
    // as a detached process.
    powerShell = [](const Command&) { return ProcessResult{1}; };
    Task<> task = installUntilWaiting();
    ASSERT_EQ(processes.detached.size(), 1);
    EXPECT_EQ(processes.detached[0].arguments.last(), workFile(u"_updater_"_s));
    EXPECT_EQ(pathIn(u"LogFile"_s), joinPath(workFolder, u"Dizur_update.log"_s)) << "there is no desktop";

    writeFile(pathIn(u"ReadyMarker"_s), "READY");
    // Both markers exist here, and the failure must win over READY. Its text is shown without the
    // byte order mark and the line ending.
    writeFile(pathIn(u"FailedMarker"_s),
        "\xEF\xBB\xBF"
        "FORBEREDELSEFEL: Åtkomst nekad\r\n");
    sandbox.clock.advance(100ms);
    EXPECT_EQ(errorOf(std::move(task)).message(), u"FORBEREDELSEFEL: Åtkomst nekad"_s);
    EXPECT_FALSE(processes.exitCode);
}

TEST_F(UpdateInstall, CancelsAnUpdaterThatSaysNothing)
{
    Task<> task = installUntilWaiting();
    sandbox.clock.advance(59s);
    EXPECT_FALSE(fileExists(pathIn(u"CancelMarker"_s)));
    // 59 s plus 2 s passes the limit of 60, and only then is the cancel marker written.
    sandbox.clock.advance(2s);

    EXPECT_TRUE(errorOf(std::move(task)).message().startsWith(u"Updateraren svarade inte inom 60 sekunder."));
    EXPECT_TRUE(fileExists(pathIn(u"CancelMarker"_s)));
    // The last process run removes the scheduled task. `assigned` keeps the quotes, so the name is
    // compared as the literal the command contains.
    EXPECT_TRUE(processes.ran.last().arguments.last().startsWith(
        u"Unregister-ScheduledTask -TaskName "_s + assigned(u"TaskName"_s)));
    EXPECT_FALSE(processes.exitCode);
}

} // namespace
} // namespace dizur
