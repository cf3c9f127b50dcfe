#pragma once

#include "core/task.h"

namespace dizur {

/// The session's tokens, which live in the secure store and nowhere else.
class SessionService {
public:
    static Task<> saveTokens(QString accessToken, QString refreshToken);
    static Task<> clear();

    static Task<std::optional<QString>> accessToken();
    static Task<std::optional<QString>> refreshToken();
    /// Whether there is a refresh token; the access token plays no part.
    static Task<bool> hasSession();
};

} // namespace dizur
