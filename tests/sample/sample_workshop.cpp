/*
 * Builds a server from the features that enrolled themselves and handles the signing in that their
 * routes depend on. SampleFeature objects fill one shared list before main() runs; each workshop
 * then goes through it, adding routes and, if wanted, data. Tokens are handed out by login,
 * refresh or signIn(), kept in two sets, and looked up by the guard. The serve functions wrap
 * common table operations as routes.
 */
#include "sample/sample_workshop.h"

#include "services/account/session_service.h"
#include "services/account/settings_service.h"
#include "services/account/user_profile.h"

#include <QRandomGenerator>

#include <array>

namespace dizur {
namespace {

struct Steps {
    SampleFeature::Step addRoutes;
    SampleFeature::Step addData;
};

std::multimap<SampleFeature::Stage, Steps>& features()
{
    // A local static, made on the first call, so it exists whichever source file's SampleFeature
    // is constructed first. The map sorts Basic before Later. Within a stage the order between
    // source files is unspecified, so features of one stage must not rely on each other's data.
    static std::multimap<SampleFeature::Stage, Steps> enrolled;
    return enrolled;
}

// For "/api/inventory/8/images/3/file" this is 3, the picture, and not 8, the lot.
Id lastId(const ServerRequest& request)
{
    return request.arguments.last().toLongLong();
}

} // namespace

SampleFeature::SampleFeature(Step addRoutes, Step addData, Stage stage)
{
    features().insert({stage, {addRoutes, addData}});
}

SampleWorkshop::SampleWorkshop(Content content, quint16 port) : StandInServer(port)
{
    on("GET /health", Json::object({{"status", "ok"}}));
    on("POST /api/auth/login", [this](const ServerRequest& request) { return login(request); });
    on("POST /api/auth/refresh", [this](const ServerRequest& request) { return refresh(request); });
    setGuard([this](const ServerRequest& request) { return checkAccess(request); });
    // A feature's routes are added before its data, and both before the next feature's, so a later
    // one finds the earlier tables filled.
    for (const auto& [stage, feature] : features()) {
        feature.addRoutes(*this);
        if (feature.addData && content == Content::Sample)
            feature.addData(*this);
    }
}

AppSettings SampleWorkshop::signIn()
{
    const Json tokens = newTokens();
    // Waited for, so that the tokens are stored by the time the caller uses the settings.
    await(SessionService::saveTokens(tokens["access_token"].text(), tokens["refresh_token"].text()));
    SettingsService::saveServer(url(), UserProfile::fromJson(user));
    return SettingsService::load();
}

void SampleWorkshop::endSessions()
{
    m_accessTokens.clear();
    m_refreshTokens.clear();
}

void SampleWorkshop::route(const QString& pattern, RouteHandler handler)
{
    // The handler gets the workshop passed in, which is why a plain function pointer is enough.
    on(pattern, [this, handler](const ServerRequest& request) { return handler(*this, request); });
}

void SampleWorkshop::serveList(const QString& pattern, const QString& tableName, const QString& ownerKey)
{
    on(pattern, [=, this](auto& request) { return table(tableName).where(ownerKey, lastId(request)); });
}

void SampleWorkshop::serveFile(const QString& pattern, const QString& tableName)
{
    on(pattern, [=, this](auto& request) { return table(tableName).file(lastId(request)); });
}

void SampleWorkshop::serveUpdate(const QString& pattern, const QString& tableName)
{
    on(pattern, [=, this](auto& request) { return table(tableName).update(lastId(request), request.json); });
}

void SampleWorkshop::serveDelete(const QString& pattern, const QString& tableName)
{
    on(pattern, [=, this](auto& request) {
        table(tableName).remove(lastId(request));
        return ServerAnswer::ok();
    });
}

Json SampleWorkshop::newTokens()
{
    // Unguessable, and unlike a count, never one that an earlier run of the server handed out.
    const auto token = [](const QString& kind) {
        // Eight words of 32 bits are 32 bytes, written as 64 hexadecimal digits after the kind and
        // a hyphen.
        std::array<quint32, 8> words;
        QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
        const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
        return kind + u'-' + QString::fromLatin1(bytes.toHex());
    };
    // insert() gives an iterator to the stored token, so the one answered is the one that
    // checkAccess() or refresh() will look for.
    return Json::object({{"access_token", *m_accessTokens.insert(token(u"access"_s))},
        {"refresh_token", *m_refreshTokens.insert(token(u"refresh"_s))}});
}

ServerAnswer SampleWorkshop::login(const ServerRequest& request)
{
    if (request.json["username"] != user["username"] || request.json["password"] != password)
        return ServerAnswer::error(401, "Fel användarnamn eller lösenord.");
    return newTokens().with("user", user);
}

ServerAnswer SampleWorkshop::refresh(const ServerRequest& request)
{
    // Removing it makes a refresh token good for one use: a second refresh with the same one gets
    // 401. Access tokens already handed out stay valid.
    if (!m_refreshTokens.remove(request.json["refresh_token"].text()))
        return ServerAnswer::error(401, "Sessionen har gått ut.");
    return newTokens();
}

std::optional<ServerAnswer> SampleWorkshop::checkAccess(const ServerRequest& request) const
{
    const QString path = request.path();
    // Logging in, refreshing and the update feed must work without a token, as must everything
    // outside /api/, such as /health.
    if (!path.startsWith("/api/") || path.startsWith("/api/auth/") || path.startsWith("/api/dizur/"))
        return std::nullopt;
    if (!m_accessTokens.contains(request.header("Authorization").section("Bearer ", 1)))
        return ServerAnswer::error(401, "Inte inloggad.");
    // Split at the slashes, "/api/workshops/7/inventory" gives "", "api", "workshops" and "7", so
    // part 3 is the workshop's id, which equals the user's.
    if (path.startsWith("/api/workshops/") && path.section('/', 3, 3) != user["id"].text())
        return ServerAnswer::error(403, "Fel verkstad.");
    return std::nullopt;
}

} // namespace dizur
