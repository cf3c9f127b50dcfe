#include "api_test.h"
#include "core/files.h"
#include "core/sha256.h"
#include "services/api/answer_unpacking.h"
#include "services/api/api_request.h"
#include "support/gzip_body.h"
#include "support/pouring_server.h"

#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

namespace dizur {

class HttpClientTest : public ApiTest {
protected:
    /// A write of each verb and a multipart one, by its route, each giving its failure.
    QList<std::pair<QString, std::function<Error()>>> writes()
    {
        const QString photo = sandbox.makeFile("bild.png", samplePng());
        return {
            {"POST /api/inventory/1/adjust", [this] { return errorOf(api.stock().adjustInventory(1, -2)); }},
            {"PATCH /api/locations/1", [this] { return errorOf(api.stock().updateLocation(1, {})); }},
            {"PUT /api/projects/1/log/order", [this] { return errorOf(api.projects().reorderProjectLog(1, {2})); }},
            {"DELETE /api/inventory/1", [this] { return errorOf(api.stock().deleteInventory(1)); }},
            {"POST /api/inventory/1/images",
                [this, photo] { return errorOf(api.stock().uploadInventoryImage(1, photo)); }},
        };
    }
};

TEST_F(HttpClientTest, AWriteWhoseAnswerIsLostIsSeenExactlyOnce)
{
    server.on("GET /api/projects", JsonList());
    for (const bool reusedConnection : {false, true}) {
        for (const auto& [route, write] : writes()) {
            server.forgetRequests();
            server.on(route, ServerAnswer::drop());
            if (reusedConnection)
                await(api.projects().listProjects(7));
            EXPECT_EQ(write().kind(), Error::Kind::Transport) << route;
            EXPECT_EQ(server.count(route), 1) << route;
        }
    }
}

TEST_F(HttpClientTest, OnlyAClearRefusalOrNoConnectionTellsThatAWriteWasNotCarriedOut)
{
    const QString adjust = "POST /api/inventory/1/adjust";
    const std::pair<ServerAnswer, bool> answers[] = {
        {ServerAnswer::drop(), true},
        {ServerAnswer::bytes("{").withHeader("Content-Length", "9").withHeader("Connection", "close"), true},
        {ServerAnswer::error(500, "Databasen är låst."), true},
        {ServerAnswer::error(503), true},
        {ServerAnswer::bytes("<html>Bad Gateway</html>", "text/html", 502), true},
        {ServerAnswer::error(504), true},
        // Taken, with an answer that cannot be read, as from a proxy that changed it on the way.
        {ServerAnswer::bytes("<html>OK</html>", "text/html"), true},
        {ServerAnswer::bytes("[1]", "application/json"), true},
        {ServerAnswer(Json::object({{"id", 1}}), 201), true},
        {ServerAnswer::bytes({}, "application/json", 204), true},
        {ServerAnswer::error(409, "Saldot räcker inte."), false},
        {ServerAnswer::error(404), false},
    };
    for (const auto& [answer, isUnknown] : answers) {
        server.on(adjust, answer);
        EXPECT_EQ(errorOf(api.stock().adjustInventory(1, 1)).isOutcomeUnknown(), isUnknown) << answer.status;
    }
    // A read changed nothing, whatever became of its answer.
    server.on("GET /api/projects/1", ServerAnswer::bytes("<html>OK</html>", "text/html"));
    EXPECT_FALSE(errorOf(api.projects().getProject(1)).isOutcomeUnknown());

    const QString withdrawal = "POST /api/offline-inventory/withdrawal";
    server.on(withdrawal, ServerAnswer::ok());
    server.hold(withdrawal);
    auto booking = api.offline().submitOfflineInventoryWithdrawal({.clientId = "c", .lotId = 1, .quantity = 1}, {});
    server.waitFor(withdrawal);
    sandbox.clock.advance(20s);
    EXPECT_TRUE(errorOf(std::move(booking)).isOutcomeUnknown());

    server.stop();
    EXPECT_FALSE(errorOf(api.stock().adjustInventory(1, 1)).isOutcomeUnknown());
}

// A read changes nothing on the server, so however it fails, nothing may say that a change was perhaps made.
TEST_F(HttpClientTest, AReadThatFailsLeavesNoDoubtAboutWhatTheServerHolds)
{
    const QString project = "GET /api/projects/1";
    const std::pair<ServerAnswer, QString> failures[] = {
        {ServerAnswer::error(500, "Databasen är låst."), "Databasen är låst."},
        {ServerAnswer::error(503), "Kunde inte läsa projektet (503)"},
        {ServerAnswer::bytes("<html>Bad Gateway</html>", "text/html", 502), "Kunde inte läsa projektet (502)"},
        {ServerAnswer::drop(), "Anslutningen till servern bröts."},
        {ServerAnswer::bytes("{").withHeader("Content-Length", "9").withHeader("Connection", "close"),
            "Anslutningen till servern bröts."},
    };
    for (const auto& [answer, message] : failures) {
        server.on(project, answer);
        const Error failure = errorOf(api.projects().getProject(1));
        EXPECT_EQ(failure.message(), message) << answer.status;
        EXPECT_FALSE(failure.isOutcomeUnknown()) << answer.status;
    }

    // One that is given up on as its time runs out is left to end unobserved, and changes nothing either.
    const QString kits = "GET /api/building-kits";
    server.on(kits, JsonList());
    server.hold(kits);
    auto listing = api.kits().listBuildingKits();
    server.waitFor(kits);
    sandbox.clock.advance(9s);
    const Error late = errorOf(std::move(listing));
    EXPECT_EQ(late.kind(), Error::Kind::Timeout);
    EXPECT_FALSE(late.isOutcomeUnknown());
    server.release();

    // A write that meets the same stays one whose outcome is unknown.
    for (const auto& [answer, message] : failures) {
        server.on("PATCH /api/locations/1", answer);
        EXPECT_TRUE(errorOf(api.stock().updateLocation(1, {})).isOutcomeUnknown()) << answer.status;
    }
}

TEST_F(HttpClientTest, TheTokenNeverFollowsARedirectToAnotherOrigin)
{
    const auto redirect = [](int status, const QString& to) {
        return ServerAnswer::error(status).withHeader("Location", to.toUtf8());
    };
    StandInServer other;
    server.on("GET /api/projects", redirect(302, "/moved"));
    server.on("GET /moved", redirect(307, other.url() + "/elsewhere"));
    other.on("GET /elsewhere", R"([{"id": 3}])"_json);

    EXPECT_EQ(await(api.projects().listProjects(7)).size(), 1);
    EXPECT_EQ(server.last("GET /moved").header("Authorization"), "Bearer a1");
    EXPECT_FALSE(other.last().headers.contains("authorization"));

    server.on("POST /api/inventory/1/adjust", redirect(307, other.url() + "/elsewhere"));
    EXPECT_EQ(errorOf(api.stock().adjustInventory(1, 1)).message(),
        "Kunde inte ändra lagret (307): servern skickar Dizur vidare till " + other.url() + "/elsewhere.");
    server.on("GET /moved", redirect(302, "/moved"));
    EXPECT_EQ(errorOf(api.projects().listProjects(7)).message(), "För många omdirigeringar.");
    EXPECT_EQ(other.count(), 1);
}

TEST_F(HttpClientTest, ARedirectThatIsNotFollowedSaysWhereItLeads)
{
    const auto redirect = [](int status, const QString& to) {
        return ServerAnswer::error(status).withHeader("Location", to.toUtf8());
    };
    // A password in the address is the server's secret, and is not shown.
    server.once(
        "* /api/workshops/7/documents/1/metadata", redirect(307, "http://maja:lodkolv@annan.example/v2?steg=2"));
    EXPECT_EQ(errorOf(api.documents().editTechnicalMetadata(7, 1, "t", Json::object())).text(),
        "Bad state: Dokumentmetadata kunde inte sparas (307): servern skickar Dizur vidare till "
        "http://maja@annan.example/v2?steg=2.");
    server.on("* /api/workshops/7/documents/1/metadata", redirect(307, "/v2/metadata"));
    const Error refused = errorOf(api.documents().editTechnicalMetadata(7, 1, "t", Json::object()));
    EXPECT_EQ(refused.text(),
        "Bad state: Dokumentmetadata kunde inte sparas (307): servern skickar Dizur vidare till " + server.url()
            + "/v2/metadata.");
    server.on("POST /api/auth/login", redirect(308, "https://verkstad.example/api/auth/login"));
    EXPECT_EQ(errorOf(api.login("maja", "lodkolv")).text(),
        "Exception: Inloggningen misslyckades (308): servern skickar Dizur vidare till "
        "https://verkstad.example/api/auth/login.");

    server.on("GET /health", redirect(301, "ftp://verkstad.example/health"));
    EXPECT_EQ(withRedirect("Servern svarar inte", await(api.health())),
        "Servern svarar inte: servern skickar Dizur vidare till ftp://verkstad.example/health.");
    server.on("GET /health", ServerAnswer::error(304));
    EXPECT_FALSE(await(api.health()).isRedirect());
}

TEST_F(HttpClientTest, NoCredentialsGoInTheClearToAServerThatAsksForHttps)
{
    const auto redirect = [](const QString& to) {
        return ServerAnswer::error(308).withHeader("Location", to.toUtf8());
    };
    StandInServer secure;
    secure.serveTls(TestCertificate::Trusted);
    secure.on("GET /health", ServerAnswer::ok());
    server.on("GET /health", redirect(secure.url() + "/health"));
    server.on("GET /api/projects", redirect(secure.url() + "/api/projects"));
    server.on("POST /api/auth/*", ServerAnswer::ok());
    const QString note = ": servern skickar Dizur vidare till " + secure.url();

    // The health check may follow; the password then stays here.
    EXPECT_TRUE(await(api.healthCheck()));
    EXPECT_EQ(errorOf(api.login("maja", "lodkolv")).text(),
        "Exception: Inloggningen misslyckades (308)" + note + "/api/auth/login.");
    EXPECT_EQ(server.count("POST /api/auth/*"), 0);

    // After the login, the first listing to meet the redirect says so, and none goes on with its token.
    HttpClient::forgetServers();
    EXPECT_EQ(errorOf(api.projects().listProjects(7)).text(),
        "Exception: Kunde inte läsa projekt (308)" + note + "/api/projects.");
    EXPECT_EQ(errorOf(api.projects().listProjects(7)).text(),
        "Exception: Kunde inte läsa projekt (308)" + note + "/api/projects?owner_id=7.");
    EXPECT_EQ(server.count("GET /api/projects"), 1);

    // Nor does the refresh token, when the redirect is heard while a request is under way.
    HttpClient::forgetServers();
    server.refuse("GET /api/projects", 401);
    server.hold("GET /api/projects");
    Task<QList<Project>> listing = api.projects().listProjects(7);
    server.waitFor("GET /api/projects", 2);
    EXPECT_TRUE(await(api.healthCheck()));
    server.release();
    EXPECT_EQ(errorOf(std::move(listing)).text(), "Exception: Kunde inte läsa projekt (401)");
    EXPECT_EQ(server.count("POST /api/auth/*"), 0);
    EXPECT_EQ(secure.count(), 2);
}

TEST_F(HttpClientTest, AnAddressThatHoldsAUserNameOrPasswordIsRefusedBeforeAnythingIsSent)
{
    // A server that asks for them would otherwise be given the address's own.
    server.on("GET /health", ServerAnswer::error(401).withHeader("WWW-Authenticate", R"(Basic realm="verkstad")"));
    const QString refusal = "Serveradressen får inte innehålla användarnamn eller lösenord. "
                            "Skriv den utan dem, och logga in med fälten för användarnamn och lösenord.";
    const QString hostAndPort = server.url().mid(QString("http://").size());
    for (const QString credentials : {"anna:hemligt@", "anna@", ":hemligt@", "anna:@"}) {
        const ApiService withCredentials("http://" + credentials + hostAndPort);
        EXPECT_EQ(errorOf(withCredentials.healthCheck()).message(), refusal) << credentials;
        EXPECT_EQ(errorOf(withCredentials.login("anna", "lodkolv")).message(), refusal) << credentials;
    }
    EXPECT_EQ(server.count(), 0);
}

TEST_F(HttpClientTest, ANetworkFailureIsToldInSwedish)
{
    // A proxy that lets nothing through, as on a computer set up for another network.
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QObject::connect(&proxy, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = proxy.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n"
                          "Content-Length: 0\r\n\r\n");
        });
    });
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.serverPort()));
    const auto withoutProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
    EXPECT_EQ(errorOf(ApiService("http://dizur-prov.invalid").projects().listProjects(7)).message(),
        "Nätverksfel: proxyservern som datorn är inställd på släppte inte igenom anslutningen.");
}

TEST_F(HttpClientTest, KeepsNoCookiesAndInventsNoContentType)
{
    server.on("POST /api/building-kits", ServerAnswer::ok().withHeader("Set-Cookie", "id=1"));
    await(api.kits().uploadBuildingKit("PK"));
    await(api.kits().uploadBuildingKit("PK"));
    EXPECT_FALSE(server.last().headers.contains("cookie"));
    EXPECT_FALSE(server.last().headers.contains("content-type"));
}

TEST_F(HttpClientTest, AnAnswerThatIsCutShortIsATransportFailure)
{
    server.on(
        "GET /**", ServerAnswer::bytes("half").withHeader("Content-Length", "8").withHeader("Connection", "close"));
    EXPECT_EQ(errorOf(api.projects().projectImageBytes(1, 2)).kind(), Error::Kind::Transport);
    EXPECT_EQ(
        errorOf(api.projects().downloadProjectVideoToFile(1, 2, sandbox.path("v.mp4"))).kind(), Error::Kind::Transport);
}

TEST_F(HttpClientTest, ADownloadThatIsCutShortLeavesTheFileAsItWas)
{
    server.on(
        "GET /**", ServerAnswer::bytes("half").withHeader("Content-Length", "8").withHeader("Connection", "close"));
    const QString earlier = sandbox.makeFile("hämtat/fil", "tidigare");
    const std::pair<const char*, std::function<Task<>()>> downloads[] = {
        {"video", [&] { return api.projects().downloadProjectVideoToFile(1, 2, earlier); }},
        {"document", [&] { return api.documents().technicalDocumentBytes(7, 1, earlier, 8); }},
    };
    for (const auto& [what, download] : downloads) {
        EXPECT_EQ(errorOf(download()).kind(), Error::Kind::Transport) << what;
        EXPECT_EQ(readFile(earlier), "tidigare") << what;
        EXPECT_EQ(listFolder(parentPath(earlier)).size(), 1) << what;
    }
}

// A server that answers a download with nothing, with or without naming the length, leaves the earlier file as it was.
TEST_F(HttpClientTest, AnEmptyDownloadIsNeverKeptAsAFile)
{
    const QString earlier = sandbox.makeFile("hämtat/fil", "tidigare");
    for (const ServerAnswer& empty : {ServerAnswer::bytes(""), ServerAnswer::untilClosed("")}) {
        server.on("GET /api/projects/1/videos/2/file", empty);
        EXPECT_EQ(errorOf(api.projects().downloadProjectVideoToFile(1, 2, earlier)).message(),
            "Servern skickade en tom fil.");
        EXPECT_EQ(readFile(earlier), "tidigare");
        EXPECT_EQ(listFolder(parentPath(earlier)).size(), 1);
    }
}

TEST_F(HttpClientTest, ABodyUnlikeWhatTheListSaidIsRefusedAndLeavesNoFile)
{
    const QByteArray whole(1000, 'v');
    const QString digest = sha256(whole);
    struct Case {
        const char* what;
        ServerAnswer answer;
        std::optional<qint64> size;
        std::optional<QString> sha256;
        Error::Kind kind;
    };
    const Case cases[] = {
        {"closed after 400 bytes, no length", ServerAnswer::untilClosed(whole.left(400)), 1000, {},
            Error::Kind::Transport},
        {"longer than listed", ServerAnswer::untilClosed(whole + "extra"), 1000, {}, Error::Kind::Format},
        {"declared and sent, but not the listed size", ServerAnswer::bytes(whole.left(999)), 1000, {},
            Error::Kind::Transport},
        {"another file", ServerAnswer::bytes(QByteArray(1000, 'w')), 1000, digest, Error::Kind::Format},
        {"cut short, hash only", ServerAnswer::untilClosed(whole.left(400)), {}, digest.toUpper(), Error::Kind::Format},
    };
    const QString folder = sandbox.path("hämtat");
    for (const Case& test : cases) {
        server.on("GET /file", test.answer);
        const auto request = [&] {
            return ApiRequest(server.url(), "GET", "/file").expectBody(test.size, test.sha256);
        };
        EXPECT_EQ(errorOf(request().bytes()).kind(), test.kind) << test.what;
        EXPECT_EQ(errorOf(request().saveTo(joinPath(folder, u"video.mp4"_s))).kind(), test.kind) << test.what;
        EXPECT_TRUE(listFolder(folder).isEmpty()) << test.what;
    }
    EXPECT_EQ(errorOf(ApiRequest(server.url(), "GET", "/file").expectBody(1000).bytes()).message(),
        "Anslutningen till servern bröts efter 400 av 1000 byte.");

    server.on("GET /file", ServerAnswer::untilClosed(whole));
    EXPECT_TRUE(await(ApiRequest(server.url(), "GET", "/file").expectBody(1000, digest).bytes()) == whole);
    await(ApiRequest(server.url(), "GET", "/file").expectBody(1000, digest).saveTo(joinPath(folder, u"video.mp4"_s)));
    EXPECT_TRUE(readFile(joinPath(folder, u"video.mp4"_s)) == whole);
    EXPECT_EQ(listFolder(folder).size(), 1);
}

// No real answer comes near 512 MiB: the largest, the stock list of 100,000 lots, is about 140 MiB.
TEST_F(HttpClientTest, AnAnswerWithoutALengthIsRefusedOnceItIsLargerThanAnyRealOne)
{
    PouringServer endless("", QByteArray(1 << 20, 'x'), 513);
    const Error refusal = errorOf(ApiRequest(endless.url(), "GET", "/").anonymous().json());
    EXPECT_EQ(refusal.message(), "Serverns svar är större än 512 MiB och togs inte emot.");
    EXPECT_EQ(refusal.kind(), Error::Kind::Format);
}

TEST_F(HttpClientTest, APackedAnswerIsUnpackedOrRefusedForWhatItIs)
{
    const auto packed = [](const QByteArray& body, const QByteArray& encoding = "gzip") {
        return ServerAnswer::bytes(body, "application/json").withHeader("Content-Encoding", encoding);
    };
    server.on("GET /list", packed(gzipped("[", R"({"name": "Motstånd"},)", 1000, "{}]")));
    EXPECT_EQ(await(ApiRequest(server.url(), "GET", "/list").anonymous().json()).items().size(), 1001);
    EXPECT_EQ(server.last().headers.value("accept-encoding"), "gzip, deflate");
    // "deflate" comes in zlib's wrapping, or bare as some servers send it; both are read, as browsers read them.
    for (const Wrapping wrapping : {Wrapping::Zlib, Wrapping::Raw}) {
        server.on("GET /list", packed(compressed(wrapping, "[", R"({"name": "Motstånd"},)", 1000, "{}]"), "deflate"));
        EXPECT_EQ(await(ApiRequest(server.url(), "GET", "/list").anonymous().json()).items().size(), 1001);
        // Unpacking stops a byte past its bound, however the body is wrapped.
        EXPECT_EQ(unpackedBody({compressed(wrapping, "", QByteArray(1 << 20, ' '), 16)}, "deflate", 1 << 20).size(),
            (1 << 20) + 1);
    }

    const QByteArray whole = gzipped("[", "1,", 1000, "1]");
    const std::pair<ServerAnswer, QString> refused[] = {
        // Half a megabyte that unpacks to 520 MiB.
        {packed(gzipped("", QByteArray(1 << 20, ' '), 520)),
            "Serverns svar packas upp till mer än 512 MiB och togs inte emot."},
        {packed(whole.chopped(12)), "Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp."},
        {packed(compressed(Wrapping::Raw, "[", "1,", 1000, "1]").chopped(12), "deflate"),
            "Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp."},
        {packed("[1]"), "Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp."},
        {packed("[1]", "br"), "Serverns svar är packat med br, som Dizur inte kan packa upp."},
    };
    for (const auto& [answer, message] : refused) {
        server.on("GET /packed", answer);
        const Error refusal = errorOf(ApiRequest(server.url(), "GET", "/packed").anonymous().json());
        EXPECT_EQ(refusal.message(), message);
        EXPECT_EQ(refusal.kind(), Error::Kind::Format);
    }

    // A file is asked for as the server keeps it, and one that comes packed all the same is not saved.
    const QString film = sandbox.path("film.mp4");
    server.on("GET /api/projects/1/videos/2/file", packed(whole));
    EXPECT_EQ(errorOf(api.projects().downloadProjectVideoToFile(1, 2, film)).message(),
        "Servern skickade filen packad fast den ombads skicka den som den är, och den sparades inte.");
    EXPECT_EQ(server.last().headers.value("accept-encoding"), "identity");
    EXPECT_FALSE(fileExists(film));
}

// The server has the write once it answers, so an answer that cannot be unpacked leaves its outcome as unknown as one
// that is cut short unpacked does.
TEST_F(HttpClientTest, AWriteWhosePackedAnswerCannotBeUnpackedMayHaveBeenCarriedOut)
{
    const auto packed = [](const QByteArray& body, const QByteArray& encoding = "gzip", int status = 200) {
        return ServerAnswer::bytes(body, "application/json", status).withHeader("Content-Encoding", encoding);
    };
    const QByteArray record = gzipped("", R"({"id": 1, "quantity": 10, "name": "Motstånd"})", 1);
    const QString damaged = "Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp.";
    const std::pair<ServerAnswer, QString> unreadable[] = {
        {packed(record.chopped(8)), damaged},
        {packed(record + "skräp"), damaged},
        {packed(record, "br"), "Serverns svar är packat med br, som Dizur inte kan packa upp."},
        {packed(record, "zstd"), "Serverns svar är packat med zstd, som Dizur inte kan packa upp."},
        {packed(gzipped("", record, 1), "gzip, gzip"),
            "Serverns svar är packat med gzip, gzip, som Dizur inte kan packa upp."},
        {packed(record)
                .withHeader("Content-Length", QByteArray::number(record.size() - 8))
                .withHeader("Connection", "close"),
            damaged},
    };
    for (const auto& [answer, message] : unreadable) {
        for (const auto& [route, write] : writes()) {
            server.forgetRequests();
            server.on(route, answer);
            const Error failure = write();
            EXPECT_EQ(failure.message(), message) << route;
            EXPECT_TRUE(failure.isOutcomeUnknown()) << route << " " << message;
            EXPECT_EQ(server.count(route), 1) << route;
        }
        // A read changed nothing.
        server.on("GET /api/projects/1", answer);
        const Error failure = errorOf(api.projects().getProject(1));
        EXPECT_EQ(failure.message(), message);
        EXPECT_FALSE(failure.isOutcomeUnknown()) << message;
    }

    // A server that failed is read by its status, as one whose words are not JSON.
    server.on("POST /api/inventory/1/adjust",
        packed(gzipped("", R"({"detail": "Databasen är låst."})", 1).chopped(8), "gzip", 500));
    const Error failure = errorOf(api.stock().adjustInventory(1, -2));
    EXPECT_EQ(failure.text(), "Exception: Kunde inte ändra lagret (500)");
    EXPECT_TRUE(failure.isOutcomeUnknown());
    server.on("POST /api/inventory/1/adjust", packed(record, "br", 409));
    EXPECT_EQ(errorOf(api.stock().adjustInventory(1, -2)).text(), "Exception: Kunde inte ändra lagret (409)");
}

// A 303 says that the server has carried the write out, so nothing that keeps Dizur from reading where it points may
// tell the write as not made, nor send it again.
TEST_F(HttpClientTest, AWriteAnsweredWith303HasBeenCarriedOutWhateverFollows)
{
    const auto seeOther = [](const QString& to) {
        return ServerAnswer::error(303).withHeader("Location", to.toUtf8());
    };
    const auto packed = [](const QByteArray& body, const QByteArray& encoding) {
        return ServerAnswer::bytes(body, "application/json").withHeader("Content-Encoding", encoding);
    };
    const QByteArray record = gzipped("", R"({"id": 1, "quantity": 10})", 1);
    server.on("POST /api/auth/refresh", Json::object({{"access_token", "a2"}, {"refresh_token", "r2"}}));
    const std::pair<ServerAnswer, QString> followUps[] = {
        {packed(record.chopped(8), "gzip"),
            "Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp."},
        {packed(record, "br"), "Serverns svar är packat med br, som Dizur inte kan packa upp."},
        {ServerAnswer::drop(), "Anslutningen till servern bröts."},
        {ServerAnswer::bytes("{").withHeader("Content-Length", "9").withHeader("Connection", "close"),
            "Anslutningen till servern bröts."},
        {ServerAnswer::error(404), "(404)"},
        {ServerAnswer::error(500), "(500)"},
        // Refused where the 303 led: the write is not sent again with a new token.
        {ServerAnswer::error(401), "(401)"},
        {seeOther("/api/result"), "För många omdirigeringar."},
        {ServerAnswer::bytes("<html>Klart</html>", "text/html"), ""},
    };
    for (const auto& [route, write] : writes()) {
        server.on(route, seeOther("/api/result"));
        // Only a POST is led on to a GET; another write stops at the 303, which names where it leads.
        if (!route.startsWith("POST")) {
            server.forgetRequests();
            server.on("GET /api/result", ServerAnswer::ok());
            const Error failure = write();
            EXPECT_TRUE(
                failure.message().endsWith("(303): servern skickar Dizur vidare till " + server.url() + "/api/result."))
                << failure.message();
            EXPECT_TRUE(failure.isOutcomeUnknown()) << route;
            EXPECT_EQ(server.count(route), 1) << route;
            EXPECT_EQ(server.count("GET /api/result"), 0) << route;
            continue;
        }
        for (const auto& [followUp, message] : followUps) {
            server.forgetRequests();
            tokens["auth_access_token"] = "a1";
            server.on("GET /api/result", followUp);
            const Error failure = write();
            EXPECT_TRUE(failure.message().contains(message)) << route << " " << failure.message();
            EXPECT_TRUE(failure.isOutcomeUnknown()) << route << " " << failure.message();
            EXPECT_EQ(server.count(route), 1) << route << " " << message;
        }
    }

    // A read led on by a 303 changed nothing, whatever then fails.
    server.on("GET /api/projects/1", seeOther("/api/result"));
    server.on("GET /api/result", ServerAnswer::error(404));
    EXPECT_FALSE(errorOf(api.projects().getProject(1)).isOutcomeUnknown());

    // A write that is not sent, as its 303 once pointed to https, was not carried out.
    const QString adjust = "POST /api/inventory/1/adjust";
    server.on(adjust, seeOther("https://127.0.0.1:1/api/result"));
    EXPECT_TRUE(errorOf(api.stock().adjustInventory(1, 1)).isOutcomeUnknown());
    const Error unsent = errorOf(api.stock().adjustInventory(1, 1));
    EXPECT_EQ(unsent.message(),
        "Kunde inte ändra lagret (303): servern skickar Dizur vidare till "
        "https://127.0.0.1:1/api/inventory/1/adjust.");
    EXPECT_FALSE(unsent.isOutcomeUnknown());
    EXPECT_EQ(server.count(adjust), 1);
}

// A refusal is read only for the sentence that tells why, and no server's sentence comes near a mebibyte. A longer
// refusal is told by its status alone, however it is packed, ended or written, so that none can hold up the window.
TEST_F(HttpClientTest, ARefusalLongerThanAnySentenceIsToldByItsStatus)
{
    const qint64 bound = 1 << 20;
    // {"detail": "Ogiltigt…"} of exactly `size` bytes, in UTF-8 or Latin-1.
    const auto refusal = [](qint64 size, bool latin1 = false) {
        const QByteArray head = latin1 ? QString(u"{\"detail\": \"Ogiltigt fält: å"_s).toLatin1()
                                       : QByteArray("{\"detail\": \"Ogiltigt fält: ");
        return head + QByteArray(size - head.size() - 2, 'x') + "\"}";
    };
    const auto answer = [](const QByteArray& body, const QByteArray& encoding = {},
                            const QByteArray& type = "application/json") {
        ServerAnswer answer = ServerAnswer::bytes(body, type, 422);
        return encoding.isEmpty() ? answer : answer.withHeader("Content-Encoding", encoding);
    };
    ServerAnswer unended = answer(refusal(bound + 1));
    unended.endsByClosing = true;
    const std::pair<ServerAnswer, bool> refusals[] = {
        {answer(refusal(bound)), true},
        {answer(refusal(bound + 1)), false},
        {answer(gzipped("", refusal(bound), 1), "gzip"), true},
        {answer(gzipped("", refusal(bound + 1), 1), "gzip"), false},
        {answer(compressed(Wrapping::Raw, "", refusal(bound + 1), 1), "deflate"), false},
        // Half a megabyte that unpacks to 100 MiB.
        {answer(gzipped("{\"detail\": [", "\"Ogiltigt fält.\",", 6'000'000, "1]}"), "gzip"), false},
        {unended, false},
        {answer(refusal(bound, true), {}, "text/plain; charset=iso-8859-1"), true},
        {answer(refusal(bound + 1, true), {}, "text/plain; charset=iso-8859-1"), false},
    };
    // Each verb, a read, and the login's refusal, which is searched for the password.
    auto calls = writes();
    calls.removeLast(); // an upload's refusal is told by a fixed text
    calls.append({"GET /api/projects/1", [this] { return errorOf(api.projects().getProject(1)); }});
    calls.append({"POST /api/auth/login", [this] { return errorOf(api.login("maja", "lodkolv")); }});
    for (const auto& [refused, isTold] : refusals) {
        const QString told = QString::fromUtf8(refused.headers.value("Content-Encoding")) + " "
            + QString::fromUtf8(refused.headers.value("Content-Type"));
        for (const auto& [route, call] : calls) {
            server.on(route, refused);
            const Error failure = call();
            EXPECT_EQ(failure.message().startsWith("Ogiltigt fält: "), isTold) << route << told;
            if (!isTold)
                EXPECT_TRUE(failure.message().endsWith(" (422)")) << route << told;
            EXPECT_FALSE(failure.isOutcomeUnknown()) << route << told;
        }
    }
}

TEST_F(HttpClientTest, TheHealthCheckGetsPastAQueueOfPictures)
{
    server.on("GET /health", ServerAnswer::ok());
    server.on("GET /api/**", ServerAnswer::bytes("png"));
    server.hold("GET /api/**");
    for (Id image = 1; image <= 10; ++image)
        api.projects().projectImageThumbnailBytes(1, image).detach();
    server.waitFor("GET /api/**", 6);
    EXPECT_TRUE(await(api.healthCheck()));
}

// A server is asked at most six things at once; the rest wait their turn, and go on the connections that those leave.
TEST_F(HttpClientTest, AtMostSixRequestsToAServerAreUnderWayAndTheRestWaitTheirTurn)
{
    server.on("GET /api/projects/*",
        [](const ServerRequest& request) { return ServerAnswer(Json::object({{"id", request.id(0)}})); });
    server.hold("GET /api/projects/*");
    std::vector<Task<Project>> reads;
    for (Id project = 1; project <= 10; ++project)
        reads.push_back(api.projects().getProject(project));
    server.waitFor("GET /api/projects/*", 6);
    drainEvents();
    EXPECT_EQ(server.count("GET /api/projects/*"), 6);
    EXPECT_EQ(server.openConnections(), 6);
    server.release();
    for (Id project = 1; project <= 10; ++project)
        EXPECT_EQ(await(std::move(reads[project - 1])).id(), project);
    EXPECT_EQ(server.openConnections(), 6);
}

// A server may close an idle connection just as a request goes out on it. A read is then asked once more on a new
// connection; a write never is (AWriteWhoseAnswerIsLostIsSeenExactlyOnce).
TEST_F(HttpClientTest, AReadWhoseReusedConnectionClosesBeforeItsAnswerIsAskedOnceMore)
{
    const QString project = "GET /api/projects/1";
    server.on("GET /api/projects", JsonList());
    await(api.projects().listProjects(7));
    server.once(project, ServerAnswer::drop());
    server.on(project, Json::object({{"id", 1}}));
    EXPECT_EQ(await(api.projects().getProject(1)).id(), 1);
    EXPECT_EQ(server.count(project), 2);

    server.on(project, ServerAnswer::drop());
    EXPECT_EQ(errorOf(api.projects().getProject(1)).message(), "Anslutningen till servern bröts.");
    EXPECT_EQ(server.count(project), 4);
}

// Nothing is asked of an idle connection, so what comes on it is no answer to the next request: that one goes on a
// connection of its own.
TEST_F(HttpClientTest, AnIdleConnectionThatTheServerWritesToIsNotUsedAgain)
{
    QTcpServer talkative;
    talkative.listen(QHostAddress::LocalHost);
    QList<QTcpSocket*> connections;
    QObject::connect(&talkative, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = talkative.nextPendingConnection();
        // Else the system would hold the stray answer back until the client acknowledged the one before.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connections.append(socket);
        const QByteArray record = R"({"id": )" + QByteArray::number(connections.size()) + "}";
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, record] {
            if (socket->readAll().contains("\r\n\r\n"))
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(record.size()) + "\r\n\r\n" + record);
        });
    });
    const auto read = [&] {
        return await(
            ApiRequest(u"http://127.0.0.1:"_s + intText(talkative.serverPort()), "GET", "/").anonymous().json())["id"]
            .asInt();
    };
    EXPECT_EQ(read(), 1);
    EXPECT_EQ(read(), 1) << "an idle connection is used again";
    connections.first()->write("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"id\": 0}");
    waitUntil([&] { return connections.first()->bytesToWrite() == 0; });
    // A request to another server and its answer go by while the stray answer is there to be heard.
    server.on("GET /health", ServerAnswer::ok());
    EXPECT_TRUE(await(api.healthCheck()));
    EXPECT_EQ(read(), 2);
    EXPECT_EQ(connections.size(), 2);
}

TEST_F(HttpClientTest, FilesTravelWholeInBothDirections)
{
    QByteArray film;
    for (int i = 0; film.size() < 3'000'000; ++i)
        film += QByteArray::number(i) + "\r\n--";
    server.on("POST /api/projects/1/videos", ServerAnswer::ok());
    await(api.projects().uploadProjectVideo(1, sandbox.makeFile("lödning.mp4", film)));
    EXPECT_EQ(server.last().part("file").fileName, "lödning.mp4");
    EXPECT_TRUE(server.last().part("file").content == film);
    server.once("GET /**", ServerAnswer::bytes(film));
    EXPECT_TRUE(await(api.projects().projectImageThumbnailBytes(1, 2)) == film);

    const QString target = sandbox.path("ny/mapp/film.mp4");
    server.once("GET /**", ServerAnswer::error(404, "Saknas"));
    EXPECT_EQ(
        errorOf(api.projects().downloadProjectVideoToFile(1, 2, target)).message(), "Kunde inte hämta videon (404)");
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("ny")));
    server.once("GET /**", ServerAnswer::bytes(film));
    await(api.projects().downloadProjectVideoToFile(1, 2, target));
    EXPECT_TRUE(readFile(target) == film);
}

TEST_F(HttpClientTest, FilesThatCannotBeUsedAreFileErrors)
{
    EXPECT_EQ(errorOf(api.stock().uploadInventoryImage(1, sandbox.path("borta.png"))).kind(), Error::Kind::FileSystem);
    EXPECT_EQ(server.count(), 0);

    server.on("* /**", ServerAnswer::ok());
    const QString shrinking = sandbox.makeFile("film.mp4", QByteArray(1'000'000, 'x'));
    Task<Json> upload = api.projects().uploadProjectVideo(1, shrinking);
    ASSERT_TRUE(QFile::resize(shrinking, 1000));
    EXPECT_EQ(errorOf(std::move(upload)).kind(), Error::Kind::FileSystem);

    EXPECT_EQ(errorOf(api.projects().downloadProjectVideoToFile(1, 2, shrinking + "/under/en/fil")).kind(),
        Error::Kind::FileSystem);
}

} // namespace dizur
