#pragma once

#include "core/json.h"
#include "core/task.h"

#include <QMap>
#include <QUrl>

#include <chrono>

namespace dizur {

/// A stretch of a request body: these bytes, then the content of the file, if one is named. Files are streamed.
struct BodyPiece {
    QByteArray bytes;
    std::optional<QString> filePath;
};

struct HttpRequest {
    QByteArray verb = "GET";
    QUrl url;
    QMap<QByteArray, QByteArray> headers;
    QList<BodyPiece> body;

    /// Only a GET is ever repeated elsewhere, and the Authorization header never leaves the first origin.
    bool followRedirects = true;
    /// The body holds a password or a token. Like a request with an Authorization header, it is never sent over plain
    /// http to a server that has asked for https.
    bool carriesSecret = false;
    /// Waits for no other request, and closes its connection afterwards.
    bool ownConnection = false;

    /// Each gives up the exchange with a time-out error: one counts until its end, one until the answer begins.
    std::optional<std::chrono::milliseconds> totalLimit;
    std::optional<std::chrono::milliseconds> firstByteLimit;
    /// The same, counted anew from the headers and from every piece of the body.
    std::optional<std::chrono::milliseconds> idleLimit;

    /// What a list said of the body before it was asked for. A 200 answer of another length, or whose SHA-256
    /// (lower-case hex) differs, fails, and nothing of it is kept or saved.
    std::optional<qint64> expectedSize;
    std::optional<QString> expectedSha256;

    /// Reading stops once the body of a success, kept or saved, is longer than this; the caller tells by its size.
    std::optional<qint64> bodyLimit;
    /// A refusal longer than this, or than the sentence that any refusal holds, is told by its status alone.
    std::optional<qint64> refusalLimit;
    /// The body of a 200 answer is streamed into this file, whose folder is made first, instead of being kept. It takes
    /// the file's place only once it has arrived, been synced and read back; until then the file is as it was. An
    /// empty body is refused, unless the list said that the file is empty.
    QString saveTo;
    /// Told after each piece saved: the bytes so far, and the declared length or else 0.
    std::function<void(qint64 saved, qint64 declared)> onSaved;

    /// Whether the request may change what the server holds: any but a GET. Only a write's failure can leave its
    /// outcome unknown; a read that failed changed nothing.
    bool isWrite() const { return verb != "GET"; }
};

struct HttpAnswer {
    int status = 0;
    QByteArray contentType;
    /// Where the answer points, as an absolute address; empty when it names none.
    QByteArray location;
    QByteArray body;

    /// What was held of the body at most, as it came or unpacked: the call's limit, or the bound for all answers or for
    /// a refusal. Parsed, the body may take a few times as much, and no more.
    qint64 heldLimit = 0;

    /// The request was a write that the server answered with 303, which says that it carried the write out. This is
    /// what followed: the answer at the address that it pointed to, or the 303 itself where Dizur did not go there.
    bool carriedOutWrite = false;

    /// A 3xx answer that names where to go instead.
    bool isRedirect() const { return status >= 300 && status < 400 && !location.isEmpty(); }

    /// The body in the character set that it names; else UTF-8 for JSON and Latin-1 for the rest. Invalid bytes are a
    /// format error.
    QString text() const;
    /// That text, parsed; a format error once the values that it makes would take more memory than a few times the
    /// most that was held of it.
    Json json() const;
    /// The body parsed as UTF-8, whatever it declares, to the same bound; nothing when it is not JSON.
    std::optional<Json> utf8Json() const;
};

/// Empties `body`, freeing it on a worker when it is large: freeing hundreds of megabytes holds up the UI thread for
/// longer than a frame.
void releaseBody(QByteArray& body);

/// The one way to the network. It keeps no cookies, adds no content type, and never sends a write twice.
class HttpClient {
public:
    /// Gives the answer, whatever its status; fails with a transport, time-out or file-system error. A write's failure
    /// after which the server may have received it has an unknown outcome, and so has every failure that follows a 303
    /// to a write: the server has carried it out.
    ///
    /// An answer that is held in memory is refused with a format error once it is larger than 512 MiB, as it came or
    /// unpacked; a file is saved as it comes instead. Past a bound, no more of the answer is received: its connection
    /// is closed. Interim answers are passed over. An answer that is no valid HTTP/1.x answer, or whose heads hold more
    /// lines or bytes than any server sends, is a format error. Dizur asks for gzip or deflate itself, and unpacks a
    /// packed answer on a worker; one that cannot be unpacked is a format error too. A file is asked for as it is, and
    /// is refused packed.
    ///
    /// Requests to one origin share up to six connections, and wait in order for one beyond that. A read whose reused
    /// connection closes before its answer begins is sent once more on a new one; a write never is.
    ///
    /// Once any answer from a plain http origin has sent Dizur to https, a request with credentials for that origin is
    /// not sent: its answer is that redirect, pointing to the same path over https. Nor is such a request ever led from
    /// http to https by a redirect; it gets the redirect instead.
    static Task<HttpAnswer> send(HttpRequest request);

    /// Forgets which plain addresses have asked for https, as the end of the program does.
    static void forgetServers();

    /// A format error unless the text is an absolute http or https address without a user name or password.
    static QUrl parseAddress(const QString& text);
};

} // namespace dizur
