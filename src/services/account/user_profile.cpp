/*
 * Turns the user object of a login answer into a UserProfile.
 */
#include "services/account/user_profile.h"

namespace dizur {

UserProfile UserProfile::fromJson(const Json& user)
{
    // Read only for the type check; a missing flag passes as false.
    for (const char* unusedFlag : {"simple_mode", "electronics_enabled"})
        user[unusedFlag].orElse(false).asBool();
    return {user["id"].asInt(), user["username"].asString(), user["display_name"].asString(),
        user["role"].orElse("member").asString()};
}

} // namespace dizur
