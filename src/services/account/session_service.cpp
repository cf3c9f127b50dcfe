/*
 * Keeps the two session tokens in the secure store under fixed keys, with one length limit applied
 * on writing and again on reading. The refresh token decides whether there is a session, which
 * sets the order of writes and removals.
 */
#include "services/account/session_service.h"

#include "platform/secure_store.h"

namespace dizur {
namespace {

const QString accessKey = u"auth_access_token"_s;
const QString refreshKey = u"auth_refresh_token"_s;

Task<std::optional<QString>> usableToken(QString key)
{
    std::optional<QString> token = co_await SecureStore::get().read(key);
    // A token of 16,384 characters still passes; a longer one reads as missing but stays in the
    // store.
    if (token && token->size() > SessionService::maxTokenLength)
        token.reset();
    co_return token;
}

} // namespace

Task<> SessionService::saveTokens(QString accessToken, QString refreshToken)
{
    if (accessToken.size() > maxTokenLength || refreshToken.size() > maxTokenLength)
        throw Error(u"Servern skickade en inloggningsnyckel som är längre än 16 KiB, så inloggningen används inte."_s);
    // The refresh token goes last, so a save cut short before it does not make a new session.
    co_await SecureStore::get().write(accessKey, accessToken);
    co_await SecureStore::get().write(refreshKey, refreshToken);
}

Task<> SessionService::clear()
{
    // The refresh token alone makes a session, so a clearing cut short by the program's end still ends it.
    co_await SecureStore::get().remove(refreshKey);
    co_await SecureStore::get().remove(accessKey);
}

Task<std::optional<QString>> SessionService::accessToken()
{
    return usableToken(accessKey);
}

Task<std::optional<QString>> SessionService::refreshToken()
{
    return usableToken(refreshKey);
}

Task<bool> SessionService::hasSession()
{
    // An empty refresh token counts as none.
    co_return !(co_await refreshToken()).value_or(QString()).isEmpty();
}

} // namespace dizur
