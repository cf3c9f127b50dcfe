#include "api_test.h"
#include "services/account/session_service.h"
#include "services/api/api_request.h"
#include "support/picture_checks.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>

namespace dizur {
namespace {

constexpr qsizetype large = 128 * 1024;

class AnswerThreads : public ApiTest {
protected:
    struct Parse {
        qsizetype bytes;
        bool onUiThread;
    };

    AnswerThreads()
    {
        // The callback runs on whichever thread is parsing, so the current thread is compared
        // there with the one the application object lives on.
        watchAnswerParsing([this](qsizetype bytes) {
            const std::scoped_lock lock(m_mutex);
            m_parses.append({bytes, QThread::currentThread() == QCoreApplication::instance()->thread()});
        });
    }
    // The callback points at this fixture, so it is replaced before the list and the mutex are
    // destroyed.
    ~AnswerThreads() override { watchAnswerParsing({}); }

    QList<Parse> takeParses()
    {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_parses, {});
    }

private:
    std::mutex m_mutex;
    QList<Parse> m_parses;
};

} // namespace

// Whatever a server puts in an answer, reading it never holds up the window: a large one is read on a worker.
TEST_F(AnswerThreads, AnAnswerOf128KiBOrMoreIsParsedOffTheUiThread)
{
    // The sentence has 30 characters, so 131072 / 30 + 1 = 4370 copies give 131,100, just past the
    // limit. Its non-ASCII letters make it longer still in UTF-8.
    const QString detail = QString(u"Fältet måste vara ett heltal. "_s).repeated(large / 30 + 1);
    const Json user = Json::object({{"id", 3}, {"username", "maja"}, {"display_name", "Maja Lind"}});
    const Json signedIn = Json::object({{"access_token", "a2"}, {"refresh_token", "r2"}, {"user", user}});
    const QString picture = sandbox.makeFile("bild.png", samplePng());
    server.on("GET /api/tools", [](const ServerRequest& request) {
        return request.header(u"Authorization"_s) == u"Bearer a2" ? ServerAnswer::ok() : ServerAnswer::error(401);
    });

    struct Case {
        const char* answer;
        QString route;
        ServerAnswer given;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a refusal", "GET /api/projects", ServerAnswer::error(400, detail),
            [&] { EXPECT_EQ(errorOf(api.projects().listProjects(7)).message(), detail); }},
        {"a refusal read as UTF-8", "POST /api/workshop/identify-component", ServerAnswer::error(422, detail),
            [&] { EXPECT_EQ(errorOf(api.stock().identifyComponent(picture)).message(), detail); }},
        {"a refused login", "POST /api/auth/login", ServerAnswer::error(401, detail),
            [&] { EXPECT_EQ(errorOf(api.login("maja", "lodkolv")).message(), detail); }},
        {"a login", "POST /api/auth/login", signedIn.with("padding", detail),
            [&] { EXPECT_EQ(await(api.login("maja", "lodkolv")).displayName, "Maja Lind"); }},
        {"a refresh", "POST /api/auth/refresh", signedIn.with("padding", detail),
            [&] {
                // The tools route refuses a1 and accepts a2, so this request succeeds only after
                // the large refresh answer is parsed. The earlier login cases may have left other
                // tokens.
                tokens = {{"auth_access_token", "a1"}, {"auth_refresh_token", "r1"}};
                await(ApiRequest(server.url(), "GET", "/api/tools").done());
                EXPECT_EQ(await(SessionService::refreshToken()), u"r2"_s);
            }},
    };
    for (const auto& [answer, route, given, call] : cases) {
        server.on(route, given);
        takeParses();
        call();
        const QList<Parse> parses = takeParses();
        // Without this, a case whose large answer was never reported would pass the loop below.
        // Smaller parses may happen on either thread.
        EXPECT_TRUE(std::ranges::any_of(parses, [](const Parse& parse) { return parse.bytes >= large; })) << answer;
        for (const Parse& parse : parses)
            EXPECT_FALSE(parse.bytes >= large && parse.onUiThread) << answer << ", " << parse.bytes << " bytes";
    }
}

// Checking that a picture is whole reads its headers, which for a large one takes longer than a frame.
TEST_F(AnswerThreads, AProjectPictureIsCheckedOffTheUiThread)
{
    const QByteArray picture = samplePng({640, 480});
    server.on("GET /api/projects/7/images/5/file", ServerAnswer::bytes(picture));
    PictureChecks checks;
    EXPECT_EQ(await(api.projects().projectImageBytes(7, 5)), picture);
    EXPECT_TRUE(checks.allOffTheUiThread());
}

} // namespace dizur
