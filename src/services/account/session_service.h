#pragma once

#include "core/task.h"

namespace dizur {

/// The session's tokens, which live in the secure store and nowhere else.
class SessionService {
public:
    /// The longest token that is stored or sent. A server issues tokens of a few hundred bytes, a few KiB with many
    /// claims; servers commonly refuse a request whose headers pass 8 to 16 KiB, so a longer bearer token could not
    /// be sent anyway, and would only make every request slower.
    static constexpr qsizetype maxTokenLength = 16 * 1024;

    /// Refuses tokens longer than maxTokenLength, before either is stored.
    static Task<> saveTokens(QString accessToken, QString refreshToken);
    static Task<> clear();

    /// Nothing where the stored token is longer than maxTokenLength, as one stored by an older version may be.
    static Task<std::optional<QString>> accessToken();
    static Task<std::optional<QString>> refreshToken();
    /// Whether there is a refresh token; the access token plays no part.
    static Task<bool> hasSession();
};

} // namespace dizur
