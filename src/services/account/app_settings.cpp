/*
 * Derives the account's identity from the loaded settings: its workshop id, its comparison with
 * another account and its storage scope.
 */
#include "services/account/app_settings.h"

#include "core/error.h"
#include "core/sha256.h"
#include "core/text.h"
#include "services/account/server_address.h"

namespace dizur {

Id AppSettings::workshopId() const
{
    if (!userId)
        throw Error::state(u"Användar-ID saknas. Logga in igen."_s);
    return *userId;
}

bool AppSettings::isSameAccount(const AppSettings& other) const
{
    return mode == other.mode && serverUrl == other.serverUrl && userId == other.userId
        && (isServer() || localProfileId == other.localProfileId);
}

QString AppSettings::accountScope() const
{
    const QString address = bareAddress(serverUrl).toLower();
    return sha256((address + u'|' + (userId ? intText(*userId) : u"ingen-anvandare"_s)).toUtf8());
}

} // namespace dizur
