#include "services/api/api_service.h"

#include "services/account/session_service.h"

namespace dizur {

Task<UserProfile> ApiService::login(QString username, QString password, std::optional<Id> account) const
{
    Json answer = co_await ApiRequest(m_baseUrl, "POST", "/api/auth/login")
                      .anonymous()
                      .noRedirects()
                      .secretBody(password)
                      .body({{"username", username}, {"password", password}})
                      .fallback(u"Inloggningen misslyckades"_s)
                      .object();
    // The profile's offline copies, queues and workshop are that account's; another's session must not serve them.
    if (account && answer["user"]["id"] != Json(*account))
        throw Error(u"Servern loggade in ett annat konto än det som den här profilen hör till, så inloggningen "
                    u"används inte. Byt profil under Inställningar för att använda det kontot."_s);
    const QString access = answer["access_token"].asString();
    const QString renewal = answer["refresh_token"].asString();
    const Json user = answer["user"];
    // What else a server put in the answer may be large.
    destroyInBackground(std::move(answer));
    co_await SessionService::saveTokens(access, renewal);
    co_return UserProfile::fromJson(user);
}

Task<bool> ApiService::healthCheck() const
{
    co_return (co_await health()).status == 200;
}

Task<HttpAnswer> ApiService::health() const
{
    // On its own connection, or a queue of thumbnails would make a healthy server look offline.
    // Only the status counts; a body past the limit is not received.
    return ApiRequest(m_baseUrl, "GET", "/health")
        .anonymous()
        .ownConnection(6s)
        .receiveAtMost(healthAnswerLimit)
        .answer();
}

} // namespace dizur
