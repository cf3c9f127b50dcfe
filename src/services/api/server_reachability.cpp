#include "services/api/server_reachability.h"

#include "core/state.h"
#include "services/api/certificate_refusal.h"

#include <QHash>
#include <QUrl>

namespace dizur {
namespace {

std::optional<bool> reachable;
QString watched;
int returns = 0;
bool missed = false; ///< since the last return

/// By origin, since one refusal holds for every path of the server.
QHash<QString, QString> refusals;

QString originOf(const QString& baseUrl)
{
    return QUrl(baseUrl).adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

void noteReached(const QString& baseUrl, bool reached)
{
    if (watched.isEmpty() || originOf(baseUrl) != originOf(watched))
        return;
    reachable = reached;
    missed |= !reached;
}

} // namespace

std::optional<bool> serverReachable()
{
    return reachable;
}

void setServerReachable(std::optional<bool> value)
{
    missed |= value == false;
    // Told at once, so that what a screen shows of the server follows even when no task or action is running.
    if (std::exchange(reachable, value) != value)
        stateChanged();
}

void announceServerReturn()
{
    if (reachable == true && std::exchange(missed, false)) {
        ++returns;
        stateChanged();
    }
}

void announceSessionRenewal()
{
    ++returns;
    stateChanged();
}

void watchServer(const QString& baseUrl)
{
    watched = baseUrl;
    reachable.reset();
    missed = false;
}

int serverReturns()
{
    return returns;
}

void noteServerAnswer(const QString& baseUrl, int status)
{
    refusals.remove(originOf(baseUrl));
    // Said by a proxy in front of a server that is down or starting.
    noteReached(baseUrl, !QList{502, 503, 504}.contains(status));
}

bool isUnreached(const Error& failure)
{
    return failure.kind() == Error::Kind::Transport || failure.kind() == Error::Kind::Timeout;
}

void noteServerFailure(const QString& baseUrl, const Error& failure)
{
    if (!isUnreached(failure))
        return;
    if (dynamic_cast<const CertificateRefused*>(&failure))
        refusals.insert(originOf(baseUrl), failure.message());
    else
        refusals.remove(originOf(baseUrl));
    noteReached(baseUrl, false);
}

QString offlineReason(const QString& baseUrl, const QString& usual)
{
    return refusals.value(originOf(baseUrl), usual);
}

} // namespace dizur
