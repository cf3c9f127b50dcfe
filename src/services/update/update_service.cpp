#include "services/update/update_service.h"

#include "core/numbers.h"
#include "core/text.h"
#include "services/update/windows_update_service.h"

namespace dizur {
namespace {

std::vector<qint64> versionParts(const QString& version)
{
    static const QRegularExpression digits = pattern(uR"(\d+)");
    std::vector<qint64> parts;
    for (const QString& piece : version.section(u'+', 0, 0).split(u'.'))
        parts.push_back(parseInteger(digits.match(piece).captured()).value_or(0));
    return parts;
}

qint64 buildPart(const QString& version)
{
    return version.contains(u'+') ? parseInteger(version.section(u'+', -1)).value_or(0) : 0;
}

} // namespace

Task<DizurUpdateInfo> UpdateService::check() const
{
    return WindowsUpdateService(m_baseUrl).check();
}

Task<> UpdateService::installWindowsUpdate(DizurUpdateInfo info, UpdateProgress onProgress) const
{
    return WindowsUpdateService(m_baseUrl).install(std::move(info), std::move(onProgress));
}

bool UpdateService::isNewer(const QString& latest, const QString& installed)
{
    auto offered = versionParts(latest);
    auto running = versionParts(installed);
    const size_t length = std::max(offered.size(), running.size());
    offered.resize(length);
    running.resize(length);
    return offered != running ? offered > running : buildPart(latest) > buildPart(installed);
}

} // namespace dizur
