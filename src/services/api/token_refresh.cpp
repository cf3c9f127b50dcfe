#include "services/api/token_refresh.h"

#include "services/account/session_service.h"
#include "services/api/api_request.h"

namespace dizur {
namespace {

std::optional<Completer<bool>> pendingRefresh;
int endings = 0;
QStringList sessionRefusals;

Task<bool> performRefresh(QString baseUrl, QString refusedToken)
{
    // The 401 of a slow request may arrive after the refresh that its expiry caused.
    const QString accessToken = (co_await SessionService::accessToken()).value_or(QString());
    if (!accessToken.isEmpty() && accessToken != refusedToken)
        co_return true;

    const QString token = (co_await SessionService::refreshToken()).value_or(QString());
    if (token.isEmpty()) {
        ++endings;
        co_return false;
    }
    // Tokens that another address gives belong to no session here, so no redirect is followed. A refusal is told by its
    // status, so nothing of its body is received: one that never ends would hold every call that waits on the refresh.
    const ApiRequest refresh = ApiRequest(baseUrl, "POST", "/api/auth/refresh")
                                   .anonymous()
                                   .noRedirects()
                                   .refusalsByStatus()
                                   .secretBody(token)
                                   .body({{"refresh_token", token}});
    std::optional<HttpAnswer> answer = co_await orNothing(refresh.answer());

    // After a profile switch or a new login, the stored session is no longer this one's to replace or to end.
    if (!answer || co_await SessionService::refreshToken() != token)
        co_return false;
    if (answer->status == 200) {
        Json tokens = co_await parsedAnswer(std::exchange(*answer, {}));
        const QString access = tokens["access_token"].asString();
        const QString renewal = tokens["refresh_token"].asString();
        // What else a server put in the answer may be large.
        destroyInBackground(std::move(tokens));
        co_await SessionService::saveTokens(access, renewal);
        co_return true;
    }
    if (QList{400, 401, 403, 422}.contains(answer->status)) {
        ++endings;
        co_await SessionService::clear();
    }
    co_return false;
}

Task<> settle(Completer<bool> refresh, Task<bool> work)
{
    try {
        refresh.complete(co_await work);
    } catch (...) {
        refresh.fail(std::current_exception());
    }
}

} // namespace

Task<bool> refreshTokens(QString baseUrl, QString refusedToken)
{
    if (!pendingRefresh || pendingRefresh->isDone()) {
        pendingRefresh.emplace();
        settle(*pendingRefresh, performRefresh(std::move(baseUrl), std::move(refusedToken))).detach();
    }
    return pendingRefresh->wait();
}

int sessionEndings()
{
    return endings;
}

void noteSessionRefusal(const QString& message)
{
    if (!message.isEmpty() && !sessionRefusals.contains(message))
        sessionRefusals.append(message);
}

bool tellsOfEndedSession(const QString& shown)
{
    return std::ranges::any_of(sessionRefusals, [&shown](const QString& message) { return shown.contains(message); });
}

} // namespace dizur
