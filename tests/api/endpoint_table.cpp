/*
 * Puts each endpoint in a table through the same checks: the request it sends, how it fails,
 * whether it is repeated after a token refresh, when it times out and how it takes malformed
 * answers. The checks share one server, one clock and one set of tokens, so each sets the answers
 * it needs before calling.
 */
#include "endpoint_table.h"

namespace dizur {
namespace {

const QString any = StandInServer::anyRoute;

QString bodyText(const ServerRequest& request)
{
    QStringList parts;
    // A file part is shown by its name after "@", not by its content, so tables can stay short.
    for (const FormPart& part : request.parts)
        parts.append(part.name + '=' + (part.fileName ? '@' + *part.fileName : QString::fromUtf8(part.content)));
    return parts.isEmpty() ? QString::fromUtf8(request.body) : parts.join("; ");
}

} // namespace

void EndpointTest::check(std::initializer_list<Endpoint> table)
{
    for (const Endpoint& endpoint : table) {
        SCOPED_TRACE(endpoint.request.toStdString());
        checkRequestAndFailure(endpoint);
        checkRefresh(endpoint);
        checkTimeout(endpoint);
        checkMalformedAnswers(endpoint);
    }
}

void EndpointTest::checkRequestAndFailure(const Endpoint& endpoint)
{
    // The refresh check of the previous endpoint leaves a2 behind.
    tokens["auth_access_token"] = "a1";
    server.refuse(any, 500);
    EXPECT_EQ(errorOf(endpoint.call()).text(), endpoint.failure);
    const ServerRequest request = server.last();
    EXPECT_EQ(request.line(), endpoint.request);
    EXPECT_EQ(bodyText(request), endpoint.body);
    EXPECT_EQ(request.header("Authorization"), "Bearer a1");
    EXPECT_EQ(request.header("Content-Type") == "application/json; charset=utf-8", endpoint.body.startsWith('{'));

    server.refuse(any, 500, "Skäl");
    EXPECT_EQ(errorOf(endpoint.call()).message() == "Skäl", endpoint.showsDetail);
}

void EndpointTest::checkRefresh(const Endpoint& endpoint)
{
    server.forgetRequests();
    server.refuse(any, 401);
    server.on("POST /api/auth/refresh", R"({"access_token": "a2", "refresh_token": "r2"})"_json);
    EXPECT_TRUE(errorOf(endpoint.call()).kind() != Error::Kind::Transport);
    // One that is not sent again still renews the session for the next.
    EXPECT_EQ(server.count(), endpoint.refreshes ? 3 : 2);
    // A repeated request comes third, after the original and the refresh; otherwise the original,
    // at index 0, is the one to inspect.
    const ServerRequest sent = server.requests().value(endpoint.refreshes ? 2 : 0);
    EXPECT_EQ(sent.line(), endpoint.request);
    EXPECT_EQ(sent.header("Authorization"), endpoint.refreshes ? "Bearer a2" : "Bearer a1");
    EXPECT_EQ(bodyText(sent), endpoint.body);
    EXPECT_EQ(server.requests().value(1).line(), "POST /api/auth/refresh");
}

void EndpointTest::checkTimeout(const Endpoint& endpoint)
{
    server.forgetRequests();
    server.refuse(any, 500);
    server.hold(any);
    Task<> task = endpoint.call();
    // The request must have reached the server before the clock moves, or the time limit might not
    // be running yet.
    server.waitFor(any);
    const bool isLimited = endpoint.timeout > 0s;
    // Stops 1 ms short of the limit, so the next step lands exactly on it. Without a limit, a
    // whole day must pass without effect.
    sandbox.clock.advance(isLimited ? endpoint.timeout - 1ms : 24h);
    EXPECT_FALSE(task.isDone());
    sandbox.clock.advance(1ms);
    // A call without a limit would otherwise wait forever; it now gets the 500.
    server.release();
    EXPECT_EQ(errorOf(std::move(task)).kind() == Error::Kind::Timeout, isLimited);
}

void EndpointTest::checkMalformedAnswers(const Endpoint& endpoint)
{
    // An operation that gives bytes or nothing accepts them all; any other must refuse them all.
    QSet<bool> accepted;
    // The bodies are a list holding a number, invalid UTF-8 inside a string, and 100,000 unclosed
    // brackets, which would exhaust the stack of a parser that recurses without a limit.
    for (const QByteArray& body : {QByteArray("[1]"), QByteArray("{\"k\": \"\xff\"}"), QByteArray(100'000, '[')}) {
        server.on(any, ServerAnswer::bytes(body, "application/json"));
        accepted.insert(!await(failureOf(endpoint.call())));
    }
    EXPECT_EQ(accepted.size(), 1);
}

} // namespace dizur
