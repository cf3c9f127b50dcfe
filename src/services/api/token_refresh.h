#pragma once

#include "core/task.h"

namespace dizur {

/// Gets a new pair of tokens after the server has refused `refusedToken`; true when there is a new one to try. All who
/// ask meanwhile share one refresh. A refresh that the server refuses ends the session; any other failure keeps it.
Task<bool> refreshTokens(QString baseUrl, QString refusedToken);

/// How often, since the program started, a refusal has met a session that the server has ended: its refresh refused,
/// or no refresh token left to try. Whoever can offer a new login watches it grow.
int sessionEndings();

} // namespace dizur
