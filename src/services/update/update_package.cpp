/*
 * Turns an offered build into an unpacked folder on disk, in a fixed order: download, size check,
 * digest check, unpacking, search for the program. Each step throws an Error with a text for the
 * user, which ends the chain, and a scope guard in fetchPackage then removes the package and the
 * folder. On success both stay for the hand-over, whose scripts are given their paths.
 */
#include "services/update/update_package.h"

#include "core/files.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/processes.h"
#include "services/api/http_client.h"

#include <QScopeGuard>

namespace dizur {
namespace {

/// Fails with `message` in place of a bare time-out.
template <class T>
Task<T> explainTimeout(Task<T> task, QString message)
{
    try {
        co_return co_await task;
    } catch (const Error& error) {
        // Only a time-out gets the new text; other errors keep their own.
        if (error.kind() == Error::Kind::Timeout)
            throw Error(message);
        throw;
    }
}

Task<> download(QString address, QString package, qint64 largest, UpdateProgress onProgress)
{
    const QString step = u"Hämtar uppdateringen…"_s;
    onProgress(step, 0.0);
    const auto report = [&](qint64 received, qint64 declared) {
        // Without a declared size there is no fraction, which also avoids a division by zero. With
        // 25 of 100 bytes received it is 0.25.
        onProgress(step, declared > 0 ? std::optional(double(received) / double(declared)) : std::nullopt);
    };
    // Past the bound nothing more is received: saved, or for another status than 200 held.
    const HttpRequest request{.url = HttpClient::parseAddress(address),
        .idleLimit = 45s,
        .bodyLimit = largest,
        .saveTo = package,
        .onSaved = report};
    const HttpAnswer answer = co_await explainTimeout(HttpClient::send(request),
        u"Nedladdningen fick ingen data på 45 sekunder och avbröts. Kontrollera nätverket och försök igen."_s);
    if (answer.status != 200)
        throw Error(u"Kunde inte hämta uppdateringen (%1)."_s.arg(answer.status));
    // A file of exactly the bound passes. The shift turns bytes into MiB: the default of 1 << 30
    // is shown as 1024.
    if (fileSize(package) > largest)
        throw Error(u"Uppdateringspaketet är större än %1 MiB och hämtades inte."_s.arg(largest >> 20));
}

Task<> verify(QString package, std::optional<QString> expected)
{
    const QString digest = co_await inBackground([&] { return sha256OfFile(package); });
    // A feed that gives no digest fails here just like a wrong one. The expected text is trimmed
    // and put in lower case first, so a digest in capitals matches too.
    if (!expected || trim(*expected).toLower() != digest)
        throw Error(u"Uppdateringspaketet klarade inte SHA-256-kontrollen."_s);
}

Task<> unpack(UpdateRun run)
{
    // tar does not create the folder after -C; fetchPackage has done so before. The arguments are
    // a list, so spaces in the paths need no quoting here.
    const Command tar{u"tar.exe"_s, {u"-xf"_s, run.package, u"-C"_s, run.extractFolder}, run.temporaryFolder};
    const ProcessResult result = co_await explainTimeout(Processes::get().run(tar, 120s),
        u"Uppackningen tog längre än 2 minuter och avbröts. Den gamla versionen har lämnats orörd."_s);
    if (result.exitCode != 0) {
        const QString failure = u"Windows kunde inte packa upp uppdateringen. tar.exe felkod %1"_s.arg(result.exitCode);
        // Prefers what tar wrote as errors, then its ordinary output; when both are empty the
        // message ends with the exit code.
        throw Error(joinNonEmpty({failure, orElse(trim(result.errors), trim(result.output))}, u": "));
    }
}

QString folderOfProgram(const UpdateRun& run)
{
    // The program may lie at any depth in the package, and the first file with its name decides,
    // whatever its case: a match at app/dizur.exe gives app.
    for (const FolderEntry& entry : listFolderTree(run.extractFolder)) {
        if (entry.type == PathType::File && compareLowerCase(entry.name, run.programName) == 0)
            return parentPath(entry.path);
    }
    throw Error(u"Uppdateringspaketet packades upp men saknar "_s + run.programName + u'.');
}

} // namespace

Task<QString> fetchPackage(UpdateRun run, WindowsUpdateInfo info, UpdateProgress onProgress)
{
    // Remains at these paths are cleared before the guard exists, so a failure to clear them is
    // thrown as it is.
    removeFile(run.package);
    removeFolder(run.extractFolder);
    createFolder(run.extractFolder);
    auto cleanUp = qScopeGuard([&] {
        tryRemove(run.package);
        tryRemove(run.extractFolder);
    });

    co_await download(info.downloadUrl, run.package, run.config.largestPackage, onProgress);
    onProgress(u"Verifierar SHA-256…"_s, std::nullopt);
    co_await verify(run.package, info.sha256);
    onProgress(u"Packar upp uppdateringen…"_s, std::nullopt);
    co_await unpack(run);
    onProgress(u"Förbereder installationen…"_s, std::nullopt);
    const QString source = folderOfProgram(run);

    // Only now, with the program found, may the files outlive this call; any throw above still
    // removes them.
    cleanUp.dismiss();
    co_return source;
}

} // namespace dizur
