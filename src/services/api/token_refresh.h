#pragma once

#include "core/task.h"

namespace dizur {

/// Gets a new pair of tokens after the server has refused `refusedToken`; true when there is a new one to try. All who
/// ask meanwhile share one refresh. A refresh that the server refuses ends the session; any other failure keeps it.
Task<bool> refreshTokens(QString baseUrl, QString refusedToken);

/// How often, since the program started, a refusal has met a session that the server has ended: its refresh refused,
/// or no refresh token left to try. Whoever can offer a new login watches it grow.
int sessionEndings();

/// Notes the words of a refusal that an ended session met: the server's answer to a request with a token that it no
/// longer takes.
void noteSessionRefusal(const QString& message);
/// Whether a text that a screen shows tells of such a refusal, which a new login ends.
bool tellsOfEndedSession(const QString& shown);

} // namespace dizur
