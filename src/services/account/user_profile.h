#pragma once

#include "core/json.h"

namespace dizur {

/// The signed-in user, as the server describes them at login.
struct UserProfile {
    Id id = 0;
    QString username;
    QString displayName;
    QString role;

    /// A member that is missing or of the wrong type is a type error.
    static UserProfile fromJson(const Json& user);
};

} // namespace dizur
