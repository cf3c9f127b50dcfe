#pragma once

#include "api_test.h"

namespace dizur {

/// One operation: what it must send, and what its failure reads as when the server answers an empty 500.
struct Endpoint {
    std::function<Task<>()> call;
    QString request;
    QString failure;
    /// As it is sent; a form as "field=value; file=@name".
    QString body;
    std::chrono::seconds timeout = 0s;
    bool refreshes = true;
    /// Whether the server's "detail" replaces the failure's message.
    bool showsDetail = true;
};

constexpr bool withRefresh = true;
constexpr bool noRefresh = false;
constexpr bool ignoresDetail = false;

template <class T>
Task<> withoutResult(Task<T> task)
{
    co_await task;
}

/// On a temporary service and group, which the task must outlive.
#define CALL(...) [&] { return withoutResult(ApiService(server.url()).__VA_ARGS__); }

class EndpointTest : public ApiTest {
protected:
    /// Plays a refusal, a detail, an expired token, silence and malformed answers against each row.
    void check(std::initializer_list<Endpoint> table);

    const QString file = sandbox.makeFile("a.png", "png");
    const Json record = R"({"k": 5.0})"_json;

private:
    void checkRequestAndFailure(const Endpoint& endpoint);
    void checkRefresh(const Endpoint& endpoint);
    void checkTimeout(const Endpoint& endpoint);
    void checkMalformedAnswers(const Endpoint& endpoint);
};

} // namespace dizur
