#include "api_test.h"
#include "core/files.h"
#include "services/api/api_request.h"
#include "support/gzip_body.h"
#include "support/pouring_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace dizur {
namespace {

const QString adjust = "POST /api/inventory/1/adjust";
const QByteArray earlyHints = "HTTP/1.1 103 Early Hints\r\nLink: </stil.css>; rel=preload\r\n\r\n";
const QByteArray processing = "HTTP/1.1 102 Processing\r\n\r\n";

ServerAnswer lot(Id id)
{
    return Json::object({{"id", id}, {"quantity", 8}});
}

ServerAnswer afterInterim(ServerAnswer answer, const QByteArray& interim, bool waits)
{
    answer.interim = interim;
    answer.waitsAfterInterim = waits;
    return answer;
}

ServerAnswer withHeaderLines(ServerAnswer answer, const QByteArray& lines)
{
    answer.headerLines = lines;
    return answer;
}

} // namespace

/// How each answer is read, below every call: what the caller is told, and what the server was asked to do.
class AnswerReadingTest : public ApiTest {
protected:
    /// The host's connections still give each request its own answer.
    void expectOwnAnswersAfterwards(const std::string& trace)
    {
        server.on("GET /api/projects/2", Json::object({{"id", 2}, {"name", "Förstärkare"}}));
        EXPECT_EQ(await(api.projects().getProject(2))["name"], "Förstärkare") << trace;
        server.refuse("DELETE /api/inventory/1", 409, "Komponenten används i ett projekt.");
        EXPECT_EQ(errorOf(api.stock().deleteInventory(1)).message(), "Komponenten används i ett projekt.") << trace;
        server.on("GET /api/projects/3", Json::object({{"id", 3}, {"name", "Radio"}}));
        EXPECT_EQ(await(api.projects().getProject(3))["name"], "Radio") << trace;
    }
};

// An interim answer says only that the final one is coming: it is passed over, whether the final one follows at once or
// in a later piece, and every answer on the connection afterwards is its own request's.
TEST_F(AnswerReadingTest, AnInterimAnswerIsNeverTakenForTheFinalOne)
{
    const struct {
        QByteArray interim;
        bool waits;
    } interims[] = {
        {earlyHints, true},
        {earlyHints, false},
        {processing, true},
        {processing + earlyHints, true},
        {processing + earlyHints + "HTTP/1.1 100 Continue\r\n\r\n", false},
    };
    for (const auto& [interim, waits] : interims) {
        const std::string trace = interim.left(interim.indexOf('\r')).toStdString() + (waits ? ", later" : ", at once");
        server.forgetRequests();
        server.on(adjust, afterInterim(lot(1), interim, waits));
        EXPECT_EQ(await(api.stock().adjustInventory(1, -2)).quantity(), 8) << trace;
        EXPECT_EQ(server.count(adjust), 1) << trace;
        expectOwnAnswersAfterwards(trace);

        server.on("GET /api/projects/1", afterInterim(Json::object({{"id", 1}}), interim, waits));
        EXPECT_EQ(await(api.projects().getProject(1)).id(), 1) << trace;
        expectOwnAnswersAfterwards(trace);
    }

    // 101 would switch the connection to another protocol, which Dizur never asks for.
    server.on(adjust, afterInterim(lot(1), "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n", false));
    const Error switched = errorOf(api.stock().adjustInventory(1, -2));
    EXPECT_EQ(switched.kind(), Error::Kind::Format);
    EXPECT_TRUE(switched.isOutcomeUnknown());
    expectOwnAnswersAfterwards("101");
}

// Requests that wait for a connection while an interim answer comes each get their own answer.
TEST_F(AnswerReadingTest, RequestsUnderWayWhenAnInterimAnswerComesGetTheirOwnAnswers)
{
    server.on(adjust, afterInterim(lot(1), earlyHints, true));
    server.on("GET /api/projects/*",
        [](const ServerRequest& request) { return ServerAnswer(Json::object({{"id", request.id(0)}})); });
    std::vector<Task<Project>> reads;
    Task<StockLot> write = api.stock().adjustInventory(1, -2);
    for (Id project = 2; project < 12; ++project)
        reads.push_back(api.projects().getProject(project));
    EXPECT_EQ(await(std::move(write)).quantity(), 8);
    for (Id project = 2; project < 12; ++project)
        EXPECT_EQ(await(std::move(reads[project - 2])).id(), project);
    EXPECT_EQ(server.count(adjust), 1);
}

// The heads of an answer are held to 100 lines and 256 KiB as they are read: one past either fails at once, rather than
// being read without end or waited on for ever.
TEST_F(AnswerReadingTest, AnAnswerWhoseHeadersCannotBeReadEndsInAFailure)
{
    const struct {
        QByteArray lines;
        bool isRead;
    } answers[] = {
        {QByteArray("X-Rad: a\r\n").repeated(97), true},
        {QByteArray("X-Rad: a\r\n").repeated(101), false},
        {QByteArray("X-Rad: a\r\n").repeated(20'000), false},
        {"X-Lang: " + QByteArray(64 * 1024, 'a') + "\r\n", true},
        {"X-Lang: " + QByteArray(1 << 20, 'a') + "\r\n", false},
    };
    for (const auto& [lines, isRead] : answers) {
        const std::string trace = std::to_string(lines.count('\n')) + " lines of " + std::to_string(lines.size());
        server.forgetRequests();
        server.on(adjust, withHeaderLines(lot(1), lines));
        server.on("GET /api/projects/1", withHeaderLines(Json::object({{"id", 1}}), lines));
        if (isRead) {
            EXPECT_EQ(await(api.stock().adjustInventory(1, -2)).quantity(), 8) << trace;
            EXPECT_EQ(await(api.projects().getProject(1)).id(), 1) << trace;
            continue;
        }
        const QString told = "Serverns svar har fler eller längre rubrikrader än Dizur kan läsa, och togs inte emot.";
        const Error write = errorOf(api.stock().adjustInventory(1, -2));
        EXPECT_EQ(write.message(), told) << trace;
        EXPECT_TRUE(write.isOutcomeUnknown()) << trace;
        EXPECT_EQ(server.count(adjust), 1) << trace;
        const Error read = errorOf(api.projects().getProject(1));
        EXPECT_EQ(read.message(), told) << trace;
        EXPECT_FALSE(read.isOutcomeUnknown()) << trace;
        expectOwnAnswersAfterwards(trace);
    }
}

// A call's limit holds whatever the status, and a refusal is read for its sentence: past either bound the answer is
// left, not read to its end, so that no more of it arrives.
TEST_F(AnswerReadingTest, NoStatusIsReadPastItsBound)
{
    constexpr qint64 mebibyte = 1 << 20;
    constexpr qint64 inFlight = PouringServer::inFlight;
    const struct {
        int status;
        qint64 limit;
        bool packed;
        QString told;
    } answers[] = {
        {203, 4096, false, "Servern avvisade begäran (203)"},
        {203, 4096, true, "Servern avvisade begäran (203)"},
        {201, 8 * mebibyte, false, "Servern avvisade begäran (201)"},
        {200, 4096, false, "För stort."},
        {200, 4096, true, "För stort."},
        {401, 4096, false, "Servern avvisade begäran (401)"},
        {407, 4096, false, "Servern avvisade begäran (407)"},
        {422, 0, false, "Servern avvisade begäran (422)"},
        {500, 0, true, "Servern avvisade begäran (500)"},
    };
    // 64 MiB, as it comes or packed, of a sentence that a caller would show.
    const QByteArray head = R"({"detail": ")";
    const QByteArray packedBody = gzipped(head, "Fel. ", 64 * mebibyte / 5, "\"}");
    for (const auto& [status, limit, packed, told] : answers) {
        const std::string trace = std::to_string(status) + (packed ? " packed" : "");
        PouringServer pouring(packed ? packedBody : head, QByteArray(mebibyte, 'x'), packed ? 0 : 64,
            packed ? "" : "\"}", packed ? "Content-Encoding: gzip\r\n" : "");
        pouring.setStatus(status);
        ApiRequest request(pouring.url(), "GET", "/");
        request.anonymous();
        if (limit > 0)
            request.maxBytes(limit, Error::format(u"För stort."_s));
        EXPECT_EQ(errorOf(request.json()).message(), told) << trace;
        EXPECT_LT(pouring.poured(), limit + inFlight) << trace;
    }
}

// A call that reads nothing of a success receives little of it, and succeeds however long the answer is.
TEST_F(AnswerReadingTest, ACallThatReadsNothingOfItsAnswerReceivesLittleOfIt)
{
    constexpr qint64 mebibyte = 1 << 20;
    const struct {
        const char* call;
        std::function<Task<>(const ApiService&)> send;
    } calls[] = {
        {"a deletion", [](const ApiService& api) { return api.stock().deleteInventory(1); }},
        {"a write", [](const ApiService& api) { return api.library().retryLibraryDatasheet(2); }},
    };
    for (const auto& [call, send] : calls) {
        for (const bool packed : {false, true}) {
            const std::string trace = std::string(call) + (packed ? " packed" : "");
            // 64 MiB, as it comes or packed.
            PouringServer pouring(packed ? gzipped("", QByteArray(mebibyte, ' '), 64) : "", QByteArray(mebibyte, ' '),
                packed ? 0 : 64, "", packed ? "Content-Encoding: gzip\r\n" : "");
            EXPECT_NO_THROW(await(send(ApiService(pouring.url())))) << trace;
            if (!packed)
                EXPECT_LT(pouring.poured(), PouringServer::inFlight) << trace;
        }
    }
}

// A video whose list names no size is saved to a bound of Dizur's own, and one whose list does to that size: past
// either nothing more is received, and nothing is left on the disk.
TEST_F(AnswerReadingTest, AVideoIsSavedNoFurtherThanItsBound)
{
    constexpr qint64 mebibyte = 1 << 20;
    const struct {
        qint64 poured;
        std::optional<qint64> listed;
        QString told;
    } videos[] = {
        {64 * mebibyte, std::nullopt, "Videon är större än 4 MiB och hämtades inte."},
        {64 * mebibyte, mebibyte, "Servern skickade mer än de 1048576 byte som filen ska vara på."},
        {3 * mebibyte, std::nullopt, ""},
        {4 * mebibyte, std::nullopt, ""},
    };
    const QString path = sandbox.path("video/server_2.mp4");
    for (const auto& [poured, listed, told] : videos) {
        const std::string trace = std::to_string(poured) + (listed ? " listed" : "");
        PouringServer pouring("", QByteArray(mebibyte, 'v'), poured / mebibyte);
        Task<> saving =
            ApiService(pouring.url()).projects().downloadProjectVideoToFile(1, 2, path, listed, 4 * mebibyte);
        if (told.isEmpty()) {
            EXPECT_NO_THROW(await(std::move(saving))) << trace;
            EXPECT_EQ(fileSize(path), poured) << trace;
            continue;
        }
        EXPECT_EQ(errorOf(std::move(saving)).message(), told) << trace;
        EXPECT_FALSE(fileExists(path)) << trace;
        EXPECT_LT(pouring.poured(), listed.value_or(4 * mebibyte) + PouringServer::inFlight) << trace;
    }

    // Nor does a server that stops sending hold it for ever.
    server.on("GET /api/projects/1/videos/2/file", ServerAnswer::bytes("half").withHeader("Content-Length", "8"));
    const QString stalledPath = sandbox.path("stalled/server_2.mp4");
    Task<> stalled = api.projects().downloadProjectVideoToFile(1, 2, stalledPath);
    // Its first piece is being saved.
    waitUntil([&] { return folderExists(parentPath(stalledPath)) && !listFolder(parentPath(stalledPath)).isEmpty(); });
    sandbox.clock.advance(videoIdleLimit - 1s);
    EXPECT_FALSE(stalled.isDone());
    sandbox.clock.advance(1s);
    EXPECT_EQ(errorOf(std::move(stalled)).kind(), Error::Kind::Timeout);
    EXPECT_FALSE(fileExists(stalledPath));
}

// Once a byte has reached the server, a connection that breaks is no network that fails to reach it.
TEST_F(AnswerReadingTest, AConnectionThatBreaksAfterTheServerWasReachedSaysSo)
{
    const QString film = sandbox.makeFile("lödning.mp4", QByteArray(6'000'000, 'x'));
    // 64 KiB into the upload the server breaks off, or refuses it and closes while the rest is on its way.
    for (const QByteArray& lastWords :
        {QByteArray(), QByteArray("HTTP/1.1 413 Too Large\r\nContent-Length: 0\r\n\r\n")}) {
        QTcpServer breaking;
        breaking.listen(QHostAddress::LocalHost);
        qint64 received = 0;
        QObject::connect(&breaking, &QTcpServer::newConnection, [&] {
            QTcpSocket* socket = breaking.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&received, &lastWords, socket] {
                if (received >= 64 * 1024)
                    return;
                received += socket->readAll().size();
                if (received < 64 * 1024)
                    return;
                if (lastWords.isEmpty())
                    return socket->abort();
                socket->write(lastWords);
                socket->disconnectFromHost();
            });
        });
        const ApiService reached("http://127.0.0.1:" + intText(breaking.serverPort()));
        const Error broken = errorOf(reached.projects().uploadProjectVideo(1, film));
        EXPECT_LT(received, 6'000'000);
        // Where the system keeps what came before the close that the unread upload turns into a reset, as Windows
        // does, the refusal is read; where it drops it, as Linux does, the connection broke.
        if (!lastWords.isEmpty() && broken.message().startsWith("Videouppladdningen misslyckades (413)")) {
            EXPECT_FALSE(broken.isOutcomeUnknown());
            continue;
        }
        EXPECT_EQ(broken.message(), "Anslutningen till servern bröts.") << lastWords.toStdString();
        EXPECT_EQ(broken.kind(), Error::Kind::Transport);
        EXPECT_TRUE(broken.isOutcomeUnknown());
    }
}

// A server that refuses an upload while it is still coming, and goes on reading, has said all there is to say: the rest
// of the body is not sent, and the refusal is told as one.
TEST_F(AnswerReadingTest, ARefusalThatComesMidUploadStopsTheSending)
{
    const QString film = sandbox.makeFile("lödning.mp4", QByteArray(6'000'000, 'x'));
    QTcpServer refusing;
    refusing.listen(QHostAddress::LocalHost);
    qint64 received = 0;
    bool closed = false;
    QObject::connect(&refusing, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = refusing.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::disconnected, [&closed] { closed = true; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&received, socket] {
            const bool answers = received < 64 * 1024;
            received += socket->readAll().size();
            if (answers && received >= 64 * 1024)
                socket->write("HTTP/1.1 413 Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        });
    });
    const ApiService reached("http://127.0.0.1:" + intText(refusing.serverPort()));
    const Error refused = errorOf(reached.projects().uploadProjectVideo(1, film));
    EXPECT_TRUE(refused.message().startsWith("Videouppladdningen misslyckades (413)")) << refused.message();
    EXPECT_FALSE(refused.isOutcomeUnknown());
    waitUntil([&] { return closed; });
    EXPECT_LT(received, 3'000'000);
}

// Packed, a short answer unpacks within the bound for what is held, and still asks for gigabytes once each of its
// values is built. What is parsed of an answer is bounded by what may be held of it, whatever its shape.
TEST_F(AnswerReadingTest, WhatAnAnswerBuildsIsBoundedWhateverItHolds)
{
    constexpr qint64 mebibyte = 1 << 20;
    const auto packed = [](const QByteArray& body, int status = 200) {
        return ServerAnswer::bytes(body, "application/json", status).withHeader("Content-Encoding", "gzip");
    };
    const QByteArray lotRow =
        R"({"id": 1, "name": "Metallfilmsmotstånd 4,7 kΩ", "quantity": 8, "location": "Låda 3"},)";
    const QString tooMuch = "JSON-texten skulle ta mer än ";
    const struct {
        std::string what;
        ServerAnswer answer;
        QString told;
    } answers[] = {
        {"8 MiB of zeros", packed(gzipped("[", QByteArray("0,").repeated(1024), 4096, "0]")), tooMuch + "160 MiB"},
        {"6 MiB of empty lists", packed(gzipped("[", QByteArray("[],").repeated(1024), 2048, "0]")),
            tooMuch + "152 MiB"},
        {"4 MiB of lots", packed(gzipped("[", lotRow.repeated(64), 4 * mebibyte / lotRow.size() / 64, "{}]")), ""},
        {"1 MiB of zeros", packed(gzipped("[", QByteArray("0,").repeated(1024), 512, "0]")), ""},
        // A refusal is read for its sentence, and told by its status when that is all it can be.
        {"a refusal of 1 MiB of zeros",
            packed(gzipped(R"({"detail": [)", QByteArray("0,").repeated(1024), 511, "0]}"), 422),
            "Kunde inte ändra lagret (422)"},
    };
    for (const auto& [what, answer, told] : answers) {
        server.forgetRequests();
        server.on("GET /api/projects/1", answer);
        server.on(adjust, answer);
        const Error read = errorOf(ApiRequest(server.url(), "GET", "/api/projects/1").anonymous().json());
        const Error write = errorOf(api.stock().adjustInventory(1, -2));
        if (told.isEmpty()) {
            EXPECT_EQ(read.message(), "(no error)") << what;
            continue;
        }
        if (answer.status == 200) {
            EXPECT_TRUE(read.message().startsWith(told)) << what << " " << read.message();
            EXPECT_EQ(read.kind(), Error::Kind::Format) << what;
            EXPECT_FALSE(read.isOutcomeUnknown()) << what;
        }
        EXPECT_TRUE(write.message().startsWith(told)) << what << " " << write.message();
        EXPECT_EQ(write.isOutcomeUnknown(), answer.status == 200) << what;
        EXPECT_EQ(server.count(adjust), 1) << what;
    }
}

// A 303 to a write says that the server has carried it out: no refusal's words may say otherwise.
TEST_F(AnswerReadingTest, AWriteThatTheServerCarriedOutIsNotToldAsRefused)
{
    const QString budget = "PATCH /api/workshop/ai/budget";
    server.on(budget, ServerAnswer::error(303).withHeader("Location", "/api/workshop/ai/budget/7"));
    const Error seeOther = errorOf(api.workshop().updateWorkshopBudget({.daily = 50, .monthly = 500, .session = 10}));
    EXPECT_EQ(seeOther.message(),
        "Servern har utfört begäran (303): servern skickar Dizur vidare till " + server.url()
            + "/api/workshop/ai/budget/7.");
    EXPECT_TRUE(seeOther.isOutcomeUnknown());
    EXPECT_EQ(server.count(budget), 1);

    // A POST is led on to what its 303 points to; what fails there does not undo the write. The server's own words
    // for it are told as they stand.
    server.on(adjust, ServerAnswer::error(303).withHeader("Location", "/api/inventory/1"));
    server.refuse("GET /api/inventory/1", 404);
    const Error followed = errorOf(api.stock().adjustInventory(1, -2));
    EXPECT_EQ(
        followed.message(), "Servern har utfört begäran (303), men svaret som den pekade på kunde inte läsas (404).");
    EXPECT_TRUE(followed.isCarriedOut());
    server.refuse("GET /api/inventory/1", 404, "Kvittot finns inte.");
    EXPECT_EQ(errorOf(api.stock().adjustInventory(1, -2)).message(), "Kvittot finns inte.");

    // A clear refusal is still one.
    server.refuse(budget, 422, "Budgeten måste vara positiv.");
    const Error refused = errorOf(api.workshop().updateWorkshopBudget({.daily = 50, .monthly = -1, .session = 10}));
    EXPECT_EQ(refused.message(), "Budgeten måste vara positiv.");
    EXPECT_FALSE(refused.isOutcomeUnknown());
}

} // namespace dizur
