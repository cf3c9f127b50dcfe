#include "services/update/windows_update_service.h"

#include "core/address.h"
#include "core/build_settings.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/processes.h"
#include "services/api/http_client.h"
#include "services/update/hand_over.h"
#include "services/update/powershell.h"
#include "services/update/update_package.h"

namespace dizur {
namespace {

bool isWindowsProgram()
{
    return Processes::get().ownExecutable().endsWith(u".exe", Qt::CaseInsensitive);
}

} // namespace

WindowsUpdateService::WindowsUpdateService(QString baseUrl, WindowsUpdateConfig config)
    : m_base(withoutTrailingSlash(baseUrl)), m_config(std::move(config))
{
}

Task<WindowsUpdateInfo> WindowsUpdateService::check() const
{
    const QString base = m_base;
    // The feed is a handful of fields; a longer answer is not the feed.
    constexpr qint64 feedLimit = 64 * 1024;
    const HttpAnswer answer = co_await HttpClient::send({.url = HttpClient::parseAddress(base + m_config.feedPath),
        .totalLimit = 12s,
        .bodyLimit = feedLimit,
        .refusalLimit = feedLimit});
    if (answer.status != 200)
        throw Error(u"Kunde inte kontrollera senaste Windows-versionen (%1)."_s.arg(answer.status));
    if (answer.body.size() > feedLimit)
        throw Error(u"Servern saknar komplett versionsinformation."_s);

    const Json feed = answer.json().asObject();
    const QString version = feed["version"].rowText();
    const QString address = feed["download_url"].rowText();
    if (version.isEmpty() || address.isEmpty())
        throw Error(u"Servern saknar komplett versionsinformation."_s);
    co_return WindowsUpdateInfo{
        .version = version,
        .downloadUrl = address.startsWith(u"http") ? address : base + address,
        .sha256 = nonBlank(feed["sha256"].text()),
        .publishedAt = nonBlank(feed["published_at"].text()),
        .sizeText = nonBlank(feed["size_text"].text()),
    };
}

Task<QString> WindowsUpdateService::installedExeVersion()
{
    if (!isWindowsProgram())
        co_return build::version;

    const QString program = Processes::get().ownExecutable();
    if (!fileExists(program))
        throw Error::state(u"Den körande Dizur-exe-filen kunde inte hittas."_s);

    const QString query = u"(Get-Item -LiteralPath "_s + powerShellLiteral(program) + u").VersionInfo.FileVersion"_s;
    const ProcessResult result = co_await Processes::get().run(
        {powerShellProgram, {u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s, query}}, 10s);
    if (result.exitCode != 0)
        throw Error::state(u"Kunde inte läsa Windows programmets filversion."_s);

    static const QRegularExpression versionForm = pattern(uR"(^\d+\.\d+\.\d+\+\d+$)");
    const QString version = trim(result.output);
    if (!versionForm.match(version).hasMatch())
        throw Error::state(u"Exe-versionen har oväntat format: "_s + version);
    co_return version;
}

Task<> WindowsUpdateService::install(WindowsUpdateInfo info, UpdateProgress onProgress) const
{
    if (!isWindowsProgram()) {
        throw Error(u"Automatisk uppdatering finns bara för Windows. "
                    u"På Linux uppdaterar du Dizur genom att bygga den nya versionen."_s);
    }
    const UpdateRun run(m_config);
    createFolder(run.workFolder);
    const QString source = co_await fetchPackage(run, info, onProgress);
    co_await handOver(run, source, info.version, onProgress);
}

} // namespace dizur
