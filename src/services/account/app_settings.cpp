#include "services/account/app_settings.h"

#include "core/error.h"

namespace dizur {

Id AppSettings::workshopId() const
{
    if (!userId)
        throw Error::state(u"Användar-ID saknas. Logga in igen."_s);
    return *userId;
}

bool AppSettings::isSameAccount(const AppSettings& other) const
{
    return mode == other.mode && serverUrl == other.serverUrl && userId == other.userId;
}

} // namespace dizur
