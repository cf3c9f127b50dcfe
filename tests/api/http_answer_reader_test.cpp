#include "services/api/http_answer_reader.h"
#include "support/http_messages.h"
#include "support/testing.h"

namespace dizur {
namespace {

/// What the reader made of an answer.
struct Reading {
    QString error;
    int status = 0;
    int interim = 0;
    QByteArray body;
    bool ended = false;
    bool cutShort = false;
    bool keeps = false;
    qint64 used = 0;

    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading)
{
    return out << "{error " << reading.error.toStdString() << ", status " << reading.status << ", interim "
               << reading.interim << ", body " << reading.body.left(40).toStdString() << ", ended " << reading.ended
               << ", cut short " << reading.cutShort << ", keeps " << reading.keeps << ", used " << reading.used << '}';
}

/// Feeds the answer in these pieces, and then closes the connection if `closes`.
Reading read(const QList<QByteArrayView>& pieces, bool closes)
{
    HttpAnswerReader reader;
    Reading reading;
    try {
        for (QByteArrayView piece : pieces) {
            reader.feed(piece);
            reading.body += reader.takeBody();
        }
        if (closes)
            reader.close();
        reading.body += reader.takeBody();
    } catch (const Error& failure) {
        return {.error = failure.message()};
    }
    reading.status = reader.hasHead() ? reader.status() : 0;
    reading.interim = reader.interimAnswers();
    reading.ended = reader.hasEnded();
    reading.cutShort = reader.isCutShort();
    reading.keeps = reader.keepsConnection();
    reading.used = reader.used();
    return reading;
}

const QString invalid = invalidAnswerText();
const QString tooLong = u"Serverns svar har fler eller längre rubrikrader än Dizur kan läsa, och togs inte emot."_s;

/// All that was fed, unless `used` says less.
constexpr qint64 whole = -1;

Reading answered(int status, QByteArray body, bool keeps = true, int interim = 0, qint64 used = whole)
{
    return {.status = status, .interim = interim, .body = std::move(body), .ended = true, .keeps = keeps, .used = used};
}

Reading refused(const QString& error = invalid)
{
    return {.error = error};
}

QByteArray okHead(const QByteArray& fields)
{
    return "HTTP/1.1 200 OK\r\n" + fields + "\r\n";
}

} // namespace

// An answer is read the same whether it comes whole, a byte at a time, or cut in two anywhere.
TEST(HttpAnswerReader, ReadsEachAnswerTheSameWhateverPiecesItComesIn)
{
    const QByteArray record = ServerAnswer(Json::object({{"id", 1}, {"name", "Förstärkare"}})).onTheWire();
    const QByteArray recordBody = record.sliced(record.indexOf("\r\n\r\n") + 4);
    const QByteArray refusal = ServerAnswer::error(409, u"Saldot räcker inte."_s).onTheWire();
    const QByteArray refusalBody = refusal.sliced(refusal.indexOf("\r\n\r\n") + 4);
    const QByteArray untilClosed = ServerAnswer::untilClosed("abc").onTheWire();
    const QByteArray hints = "HTTP/1.1 103 Early Hints\r\nLink: </stil.css>; rel=preload\r\n\r\n";
    const QByteArray processing = "HTTP/1.1 102 Processing\r\n\r\n";
    const QByteArray proceed = "HTTP/1.1 100 Continue\r\n\r\n";
    const QByteArray chunked = okHead("Transfer-Encoding: chunked\r\n")
        + "4\r\nWiki\r\n5;name=\"val\"\r\npedia\r\nA \r\n0123456789\r\n0\r\nX-Summa: 1\r\n\r\n";
    const QByteArray lines97 = QByteArray("X-Rad: a\r\n").repeated(97);

    const struct {
        std::string what;
        QByteArray wire;
        bool closes;
        Reading expected;
    } answers[] = {
        // The stand-in server's own answers.
        {"a record", record, false, answered(200, recordBody)},
        {"a refusal", refusal, false, answered(409, refusalBody)},
        {"a body to the close", untilClosed, true, answered(200, "abc", false)},
        {"a body to the close, still open", untilClosed, false, {.status = 200, .body = "abc", .used = whole}},
        {"no content", ServerAnswer::bytes({}, "application/json", 204).onTheWire(), false, answered(204, {})},
        {"not modified, with the length it would have", "HTTP/1.1 304 Not Modified\r\nContent-Length: 5\r\n\r\n", false,
            answered(304, {})},
        {"a 204 followed by bytes", "HTTP/1.1 204 No Content\r\n\r\nxyz", false, answered(204, {}, false, 0, 27)},

        // Interim answers are passed over, one or several.
        {"103 then 200", hints + record, false, answered(200, recordBody, true, 1)},
        {"102, 103 and 100 then 200", processing + hints + proceed + record, false, answered(200, recordBody, true, 3)},
        {"an interim answer alone", hints, false, {.interim = 1, .used = whole}},
        {"101", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n", false, refused()},

        // The status line.
        {"HTTP/1.0 to the close", "HTTP/1.0 200 OK\r\n\r\nabc", true, answered(200, "abc", false)},
        {"HTTP/1.0 with a length", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", false, answered(200, "ok", false)},
        {"no reason", "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok", false, answered(200, "ok")},
        {"bare LF", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false, answered(200, "ok")},
        {"HTTP/2", "HTTP/2 200 OK\r\n\r\n", false, refused()},
        {"HTTP/1.2", "HTTP/1.2 200 OK\r\n\r\n", false, refused()},
        {"HTTP/0.9", "<html>Verkstad</html>", true, refused()},
        {"another protocol", "ICY 200 OK\r\n\r\n", false, refused()},
        {"lower case", "http/1.1 200 OK\r\n\r\n", false, refused()},
        {"two digits", "HTTP/1.1 20 OK\r\n\r\n", false, refused()},
        {"four digits", "HTTP/1.1 2000 OK\r\n\r\n", false, refused()},
        {"no blank after the status", "HTTP/1.1 200OK\r\n\r\n", false, refused()},
        {"a status below 100", "HTTP/1.1 099 OK\r\n\r\n", false, refused()},
        {"garbage", QByteArray("\0\1\2\3", 4), false, refused()},

        // Fields.
        {"Connection: close", okHead("Content-Length: 2\r\nConnection: keep-alive, Close\r\n") + "ok", false,
            answered(200, "ok", false)},
        {"folded", okHead("X-A: 1\r\n  2\r\nContent-Length: 2\r\n") + "ok", false, refused()},
        {"no colon", okHead("Utan kolon\r\n"), false, refused()},
        {"a blank before the colon", okHead("Content-Length : 2\r\n") + "ok", false, refused()},
        {"an empty name", okHead(": 2\r\n"), false, refused()},
        {"a NUL in a value", okHead(QByteArray("X-A: a\0b\r\n", 10)), false, refused()},

        // Heads, interim ones included, to 100 lines and 256 KiB.
        {"100 lines", okHead("Content-Length: 2\r\nContent-Type: text/plain\r\n" + lines97) + "ok", false,
            answered(200, "ok")},
        {"101 lines", okHead("Content-Length: 2\r\nContent-Type: text/plain\r\nX-A: 1\r\n" + lines97) + "ok", false,
            refused(tooLong)},
        {"101 lines with an interim answer",
            "HTTP/1.1 103 Early Hints\r\n" + lines97 + "\r\n" + okHead("X-A: 1\r\nX-B: 2\r\n"), false,
            refused(tooLong)},
        {"a line of 64 KiB", okHead("X-Lang: " + QByteArray(64 * 1024, 'a') + "\r\nContent-Length: 0\r\n"), false,
            answered(200, {})},
        {"a line of 256 KiB", okHead("X-Lang: " + QByteArray(256 * 1024, 'a') + "\r\n"), false, refused(tooLong)},

        // Content-Length.
        {"two equal lengths", okHead("Content-Length: 2\r\nContent-Length: 2\r\n") + "ok", false, answered(200, "ok")},
        {"a list of equal lengths", okHead("Content-Length: 2, 2\r\n") + "ok", false, answered(200, "ok")},
        {"differing lengths", okHead("Content-Length: 2\r\nContent-Length: 3\r\n") + "ok", false, refused()},
        {"a list of differing lengths", okHead("Content-Length: 2, 3\r\n") + "ok", false, refused()},
        {"a negative length", okHead("Content-Length: -2\r\n") + "ok", false, refused()},
        {"a signed length", okHead("Content-Length: +2\r\n") + "ok", false, refused()},
        {"a blank length", okHead("Content-Length: \r\n") + "ok", false, refused()},
        {"a blank inside the length", okHead("Content-Length: 1 2\r\n") + "ok", false, refused()},
        {"a hex length", okHead("Content-Length: 0x2\r\n") + "ok", false, refused()},
        {"a length past 2^63", okHead("Content-Length: 99999999999999999999\r\n") + "ok", false, refused()},
        {"bytes after the body", okHead("Content-Length: 2\r\n") + "okHTTP/1.1 200 OK\r\n", false,
            answered(200, "ok", false, 0, 38 + 2)},
        {"too short, closed", okHead("Content-Length: 10\r\n") + "ok", true,
            {.status = 200, .body = "ok", .cutShort = true, .used = whole}},
        {"too short, open", okHead("Content-Length: 10\r\n") + "ok", false,
            {.status = 200, .body = "ok", .used = whole}},
        {"a head cut short", "HTTP/1.1 200 OK\r\nContent-Le", true, {.cutShort = true, .used = whole}},

        // Chunks.
        {"chunked, with extensions and a trailer", chunked, false, answered(200, "Wikipedia0123456789")},
        {"chunked, closed before the last chunk", chunked.first(chunked.indexOf("A \r\n")), true,
            {.status = 200, .body = "Wikipedia", .cutShort = true, .used = whole}},
        {"chunked and a length",
            okHead("Transfer-Encoding: chunked\r\nContent-Length: 50\r\n") + "2\r\nok\r\n0\r\n\r\n", false,
            answered(200, "ok", false)},
        {"chunked twice", okHead("Transfer-Encoding: chunked, chunked\r\n") + "0\r\n\r\n", false, refused()},
        {"gzip", okHead("Transfer-Encoding: gzip\r\n"), false, refused()},
        {"gzip, then chunked", okHead("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n", false,
            refused()},
        {"chunked in HTTP/1.0", "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false, refused()},
        {"a size that is no hex", okHead("Transfer-Encoding: chunked\r\n") + "g\r\n", false, refused()},
        {"a size with something after it", okHead("Transfer-Encoding: chunked\r\n") + "2 x\r\nok\r\n", false,
            refused()},
        {"a size past 2^60", okHead("Transfer-Encoding: chunked\r\n") + "1000000000000000\r\n", false, refused()},
        {"a chunk without its CRLF", okHead("Transfer-Encoding: chunked\r\n") + "2\r\nokxy\r\n0\r\n\r\n", false,
            refused()},
        {"an extension past the line bound",
            okHead("Transfer-Encoding: chunked\r\n") + "2;x=" + QByteArray(5000, 'a') + "\r\nok\r\n0\r\n\r\n", false,
            refused()},
        {"trailers past the head's bound",
            okHead("Transfer-Encoding: chunked\r\n") + "0\r\n" + lines97 + lines97 + "\r\n", false, refused(tooLong)},
    };
    for (const auto& [what, wire, closes, wanted] : answers) {
        Reading expected = wanted;
        if (expected.error.isEmpty() && expected.used == whole)
            expected.used = wire.size();
        EXPECT_EQ(read({wire}, closes), expected) << what;
        QList<QByteArrayView> bytes;
        for (qsizetype at = 0; at < wire.size(); ++at)
            bytes.append(QByteArrayView(wire).sliced(at, 1));
        EXPECT_EQ(read(bytes, closes), expected) << what << ", a byte at a time";
        // Every cut of a short answer; of a long one, those near its lines' ends.
        for (qsizetype at = 1; at < wire.size(); ++at) {
            if (wire.size() > 2000 && wire.at(at - 1) != '\n' && wire.at(at) != '\n')
                continue;
            const Reading cut = read({QByteArrayView(wire).first(at), QByteArrayView(wire).sliced(at)}, closes);
            ASSERT_EQ(cut, expected) << what << ", cut at " << at;
        }
    }
}

TEST(HttpAnswerReader, KeepsTheFinalAnswersFieldsInOrderWhateverTheirCase)
{
    HttpAnswerReader reader;
    reader.feed("HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"
                "HTTP/1.1 201 Created\r\nlocation: /api/x/1\r\nX-Tal:  1 \r\nx-tal: 2\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(reader.status(), 201);
    EXPECT_EQ(reader.minorVersion(), 1);
    EXPECT_EQ(reader.field("Location"), "/api/x/1");
    EXPECT_EQ(reader.fieldValues("X-TAL"), (QList<QByteArray>{"1", "2"}));
    EXPECT_TRUE(reader.field("Link").isEmpty());
    EXPECT_EQ(reader.fields().size(), 4);
    EXPECT_EQ(reader.declaredLength(), 3);
    EXPECT_EQ(reader.takeBody(), "abc");
    EXPECT_TRUE(reader.takeBody().isEmpty());
    EXPECT_TRUE(reader.hasEnded());
}

TEST(HttpAnswerReader, WritesARequestHeadAndRefusesWhatCouldSplitIt)
{
    HttpRequest read{.url = QUrl(u"http://127.0.0.1:8000/api/projects?owner_id=7&namn=R%C3%A4v"_s),
        .headers = {{"Authorization", "Bearer a1"}}};
    EXPECT_EQ(requestHead(read, 0),
        "GET /api/projects?owner_id=7&namn=R%C3%A4v HTTP/1.1\r\nHost: 127.0.0.1:8000\r\nAuthorization: Bearer a1\r\n"
        "Accept-Encoding: gzip, deflate\r\n\r\n");

    const HttpRequest write{.verb = "DELETE", .url = QUrl(u"https://verkstad.example/api/inventory/1"_s)};
    EXPECT_EQ(requestHead(write, 0),
        "DELETE /api/inventory/1 HTTP/1.1\r\nHost: verkstad.example\r\nContent-Length: 0\r\n"
        "Accept-Encoding: gzip, deflate\r\n\r\n");

    const HttpRequest file{.url = QUrl(u"http://[::1]/"_s), .ownConnection = true, .saveTo = u"fil"_s};
    EXPECT_EQ(requestHead(file, 0),
        "GET / HTTP/1.1\r\nHost: [::1]\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");

    for (const auto& [name, value] :
        std::initializer_list<std::pair<QByteArray, QByteArray>>{{"X-Token", "a\r\nX-Admin: 1"}, {"X-Token", "a\nb"},
            {"X-Token", QByteArray("a\0b", 3)}, {"X Token", "a"}, {"X-Token:", "a"}, {"", "a"}}) {
        read.headers = {{name, value}};
        EXPECT_THROW(requestHead(read, 0), Error) << name.toStdString();
    }
}

} // namespace dizur
