#include "budget.h"
#include "services/account/session_service.h"
#include "services/api/api_request.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {

// A server may pad the answer to a refresh with anything; the window goes on while it is read.
TEST(SessionBench, ARefreshOf200MiBLeavesTheUiThreadFree)
{
    const Sandbox sandbox;
    StandInServer server;
    await(SessionService::saveTokens(u"gammal"_s, u"r1"_s));
    server.on("GET /api/tools", [](const ServerRequest& request) {
        return request.header(u"Authorization"_s) == u"Bearer ny" ? ServerAnswer::ok() : ServerAnswer::error(401);
    });
    const QByteArray padding = '"' + QByteArray("Verktygslådan i verkstaden. ").repeated(36) + "\",";
    const qint64 count = (qint64(200) << 20) / padding.size();
    QByteArray body = R"({"access_token": "ny", "refresh_token": "r2", "padding": [)";
    body.reserve(body.size() + count * padding.size() + 8);
    for (qint64 i = 0; i < count; ++i)
        body += padding;
    body += "0]}";
    server.on("POST /api/auth/refresh", ServerAnswer::bytes(std::exchange(body, {}), "application/json"));

    budget("Longest stall while a refresh of 200 MiB is read",
        longestStallOf([&] { await(ApiRequest(server.url(), "GET", "/api/tools").done()); }), 16);
    EXPECT_EQ(await(SessionService::refreshToken()), u"r2"_s);
    server.forgetRequests();
}

} // namespace dizur
