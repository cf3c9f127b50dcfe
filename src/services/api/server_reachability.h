#pragma once

#include "core/error.h"

#include <optional>

namespace dizur {

/// Whether the server that the running shell watches answered lately: nothing before the first health check, and
/// outside server mode. The shell's checks set it, and so does every request to that server, so that a screen that
/// tells the server's state never contradicts what just happened, nor the sidebar. UI thread only.
std::optional<bool> serverReachable();
/// The result of the shell's own check.
void setServerReachable(std::optional<bool> reachable);

/// Begins to follow `baseUrl`, as yet unknown; an empty address follows none.
void watchServer(const QString& baseUrl);

/// How often the shell has found the watched server healthy again after it was not reached, and has handed it what was
/// queued meanwhile, or a new login has succeeded after the session had ended. A screen that fell back to its offline
/// copy, or whose read failed, watches this grow, and tries the server again.
int serverReturns();
/// Counts a return, if the server is reachable and was missed since the last one.
void announceServerReturn();
/// Counts a new login after the session had ended as a return as well: what the ended session was refused is read
/// again.
void announceSessionRenewal();

/// What a request to `baseUrl` met: an answer with this status, or a failure.
void noteServerAnswer(const QString& baseUrl, int status);
void noteServerFailure(const QString& baseUrl, const Error& failure);

/// Whether the failure met no answer at all: no connection, a refused certificate or a time-out. Any other failure
/// was said by a server that was reached, or by this computer.
bool isUnreached(const Error& failure);

/// Why a screen shows its offline copy in place of what `baseUrl` holds: the sentence of this computer's refusal of
/// the server's certificate, when that was the last failure of a request to it, and otherwise `usual`.
QString offlineReason(const QString& baseUrl, const QString& usual);

} // namespace dizur
