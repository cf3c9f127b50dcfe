#include "budget.h"
#include "services/account/session_service.h"
#include "services/api/token_refresh.h"
#include "support/pouring_server.h"
#include "support/sandbox.h"

namespace dizur {

// A server may pad the answer to a refresh with anything; the window goes on while it is read.
TEST(SessionBench, ARefreshOf200MiBLeavesTheUiThreadFree)
{
    const Sandbox sandbox;
    await(SessionService::saveTokens(u"gammal"_s, u"r1"_s));
    const QByteArray padding = '"' + QByteArray("Verktygslådan i verkstaden. ").repeated(36) + "\",";
    PouringServer server(R"({"access_token": "ny", "refresh_token": "r2", "padding": [)", padding,
        (qint64(200) << 20) / padding.size(), "0]}");
    bool renewed = false;
    budget("Longest stall while a refresh of 200 MiB is read",
        longestStallOf([&] { renewed = await(refreshTokens(server.url(), u"gammal"_s)); }), 16);
    EXPECT_TRUE(renewed);
    EXPECT_EQ(await(SessionService::refreshToken()), u"r2"_s);
}

} // namespace dizur
