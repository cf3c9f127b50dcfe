/*
 * Sends an API client exact bytes from a scripted local server and checks what its caller is told.
 * Real answers are first captured from a sample workshop over a plain socket, and small helpers
 * then cut them, reframe them or put other bytes around them. Three of the four tests are tables
 * that run() goes through, with a new server for each row; the last pours out bodies too large to
 * accept. After each case further calls go through the same client, so bytes left over from the
 * scripted answer would show up as a wrong answer there.
 */
#include "sample/sample_workshop.h"
#include "services/account/user_profile.h"
#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "support/gzip_body.h"
#include "support/sandbox.h"
#include "support/scripted_server.h"

#include <QTcpSocket>

namespace dizur {
namespace {

using Answer = ScriptedServer::Answer;

constexpr qint64 kibibyte = 1024;
constexpr qint64 mebibyte = 1024 * kibibyte;

/// What a server sends in answer to `request`, byte for byte, up to the end that its length names.
QByteArray capturedAnswer(const QString& url, const QByteArray& request)
{
    QTcpSocket socket;
    // Only the port is taken from the URL; the host is the local one.
    socket.connectToHost(QHostAddress::LocalHost, quint16(QUrl(url).port()));
    socket.write(request);
    QByteArray answer;
    waitUntil([&] {
        answer += socket.readAll();
        // Data may arrive in any number of parts, so both positions are looked up again each time.
        // A length found after the blank line would be text in the body and does not count.
        const qsizetype end = answer.indexOf("\r\n\r\n");
        const qsizetype field = answer.indexOf("\r\nContent-Length: ");
        if (end < 0 || field < 0 || field > end)
            return false;
        const qsizetype value = field + qsizetype(qstrlen("\r\nContent-Length: "));
        // `end` is where the blank line's four bytes start. With `end` at 100 and a length of 20,
        // the answer is whole at 124 bytes.
        return answer.size() >= end + 4 + answer.mid(value, answer.indexOf('\r', value) - value).toLongLong();
    });
    return answer;
}

qsizetype bodyStart(const QByteArray& answer)
{
    // The answer must have a blank line: without one the search gives -1, and the result would be
    // 3.
    return answer.indexOf("\r\n\r\n") + 4;
}

QByteArray bodyOf(const QByteArray& answer)
{
    return answer.sliced(bodyStart(answer));
}

/// The status line and the fields, each with its CRLF, without the blank line that ends them.
QByteArray headOf(const QByteArray& answer)
{
    // Of the four bytes CRLF CRLF the first two stay, so whole lines can be appended directly.
    return answer.first(bodyStart(answer) - 2);
}

QByteArray withStatusLine(const QByteArray& answer, const QByteArray& line)
{
    // `line` comes without a CRLF, as the one of the old status line is kept.
    return line + answer.sliced(answer.indexOf("\r\n"));
}

/// With `lines` right after the status line.
QByteArray withLines(const QByteArray& answer, const QByteArray& lines)
{
    const qsizetype first = answer.indexOf("\r\n") + 2;
    return answer.first(first) + lines + answer.sliced(first);
}

QByteArray withoutField(const QByteArray& head, const QByteArray& name)
{
    // The name must be present and in the same case. The search starts with a CRLF so that it
    // matches only at the start of a line, and the added 2 keeps that CRLF for the line before.
    const qsizetype start = head.indexOf("\r\n" + name + ": ") + 2;
    return head.first(start) + head.sliced(head.indexOf("\r\n", start) + 2);
}

/// The same head without its length, then `lines`, then `body` in place of its own.
QByteArray reframed(const QByteArray& answer, const QByteArray& lines, const QByteArray& body)
{
    // `lines` must be empty or end with a CRLF, because the CRLF added after it forms the blank
    // line.
    return withoutField(headOf(answer), "Content-Length") + lines + "\r\n" + body;
}

/// `body` in chunks of `size`, each with `extension`, then the last chunk, `trailers` and the blank line.
QByteArray chunks(
    const QByteArray& body, qsizetype size, const QByteArray& extension = {}, const QByteArray& trailers = {})
{
    QByteArray framed;
    // Ten bytes with a size of 4 give chunks of 4, 4 and 2, as mid() stops at the end of the body.
    // An empty body gives the last chunk alone. `size` must be above zero, or the loop would not
    // advance.
    for (qsizetype start = 0; start < body.size(); start += size) {
        const QByteArray chunk = body.mid(start, size);
        // Chunk sizes are hexadecimal, so a full chunk of 64 bytes is announced as 40.
        framed += QByteArray::number(chunk.size(), 16) + extension + "\r\n" + chunk + "\r\n";
    }
    return framed + "0" + extension + "\r\n" + trailers + "\r\n";
}

QByteArray lengthField(qint64 length)
{
    return "Content-Length: " + QByteArray::number(length) + "\r\n";
}

/// `count` fields in all, counting those that the answer has.
QByteArray withFields(const QByteArray& answer, int count)
{
    // The head has one CRLF for each line, and one of them belongs to the status line. An answer
    // with 3 fields and a `count` of 97 gets 94 more.
    const qsizetype has = headOf(answer).count("\r\n") - 1;
    return withLines(answer, QByteArray("X-Rad: a\r\n").repeated(count - has));
}

Answer atOnce(const QByteArray& bytes)
{
    return {.pieces = {bytes}};
}

Answer inPieces(QByteArrayList pieces)
{
    return {.pieces = std::move(pieces)};
}

Answer closing(const QByteArray& bytes)
{
    return {.pieces = {bytes}, .closes = true};
}

const QByteArray earlyHints = "HTTP/1.1 103 Early Hints\r\nLink: </stil.css>; rel=preload\r\n\r\n";
const QByteArray processing = "HTTP/1.1 102 Processing\r\n\r\n";
const QByteArray carryOn = "HTTP/1.1 100 Continue\r\n\r\n";

/// An answer that a connection used again after its end would pass off as the next request's.
const QByteArray staleRefusal = ServerAnswer::error(409, "Ett gammalt svar.").onTheWire();

// Rows compare these sentences in full, so a change of their wording in the client must be made
// here too.
const QString notHttp =
    "Svaret från servern var inte ett giltigt HTTP-svar. Kontrollera att adressen går till Dizurs server.";
const QString tooManyLines = "Serverns svar har fler eller längre rubrikrader än Dizur kan läsa, och togs inte emot.";
const QString broken = "Anslutningen till servern bröts.";

/// What the caller is told: the value, or the failure.
struct Told {
    QString text;
    std::optional<Error::Kind> failure = std::nullopt;
    /// For a write only: whether the server may have carried it out.
    bool unknown = false;
};

// For a read, or a write that surely was not carried out: the caller knows where things stand.
Told refused(const QString& text, Error::Kind kind = Error::Kind::Format)
{
    return {text, kind, false};
}

/// A write's failure after the server had it.
Told unknown(const QString& text, Error::Kind kind = Error::Kind::Format)
{
    return {text, kind, true};
}

template <class T>
Told toldBy(Task<T> task, const std::function<QString(const T&)>& summary)
{
    // A value and a failure both end up as a Told, so one set of comparisons fits either. The last
    // handler turns a foreign exception into a failed comparison, so the rows after it still run.
    try {
        return {summary(await(std::move(task)))};
    } catch (const Error& failure) {
        return {failure.message(), failure.kind(), failure.isOutcomeUnknown()};
    } catch (const std::exception& never) {
        return {QString::fromUtf8(never.what()), Error::Kind::General};
    }
}

/// What the sample workshop sends for a login, a refused login, its list of projects and that list packed.
struct RealAnswers {
    QByteArray login;
    QByteArray refusal;
    QByteArray projects;
    QByteArray packedProjects;
};

RealAnswers capturedAnswers(Sandbox& sandbox)
{
    SampleWorkshop workshop;
    // Signing in must come first, because the request for the list takes its access token from the
    // sandbox's store.
    workshop.signIn();
    // The length is computed from the body, so passwords of different lengths both give a
    // well-formed request.
    const auto login = [](const QByteArray& password) {
        const QByteArray body = R"({"username": "maja", "password": ")" + password + R"("})";
        return "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            + lengthField(body.size()) + "\r\n" + body;
    };
    const QByteArray list = "GET /api/projects?owner_id=7 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + sandbox.secureStore.values.value("auth_access_token").toLatin1() + "\r\n\r\n";
    RealAnswers real{
        .login = capturedAnswer(workshop.url(), login("lodkolv")),
        .refusal = capturedAnswer(workshop.url(), login("fel")),
        .projects = capturedAnswer(workshop.url(), list),
    };
    // The packed answer is made from the body just captured, so both forms must give the same
    // titles. The route is replaced only after the plain list has been fetched.
    workshop.on("GET /api/projects",
        ServerAnswer::bytes(gzipped(bodyOf(real.projects), {}, 0), "application/json")
            .withHeader("Content-Encoding", "gzip"));
    real.packedProjects = capturedAnswer(workshop.url(), list);
    return real;
}

/// Every request that no script answers gets its own answer, which names what it asked for.
ServerAnswer ownAnswer(const ServerRequest& request)
{
    // This sentence differs from the one in staleRefusal, so a DELETE that is handed the old
    // answer can be told from one that gets its own.
    if (request.verb == u"DELETE")
        return ServerAnswer::error(409, "Komponenten används i ett projekt.");
    // The path is sent back as the title, which shows whose answer a caller got. Split at the
    // slashes, "/api/projects/2" has "2" as section 3, counted from 0.
    if (request.path().startsWith(u"/api/projects/"))
        return Json::object({{"id", request.path().section(u'/', 3).toLongLong()}, {"title", request.path()}});
    // An unexpected request is named in its own refusal, so a failing comparison shows what was
    // asked for.
    return ServerAnswer::error(404, "Okänd väg: " + request.line());
}

} // namespace

/// How the bytes of an answer are read, whatever a server sends: what the caller is told, that the server was asked
/// once, and that the answers after it on the same host are still each request's own.
class AnswerFramingTest : public testing::Test {
protected:
    AnswerFramingTest() { useNewServer(); }

    /// A server on a port of its own, which no connection of an earlier one reaches.
    void useNewServer()
    {
        // The new server is made before the assignment destroys the old one, so the two exist side
        // by side for a moment.
        server = std::make_unique<ScriptedServer>();
        server->setFallback(ownAnswer);
        // The client must be made anew as well, since it holds the address of the server before.
        api = ApiService(server->url());
    }

    // Holds a pointer to a member function, so the static calls below can be named in a table
    // without a fixture object; run() supplies the object.
    struct Call {
        Told (AnswerFramingTest::*run)();
        /// "VERB /path", as the server sees it.
        QString line;
    };

    // One case: the call to make, the answer to script for it and what the caller should then be
    // told. `what` serves only to name the case in a failure.
    struct Row {
        std::string what;
        Call call;
        Answer answer;
        Told told;
    };

    Told login()
    {
        return toldBy<UserProfile>(
            api.login("maja", "lodkolv"), [](const UserProfile& user) { return user.displayName; });
    }

    Told projects()
    {
        return toldBy<QList<Project>>(api.projects().listProjects(SampleWorkshop::ownerId), [](const auto& list) {
            QStringList titles;
            for (const Project& project : list)
                titles.append(project.title());
            return titles.join(u", "_s);
        });
    }

    /// A DELETE that a 204 answers.
    Told removal()
    {
        // The URL is a parameter and not a capture. The lambda is a temporary that may be gone
        // while its coroutine still runs, whereas parameters are copied into the coroutine itself.
        return toldBy<bool>(
            [](QString url) -> Task<bool> {
                co_await ApiRequest(url, "DELETE", "/api/inventory/1").alsoAccept(204).done();
                co_return true;
            }(server->url()),
            [](bool) { return u"raderad"_s; });
    }

    static inline const Call loggingIn{&AnswerFramingTest::login, "POST /api/auth/login"};
    static inline const Call listing{&AnswerFramingTest::projects, "GET /api/projects"};
    static inline const Call removing{&AnswerFramingTest::removal, "DELETE /api/inventory/1"};

    /// The titles in the sample workshop's list of projects, and the name its login gives.
    static inline const QString titles = "Förstärkare med brum, Labbaggregat 0–30 V, Köksradio utan ljud";
    static inline const Told loggedIn{"Maja Lind"};

    /// A write first, which must never take a connection that the server has left or written to unasked.
    void expectOwnAnswersAfterwards(const std::string& trace)
    {
        const auto title = [](const Project& project) { return project.title(); };
        // Counted beforehand, since a row may have sent this very DELETE already. After such a row
        // the count goes from 1 to 2, and the check below asks for exactly one more.
        const qsizetype deletes = server->count("DELETE /api/inventory/1");
        EXPECT_EQ(errorOf(api.stock().deleteInventory(1)).message(), "Komponenten används i ett projekt.") << trace;
        // Two reads in a row, each with a path of its own: if answers had slipped by one place,
        // the second would get the first one's title.
        EXPECT_EQ(toldBy<Project>(api.projects().getProject(2), title).text, "/api/projects/2") << trace;
        EXPECT_EQ(toldBy<Project>(api.projects().getProject(3), title).text, "/api/projects/3") << trace;
        EXPECT_EQ(server->count("DELETE /api/inventory/1"), deletes + 1) << trace;
    }

    void run(const QList<Row>& rows)
    {
        for (const Row& row : rows) {
            const std::string trace = row.what + " (" + row.call.line.toStdString() + ")";
            useNewServer();
            // Only the answer to the row's call is scripted; ownAnswer() serves the calls that
            // follow it.
            server->script(row.answer);
            const Told told = (this->*row.call.run)();
            EXPECT_EQ(told.text, row.told.text) << trace;
            EXPECT_EQ(told.failure, row.told.failure) << trace;
            // A read changes nothing on the server, so its outcome is not left unknown, whatever
            // the row holds.
            if (row.call.line.startsWith(u"GET"))
                EXPECT_FALSE(told.unknown) << trace;
            else
                EXPECT_EQ(told.unknown, row.told.unknown) << trace;
            // The client must not ask again after a failure: a write sent twice could be carried
            // out twice.
            EXPECT_EQ(server->count(row.call.line), 1) << trace;
            expectOwnAnswersAfterwards(trace);
        }
    }

    // Members are initialised in the order of their declaration, and capturing the answers needs
    // the sandbox, so it must stand above `real`.
    Sandbox sandbox;
    const RealAnswers real = capturedAnswers(sandbox);
    std::unique_ptr<ScriptedServer> server;
    // Made without an address at first; the constructor's body replaces it once there is a server
    // to name.
    ApiService api{QString()};
};

// An interim answer says that the final one is still to come; only 101 would switch the connection to another
// protocol, which Dizur does not speak.
TEST_F(AnswerFramingTest, InterimAnswersArePassedOver)
{
    const QByteArray login = real.login;
    const QByteArray list = real.projects;
    // The real answer follows the 101 in both rows, yet must not be taken for the result. The
    // login is then unknown, because the server had the request before it answered.
    const QByteArray switching =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n";
    // Interim answers come joined to the final one, apart from it and cut inside a line, since a
    // read from the network may end at any byte. The 103 that names a length has no body even so:
    // a reader that skipped 5 bytes would lose the start of the real status line. Two hundred
    // interim answers are refused although each is tiny, so the bound on lines must cover them
    // together and not start afresh for each.
    run({
        {"100, at once", loggingIn, atOnce(carryOn + login), loggedIn},
        {"102, then the answer", loggingIn, inPieces({processing, login}), loggedIn},
        {"103, at once", loggingIn, atOnce(earlyHints + login), loggedIn},
        {"103, then the answer", loggingIn, inPieces({earlyHints, login}), loggedIn},
        {"100, 102 and 103, each apart", loggingIn, inPieces({carryOn, processing, earlyHints, login}), loggedIn},
        {"103 cut in two", loggingIn, inPieces({earlyHints.first(20), earlyHints.sliced(20) + login}), loggedIn},
        {"103, at once", listing, atOnce(earlyHints + list), {titles}},
        {"102, then the answer", listing, inPieces({processing, list}), {titles}},
        {"100, 102 and 103, at once", listing, atOnce(carryOn + processing + earlyHints + list), {titles}},
        {"103, then the packed answer", listing, inPieces({earlyHints, real.packedProjects}), {titles}},
        {"103 naming a length", listing, atOnce("HTTP/1.1 103 Early Hints\r\nContent-Length: 5\r\n\r\n" + list),
            {titles}},
        {"101", loggingIn, atOnce(switching + login), unknown(notHttp)},
        {"101", listing, atOnce(switching + list), refused(notHttp)},
        {"200 of 100 Continue", loggingIn, atOnce(carryOn.repeated(200) + login), unknown(tooManyLines)},
        {"200 of 100 Continue", listing, inPieces({carryOn.repeated(100), carryOn.repeated(100), list}),
            refused(tooManyLines)},
    });
}

// A head is read within bounds of lines and bytes, and only in the form that HTTP/1.1 gives it.
TEST_F(AnswerFramingTest, HeadsAreReadWithinTheirBoundsAndInTheirForm)
{
    const QByteArray list = real.projects;
    // Kept apart for the rows that write a new head around it or send it with no head at all.
    const QByteArray body = bodyOf(list);
    // Includes its CRLF, so the row in pieces can start its long line right after it. That line
    // arrives as two halves of 512 KiB, and the bound must hold for their sum.
    const QByteArray statusLine = real.login.first(real.login.indexOf("\r\n") + 2);
    // This line is accepted and one of 1 MiB is not, so the rows hold the bound on a single line
    // between those two sizes.
    const QByteArray longLine = "X-Lang: " + QByteArray(64 * kibibyte, 'a') + "\r\n";
    // 90 lines of 3 KiB, fewer lines than the bound and more bytes.
    const QByteArray manyLines = ("X-Rad: " + QByteArray(3 * kibibyte, 'a') + "\r\n").repeated(90);
    // Bounds are tried from both sides. The status line counts: with 99 fields there are 100
    // lines, which pass, and with 100 fields there are 101, which do not. The lines in manyLines
    // are equally long, so 80/90 of its bytes end exactly after the 80th line. Bare LF and a
    // missing reason are accepted, while folding, a blank before the colon and other versions are
    // refused. The field with a NUL passes its length, 12, because a plain literal would end at
    // the zero byte.
    run({
        {"97 fields", listing, atOnce(withFields(list, 97)), {titles}},
        {"99 fields and the status line", listing, atOnce(withFields(list, 99)), {titles}},
        {"100 fields and the status line", listing, atOnce(withFields(list, 100)), refused(tooManyLines)},
        {"101 fields", loggingIn, atOnce(withFields(real.login, 101)), unknown(tooManyLines)},
        {"a line of 64 KiB", listing, atOnce(withLines(list, longLine)), {titles}},
        {"a line of 1 MiB", listing, atOnce(withLines(list, "X-Lang: " + QByteArray(mebibyte, 'a') + "\r\n")),
            refused(tooManyLines)},
        {"a line of 1 MiB in pieces", loggingIn,
            inPieces({statusLine + "X-Lang: ", QByteArray(512 * kibibyte, 'a'),
                QByteArray(512 * kibibyte, 'a') + "\r\n" + real.login.sliced(statusLine.size())}),
            unknown(tooManyLines)},
        {"270 KiB of short lines", listing, atOnce(withLines(list, manyLines)), refused(tooManyLines)},
        {"240 KiB of short lines", listing, atOnce(withLines(list, manyLines.first(80 * manyLines.size() / 90))),
            {titles}},
        {"bare LF", listing, atOnce(QByteArray(headOf(list)).replace("\r\n", "\n") + "\n" + body), {titles}},
        {"bare LF", loggingIn, atOnce(QByteArray(headOf(real.login)).replace("\r\n", "\n") + "\n" + bodyOf(real.login)),
            loggedIn},
        {"a folded field", listing, atOnce(withLines(list, "X-Vikt: a\r\n b\r\n")), refused(notHttp)},
        {"a folded length", listing,
            atOnce(reframed(list, "Content-Length:\r\n " + QByteArray::number(body.size()) + "\r\n", body)),
            refused(notHttp)},
        {"a blank before the colon", listing,
            atOnce(reframed(list, "Content-Length : " + QByteArray::number(body.size()) + "\r\n", body)),
            refused(notHttp)},
        {"a field without a colon", listing, atOnce(withLines(list, "X-Rad\r\n")), refused(notHttp)},
        {"HTTP/0.9", listing, closing(body), refused(notHttp)},
        {"HTTP/0.9", loggingIn, closing(bodyOf(real.login)), unknown(notHttp)},
        {"no reason", listing, atOnce(withStatusLine(list, "HTTP/1.1 200")), {titles}},
        {"in lower case", listing, atOnce(withStatusLine(list, "http/1.1 200 OK")), refused(notHttp)},
        {"a NUL in a field", listing, atOnce(withLines(list, QByteArray("X-Rad: a\0b\r\n", 12))), refused(notHttp)},
        {"HTTP/2", listing, atOnce(withStatusLine(list, "HTTP/2 200")), refused(notHttp)},
        {"HTTP/1.2", listing, atOnce(withStatusLine(list, "HTTP/1.2 200 OK")), refused(notHttp)},
        {"two digits", listing, atOnce(withStatusLine(list, "HTTP/1.1 20 OK")), refused(notHttp)},
        {"four digits", listing, atOnce(withStatusLine(list, "HTTP/1.1 2000 OK")), refused(notHttp)},
        {"garbage", loggingIn, closing("<html>Inte här</html>\r\n\r\n"), unknown(notHttp)},
    });
}

// The body ends where its framing says, and nothing after that end is taken for the next answer.
TEST_F(AnswerFramingTest, BodiesEndWhereTheirFramingSays)
{
    const QByteArray list = real.projects;
    const QByteArray body = bodyOf(list);
    // The decimal text lets rows write the field in forms that lengthField() does not give: as a
    // list, with a sign, or with blanks around or inside the number.
    const QByteArray length = QByteArray::number(body.size());
    // Where a head has both this and a length, the chunks decide. The row with a length of 3 still
    // gives the whole list, and the bytes after the last chunk are dropped.
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    // A close before the end is a broken connection, and leaves a login's outcome unknown. Bytes
    // past the end belong to no request: staleRefusal follows whole answers, and neither the call
    // nor the later ones may see it. Equal lengths may be repeated, but differing ones are
    // refused. The 20-digit length and the 17-digit chunk size are both 2 to the power of 64, so a
    // 64-bit parser that wrapped round would read them as 0. A 204 has no body, even when it names
    // a length.
    run({
        {"a length past the close", listing, closing(reframed(list, lengthField(body.size() + 10), body)),
            refused(broken, Error::Kind::Transport)},
        {"a length past the close", loggingIn,
            closing(reframed(real.login, lengthField(bodyOf(real.login).size() + 1), bodyOf(real.login))),
            unknown(broken, Error::Kind::Transport)},
        {"chunks cut short by the close", listing, closing(reframed(list, chunked, chunks(body, 64)).chopped(7)),
            refused(broken, Error::Kind::Transport)},
        {"a head cut short by the close", loggingIn, closing(real.login.first(40)),
            unknown(broken, Error::Kind::Transport)},
        {"103, then the close", loggingIn, closing(earlyHints), unknown(broken, Error::Kind::Transport)},
        {"more than the length", listing, atOnce(list + staleRefusal), {titles}},
        {"more than the length, apart", loggingIn, inPieces({real.login, staleRefusal}), loggedIn},
        {"more than the length, apart", listing, inPieces({list, staleRefusal}), {titles}},
        {"a whole answer, then the close", loggingIn, {.pieces = {real.login, {}}, .closes = true}, loggedIn},
        {"a whole answer, then the close", listing, {.pieces = {list, {}}, .closes = true}, {titles}},
        {"two equal lengths", listing, atOnce(withLines(list, lengthField(body.size()))), {titles}},
        {"a list of equal lengths", listing,
            atOnce(reframed(list, "Content-Length: " + length + ", " + length + "\r\n", body)), {titles}},
        {"two lengths", listing, atOnce(withLines(list, lengthField(body.size() + 1))), refused(notHttp)},
        {"a length with its sign", listing, atOnce(reframed(list, "Content-Length: +" + length + "\r\n", body)),
            refused(notHttp)},
        {"a length below zero", listing, atOnce(reframed(list, "Content-Length: -1\r\n", body)), refused(notHttp)},
        {"a length with blanks around it", listing,
            atOnce(reframed(list, "Content-Length:   " + length + " \r\n", body)), {titles}},
        {"a length with a blank inside", listing,
            atOnce(reframed(list, "Content-Length: " + length.first(1) + " " + length.sliced(1) + "\r\n", body)),
            refused(notHttp)},
        {"a length of 20 digits", listing, atOnce(reframed(list, "Content-Length: 18446744073709551616\r\n", body)),
            refused(notHttp)},
        {"chunks with extensions and trailers", listing,
            atOnce(reframed(list, chunked, chunks(body, 7, ";sida=1;namn=\"a b\"", "X-Summa: 1\r\nX-Tid: 2\r\n"))),
            {titles}},
        {"chunks, each apart", listing,
            inPieces({reframed(list, chunked, {}), chunks(body, 40).first(30), chunks(body, 40).sliced(30)}), {titles}},
        {"a packed answer in chunks", listing,
            atOnce(reframed(real.packedProjects, chunked, chunks(bodyOf(real.packedProjects), 16))), {titles}},
        {"a chunk size of 17 hex digits", listing,
            atOnce(reframed(list, chunked, "10000000000000000\r\n" + body + "\r\n0\r\n\r\n")), refused(notHttp)},
        {"a chunk-size line of 1 MiB", listing,
            atOnce(reframed(list, chunked, chunks(body, 4096, ";x=" + QByteArray(mebibyte, 'a')))), refused(notHttp)},
        {"trailers past the head's bound", listing,
            atOnce(reframed(
                list, chunked, chunks(body, 4096, {}, ("X-Summa: " + QByteArray(3000, 'a') + "\r\n").repeated(90)))),
            refused(tooManyLines)},
        {"no CRLF after a chunk", listing,
            atOnce(reframed(list, chunked, QByteArray::number(body.size(), 16) + "\r\n" + body + "0\r\n\r\n")),
            refused(notHttp)},
        {"only gzip as the transfer coding", listing,
            atOnce(reframed(real.packedProjects, "Transfer-Encoding: gzip\r\n", bodyOf(real.packedProjects))),
            refused(notHttp)},
        {"chunked and a length", listing,
            atOnce(reframed(list, chunked + lengthField(3), chunks(body, 100)) + staleRefusal), {titles}},
        {"HTTP/1.0 to the close", listing, closing(withStatusLine(reframed(list, {}, body), "HTTP/1.0 200 OK")),
            {titles}},
        {"HTTP/1.1 to the close", loggingIn, closing(reframed(real.login, {}, bodyOf(real.login))), loggedIn},
        {"204 and bytes after it", removing,
            atOnce("HTTP/1.1 204 No Content\r\nContent-Type: application/json\r\n\r\n" + staleRefusal), {"raderad"}},
        {"204 with a length, and bytes after it", removing,
            atOnce("HTTP/1.1 204 No Content\r\n" + lengthField(staleRefusal.size()) + "\r\n" + staleRefusal),
            {"raderad"}},
    });
}

// A refusal is read for its sentence, and a call's limit holds whatever the status: past either bound the
// connection is closed, so that no more of the answer arrives than the sockets on the way hold. 401 and 407 too, which
// an HTTP stack may read to their end before it tells anything of them.
TEST_F(AnswerFramingTest, NoAnswerIsReceivedPastItsBound)
{
    // The call's own limit, which the rows with status 200 must meet. The body of 64 MiB is far
    // larger than any bound here plus what may be on the way, so reading it to its end would fail
    // the test.
    constexpr qint64 limit = 4 * kibibyte;
    constexpr qint64 size = 64 * mebibyte;
    // What may be on the way when reading stops: the socket's read buffer of 1 MiB, and the system's buffers on both
    // sides, which hold about 128 KiB here.
    constexpr qint64 inFlight = 3 * mebibyte;
    // The JSON string is opened and not closed before the poured bytes, so no sentence can be read
    // from it. The refusals are therefore expected to give the general text with the status.
    const QByteArray detail = R"({"detail": ")";
    const QByteArray piece(64 * kibibyte, 'x');
    // A piece of 65536 bytes is announced as 10000 in hexadecimal. Each poured chunk is complete
    // in itself, so any number of them can follow one another.
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    enum class Framing { Length, Chunks, Close };
    // `login` tells whether the call goes through login(), which words its refusal in another way.
    // With status 200 the text is the one handed to maxBytes() below.
    const struct {
        int status;
        bool login;
        Framing framing;
        QString told;
    } answers[] = {
        {401, false, Framing::Length, "Servern avvisade begäran (401)"},
        {401, true, Framing::Length, "Inloggningen misslyckades (401)"},
        {401, false, Framing::Chunks, "Servern avvisade begäran (401)"},
        {407, false, Framing::Length, "Servern avvisade begäran (407)"},
        {200, false, Framing::Length, "För stort."},
        {200, false, Framing::Chunks, "För stort."},
        {500, false, Framing::Close, "Servern avvisade begäran (500)"},
    };
    for (const auto& [status, login, framing, told] : answers) {
        const std::string trace = std::to_string(status) + (login ? " to a login" : "")
            + (framing == Framing::Chunks       ? " in chunks"
                    : framing == Framing::Close ? " to the close"
                                                : "");
        useNewServer();
        QByteArray fields;
        // This length is exact: the detail and then 1024 pieces of 64 KiB. The framing is thus in
        // order, and only the size can make the client stop.
        if (framing == Framing::Length)
            fields = lengthField(detail.size() + size);
        if (framing == Framing::Chunks)
            fields = "Transfer-Encoding: chunked\r\n";
        // For Framing::Close `fields` is empty, so the head names neither a length nor chunks, and
        // the body lasts until the connection closes.
        const QByteArray head =
            withStatusLine(reframed(real.refusal, fields, {}), "HTTP/1.1 " + QByteArray::number(status) + " Status");
        const bool chunked = framing == Framing::Chunks;
        // chunks() ends with "0", CRLF and CRLF, five bytes that would finish the body. Chopping
        // them off leaves it open, so that the poured chunks continue it.
        server->script({.pieces = {head + (chunked ? chunks(detail, detail.size()).chopped(5) : detail)},
            .pour = chunked ? chunk : piece,
            .count = size / piece.size(),
            .closes = true});
        ApiRequest request(server->url(), "GET", "/api/projects/1");
        request.anonymous().maxBytes(limit, Error::format(u"För stort."_s));
        EXPECT_EQ((login ? errorOf(api.login("maja", "lodkolv")) : errorOf(request.json())).message(), told) << trace;
        // Until the connection is gone the server may still be writing, and the number read below
        // would be too low.
        waitUntil([&] { return server->openConnections() == 0; });
        // A good answer is held to the call's 4 KiB, a refusal to 1 MiB. With the 3 MiB that may
        // be on the way, a refusal must stay below 4 MiB of the 64 offered.
        const qint64 held = status == 200 ? limit : mebibyte;
        EXPECT_LT(server->written(), held + inFlight) << trace;
        RecordProperty("left the server, " + trace, std::to_string(server->written()));
        // A 401 or 407 must not lead to a second attempt either.
        EXPECT_EQ(server->requests().size(), 1) << trace;
        // The connection was given up in the middle of a body, so the next calls need a fresh one
        // to get their own answers.
        expectOwnAnswersAfterwards(trace);
    }
}

} // namespace dizur
