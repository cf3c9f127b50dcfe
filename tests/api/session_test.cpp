/*
 * Tests how the client stores, renews and gives up its login tokens. Most tests expire the access
 * tokens on the sample workshop, make an ordinary call and then look at the number of refreshes
 * and at the sandbox's secure store. Where calls overlap, hold, waitFor and release fix the order
 * in which the answers arrive. Redirects, oversized tokens and failed refreshes must not replace a
 * stored pair, and the health check works outside the session altogether.
 */
#include "sample/sample_workshop.h"
#include "services/account/session_service.h"
#include "services/api/api_service.h"
#include "services/api/token_refresh.h"
#include "support/pouring_server.h"
#include "support/sandbox.h"

namespace dizur {

class SessionTest : public testing::Test {
protected:
    // An ordinary call that needs a login. Its result tells the tests whether the session still
    // works.
    Task<QList<Project>> readProjects() { return api.projects().listProjects(SampleWorkshop::ownerId); }

    const QString refresh = "POST /api/auth/refresh";
    Sandbox sandbox;
    SampleWorkshop workshop;
    ApiService api{workshop.signIn()};
};

TEST_F(SessionTest, LoginStoresTheTokensOnlyWhenItSucceeds)
{
    // The fixture has already signed in, so the store must be emptied before it can show that a
    // failed login saves nothing.
    await(SessionService::clear());
    EXPECT_EQ(errorOf(api.login("maja", "fel")).text(), "Exception: Fel användarnamn eller lösenord.");
    EXPECT_TRUE(sandbox.secureStore.values.isEmpty());
    EXPECT_EQ(errorOf(readProjects()).message(), "Inte inloggad.");
    EXPECT_FALSE(workshop.last().headers.contains("authorization"));
    // With no refresh token stored there is nothing to renew with, so the client does not try.
    EXPECT_EQ(workshop.count(refresh), 0);

    EXPECT_EQ(await(api.login(SampleWorkshop::username, SampleWorkshop::password)).displayName, "Maja Lind");
    EXPECT_EQ(await(readProjects()).size(), 3);
}

TEST_F(SessionTest, ARefusedLoginNeverShowsThePasswordThatTheServerRepeats)
{
    await(SessionService::clear());
    const QString login = "POST /api/auth/login";
    // A server that lists the fields it refused quotes what was typed in them.
    workshop.once(login,
        ServerAnswer(
            R"({"detail": [{"loc": ["body", "password"], "msg": "För långt", "input": "hemligt-ord"}]})"_json, 422));
    // The password is masked where the server repeats it inside structured details, and the next
    // case does the same for running text.
    EXPECT_EQ(errorOf(api.login("maja", "hemligt-ord")).text(),
        "Exception: [{loc: [body, password], msg: För långt, input: •••••}]");
    workshop.once(login, ServerAnswer::error(401, "Lösenordet hemligt-ord är fel för maja."));
    EXPECT_EQ(errorOf(api.login("maja", "hemligt-ord")).message(), "Lösenordet ••••• är fel för maja.");
    // Dizur's own words stay whole, whatever the password.
    workshop.once(login, ServerAnswer::bytes("<p>in</p>", "text/html", 422));
    // The password "in" also occurs inside "Inloggningen", so masking the finished message would
    // garble it. Only text that came from the server may be masked.
    EXPECT_EQ(errorOf(api.login("maja", "in")).message(), "Inloggningen misslyckades (422)");
    workshop.once(login, ServerAnswer::error(308).withHeader("Location", "https://verkstad.example/?p=hemligt-ord"));
    // The redirect's target is the server's text as well, so the password is masked inside the
    // address.
    EXPECT_EQ(errorOf(api.login("maja", "hemligt-ord")).message(),
        "Inloggningen misslyckades (308): servern skickar Dizur vidare till https://verkstad.example/?p=•••••.");
    EXPECT_TRUE(sandbox.secureStore.values.isEmpty());
}

TEST_F(SessionTest, OneExpiryCausesOneRefreshHoweverTheRefusalsArrive)
{
    workshop.expireAccessTokens();
    workshop.hold(refresh);
    // Holding the tools answer makes its refusal arrive after the refresh is over, while the other
    // two refusals arrive before or during it.
    workshop.hold("GET /api/workshops/7/tools");
    auto lots = api.stock().listInventory(7);
    auto projects = readProjects();
    auto lateTools = api.registers().listTools(7);
    workshop.waitFor(refresh);
    // All three reads must have reached the server with the expired token before the refresh is
    // answered. A read sent later would carry the new token and prove nothing.
    workshop.waitFor("GET /**", 3);

    workshop.release(refresh);
    EXPECT_EQ(await(std::move(lots)).size(), 12);
    EXPECT_EQ(await(std::move(projects)).size(), 3);
    // The late refusal arrives now. The client must repeat the read with the token it already has,
    // and the count of 1 below shows that it did not refresh again.
    workshop.release();
    EXPECT_EQ(await(std::move(lateTools)).size(), 3);
    EXPECT_EQ(workshop.count(refresh), 1);
    EXPECT_FALSE(workshop.last(refresh).headers.contains("authorization"));

    // A new expiry does cause a new refresh, so the earlier result is not reused for good.
    workshop.expireAccessTokens();
    await(readProjects());
    EXPECT_EQ(workshop.count(refresh), 2);
}

TEST_F(SessionTest, AnUploadIsSentWholeOnceMoreAfterARefresh)
{
    // The first upload is refused after its body was sent, so the file must be sent from its start
    // again. The picture read back is compared byte for byte, and the listing shows it was stored
    // once.
    workshop.expireAccessTokens();
    const Json image = await(api.stock().uploadInventoryImage(3, sandbox.makeFile("foto.png", samplePng())));
    EXPECT_EQ(await(api.stock().inventoryImageBytes(3, image["id"].asInt())), samplePng());
    EXPECT_EQ(await(api.stock().listInventoryImages(3)).size(), 1);
}

TEST_F(SessionTest, OnlyARefusedRefreshEndsTheSession)
{
    // The flag tells whether the tokens survive. A 4xx answer to the refresh ends the session,
    // whereas a 500 or a dropped connection says nothing about the tokens and leaves them for a
    // later try.
    const std::pair<ServerAnswer, bool> cases[] = {{ServerAnswer::error(400), false}, {ServerAnswer::error(401), false},
        {ServerAnswer::error(403), false}, {ServerAnswer::error(422), false}, {ServerAnswer::error(500), true},
        {ServerAnswer::drop(), true}};
    for (const auto& [answer, keepsSession] : cases) {
        // Earlier cases may have emptied the store, so each one starts with a new pair. The 2
        // below stands for the access token and the refresh token.
        workshop.signIn();
        workshop.expireAccessTokens();
        workshop.on(refresh, answer);
        EXPECT_EQ(errorOf(readProjects()).message(), "Inte inloggad.") << answer.status;
        EXPECT_EQ(sandbox.secureStore.values.size(), keepsSession ? 2 : 0) << answer.status;
    }

    // Goes on with the tokens of the last case, which must therefore be one that keeps the
    // session. Its access token is still expired, so the next read refreshes.
    const auto before = sandbox.secureStore.values;
    // A successful answer without a refresh token is a type error, and the old pair stays whole
    // instead of being half replaced.
    workshop.on(refresh, R"({"access_token": "ny"})"_json);
    EXPECT_EQ(errorOf(readProjects()).kind(), Error::Kind::Type);
    EXPECT_TRUE(sandbox.secureStore.values == before);
}

// The refresh tells a refusal by its status, and reads none of its body: one that never ends holds it no longer.
TEST_F(SessionTest, ARefusedRefreshWhoseBodyNeverEndsEndsAllTheSame)
{
    for (const auto& [status, keepsSession] : {std::pair(400, false), std::pair(500, true)}) {
        workshop.signIn();
        workshop.expireAccessTokens();
        // Promises 100,000 bytes and sends three, so a client that waited for the whole body would
        // hang here.
        workshop.on(refresh, ServerAnswer::error(status, "Nej").withHeader("Content-Length", "100000"));
        EXPECT_EQ(errorOf(readProjects()).message(), "Inte inloggad.") << status;
        EXPECT_EQ(sandbox.secureStore.values.size(), keepsSession ? 2 : 0) << status;
    }
}

TEST_F(SessionTest, ARequestThatIsNotSentAgainStillRenewsTheSessionOrFindsItEnded)
{
    const QString edit = "POST /api/workshops/7/documents/1/metadata";
    const auto editMetadata = [this] { return api.documents().editTechnicalMetadata(7, 1, "t", Json::object()); };
    workshop.on(edit, Json::object());

    workshop.expireAccessTokens();
    // The edit fails and is sent only once, yet its refusal still renews the session. The next
    // edit therefore goes through at its first attempt, which makes two in all.
    errorOf(editMetadata());
    EXPECT_EQ(workshop.count(edit), 1);
    EXPECT_EQ(workshop.count(refresh), 1);
    await(editMetadata());
    EXPECT_EQ(workshop.count(edit), 2);

    // The test compares with the count at this point, so endings from before do not matter.
    const int endings = sessionEndings();
    // Now the refresh is refused too. The edit is still sent just once, as the third in all, and
    // the session ends exactly once with both tokens removed.
    workshop.endSessions();
    errorOf(editMetadata());
    EXPECT_EQ(workshop.count(edit), 3);
    EXPECT_EQ(sessionEndings(), endings + 1);
    EXPECT_TRUE(sandbox.secureStore.values.isEmpty());
}

TEST_F(SessionTest, ASecondRefusalIsFinal)
{
    // The route refuses even a fresh token. The client sends the read, refreshes, sends it once
    // more and then stops, reporting the failure of the call itself and not a missing login.
    workshop.refuse("GET /api/projects", 401);
    EXPECT_EQ(errorOf(readProjects()).message(), "Kunde inte läsa projekt (401)");
    EXPECT_EQ(workshop.count("GET /api/projects"), 2);
    EXPECT_EQ(workshop.count(refresh), 1);
}

TEST_F(SessionTest, ALateRefreshDoesNotUndoASignOut)
{
    workshop.expireAccessTokens();
    workshop.hold(refresh);
    auto projects = readProjects();
    workshop.waitFor(refresh);
    // Signs out while the refresh is under way. Its answer then brings valid new tokens, which
    // must not be stored, or the user would be logged in again.
    await(SessionService::clear());
    workshop.release();
    EXPECT_EQ(errorOf(std::move(projects)).message(), "Inte inloggad.");
    EXPECT_FALSE(await(SessionService::hasSession()));
}

TEST_F(SessionTest, ATimeOutCoversTheRefreshToo)
{
    workshop.expireAccessTokens();
    workshop.hold(refresh);
    auto booking = api.offline().submitOfflineInventoryWithdrawal({.clientId = "c", .lotId = 1, .quantity = 1}, {});
    workshop.waitFor(refresh);
    // The refresh is held, so only the clock can end the booking. The clock may move only after
    // waitFor, so that the time passes while the refresh is pending.
    sandbox.clock.advance(20s);
    EXPECT_EQ(errorOf(std::move(booking)).kind(), Error::Kind::Timeout);
}

TEST_F(SessionTest, HealthFollowsTheServer)
{
    EXPECT_TRUE(await(api.healthCheck()));
    EXPECT_FALSE(workshop.last().headers.contains("authorization"));
    workshop.stop();
    // A server that cannot be reached is an error, while one that answers with the wrong status
    // gives false. Even 204, a success status, counts as not healthy.
    EXPECT_EQ(errorOf(api.healthCheck()).kind(), Error::Kind::Transport);
    workshop.start();
    for (const int status : {204, 401}) {
        workshop.once("GET /health", ServerAnswer::error(status));
        EXPECT_FALSE(await(api.healthCheck()));
    }
    // The 401 above did not lead to a refresh, since the health check sends no token.
    EXPECT_EQ(workshop.count(refresh), 0);

    workshop.setHostility(StandInServer::Hostility::Hold);
    auto check = api.healthCheck();
    // This is the fourth request the server sees: the first check, the 204, the 401 and this one.
    // The check made while it was stopped did not arrive.
    workshop.waitFor("GET /health", 4);
    sandbox.clock.advance(6s);
    EXPECT_EQ(errorOf(std::move(check)).kind(), Error::Kind::Timeout);
    // The timed-out check must also close its connection and not leave it waiting for an answer.
    waitUntil([&] { return workshop.openConnections() == 0; });
}

} // namespace dizur

namespace dizur {

TEST_F(SessionTest, NeitherTheRefreshNorTheLoginFollowsARedirectOrStoresTokensFromElsewhere)
{
    StandInServer elsewhere;
    // Answers every request with a complete, valid login, so a client that followed a redirect
    // here would store these tokens and fail the comparisons below.
    elsewhere.on("* /**",
        Json::object({{"access_token", "fremmande"}, {"refresh_token", "fremmande-r"},
            {"user", Json::object({{"id", 3}, {"username", "maja"}, {"display_name", "Maja Lind"}})}}));
    const QString login = u"POST /api/auth/login"_s;
    for (const int status : {301, 302, 303, 307, 308}) {
        const QString target = elsewhere.url() + u"/tokens"_s;
        const ServerAnswer redirect = ServerAnswer::error(status).withHeader("Location", target.toUtf8());
        workshop.signIn();
        const auto before = sandbox.secureStore.values;
        workshop.expireAccessTokens();
        workshop.once(refresh, redirect);
        errorOf(readProjects());
        EXPECT_TRUE(sandbox.secureStore.values == before) << status;

        // The login is tried while the old pair is still stored, and its failure must leave that
        // pair alone.
        workshop.once(login, redirect);
        EXPECT_EQ(errorOf(api.login(SampleWorkshop::username, SampleWorkshop::password)).message(),
            u"Inloggningen misslyckades ("_s + intText(status) + u"): servern skickar Dizur vidare till "_s + target
                + u'.')
            << status;
        EXPECT_TRUE(sandbox.secureStore.values == before) << status;
    }
    // The store alone would not reveal a redirect that was followed and then discarded, so the
    // other server must have seen no request at all.
    EXPECT_EQ(elsewhere.count(), 0);
}

TEST_F(SessionTest, TokensLongerThanAnyServerIssuesAreNeitherStoredNorSent)
{
    // The longest token allowed and one that is a single character longer, to test both sides of
    // the limit.
    const QString longest(SessionService::maxTokenLength, u'a');
    const QString tooLong = longest + u'a';
    const QString refusal =
        u"Exception: Servern skickade en inloggningsnyckel som är längre än 16 KiB, så inloggningen används inte."_s;
    const QString login = u"POST /api/auth/login"_s;
    const auto answer = [&](const QString& access, const QString& renewal) {
        return Json::object({{"access_token", access}, {"refresh_token", renewal}, {"user", workshop.user}});
    };

    await(SessionService::clear());
    // One token of the pair is too long in each round. Either one is enough to refuse the whole
    // login, so the acceptable one is not stored alone.
    for (const auto& [access, renewal] : {std::pair(tooLong, u"r"_s), std::pair(u"a"_s, tooLong)}) {
        workshop.once(login, answer(access, renewal));
        EXPECT_EQ(errorOf(api.login(SampleWorkshop::username, SampleWorkshop::password)).text(), refusal);
        EXPECT_TRUE(sandbox.secureStore.values.isEmpty());
    }
    workshop.once(login, answer(longest, longest));
    await(api.login(SampleWorkshop::username, SampleWorkshop::password));
    EXPECT_EQ(await(SessionService::accessToken()), longest);

    // Replaces the long tokens with ordinary ones, so that the refresh is tested from a normal
    // session.
    workshop.signIn();
    const auto before = sandbox.secureStore.values;
    workshop.expireAccessTokens();
    workshop.once(refresh, answer(tooLong, u"r"_s));
    EXPECT_EQ(errorOf(readProjects()).text(), refusal);
    EXPECT_TRUE(sandbox.secureStore.values == before);

    // One that an older version stored is not sent either: the session is renewed in its place.
    sandbox.secureStore.values["auth_access_token"] = tooLong;
    // The read succeeds because the stored refresh token is still valid. The loop then goes
    // through every request, header and body, for the long token.
    EXPECT_EQ(await(readProjects()).size(), 3);
    for (const ServerRequest& request : workshop.requests())
        EXPECT_FALSE(request.header(u"Authorization"_s).contains(tooLong) || request.body.contains(tooLong.toUtf8()));
}

TEST_F(SessionTest, TheHealthCheckReceivesLittleOfItsAnswer)
{
    // The answer would come to about 1 GiB, 16,384 blocks of 64 KiB, if it were read to its end.
    PouringServer endless(R"({"status": "ok", "padding": ")", QByteArray(64 * 1024, 'x'), 16 * 1024, R"("})");
    const HttpAnswer answer = await(ApiService(endless.url()).health());
    EXPECT_EQ(answer.status, 200);
    // The client may keep less than 8 MiB. The bound of 64 MiB on what the server sent is wider,
    // because data can leave the server and fill buffers without being kept by the client.
    EXPECT_LT(answer.body.size(), qint64(8) << 20);
    EXPECT_LT(endless.poured(), qint64(64) << 20);

    // Its limit holds for a refusal too, which is then told by its status alone.
    PouringServer refusing(R"({"detail": ")", QByteArray(1024, 'x'), 200, R"("})");
    // About 200 KiB is already too much for a refusal, whose body is then dropped entirely and not
    // cut short.
    refusing.setStatus(503);
    const HttpAnswer refusal = await(ApiService(refusing.url()).health());
    EXPECT_EQ(refusal.status, 503);
    EXPECT_TRUE(refusal.body.isEmpty()) << refusal.body.size();
}

} // namespace dizur
