#pragma once

#include "services/api/http_client.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace dizur {

/// One field of an answer's head, as it came: the name as the server wrote it, the value without the blanks around it.
struct HttpField {
    QByteArray name;
    QByteArray value;
};

/// Reads one HTTP/1.1 answer from the bytes of its connection, as they arrive, and holds no more of it than its bounds:
/// every head, interim ones included, at most `maxHeadLines` lines and `maxHeadBytes` bytes; every chunk-size line and
/// every trailer likewise. The body is handed on as it is unframed, and held only until it is taken. It touches no
/// socket: what it is fed is all it knows.
///
/// A malformed answer is a format error, thrown by `feed` or `close`; after it the reader takes nothing more.
class HttpAnswerReader {
public:
    /// The most lines, and bytes, that the heads of one answer take together, status lines and interim answers
    /// included. Trailers count against the same bound.
    static constexpr int maxHeadLines = 100;
    static constexpr qsizetype maxHeadBytes = 256 * 1024;

    /// `bodiless`: the request was a HEAD, whose answer has no body whatever its head says.
    explicit HttpAnswerReader(bool bodiless = false);

    /// Reads what arrived. Bytes past the end of the answer are counted, and not read: the connection then carries
    /// nothing more.
    void feed(QByteArrayView bytes);
    /// The connection has closed. This ends an answer whose body runs to the close; one cut short of its length or of
    /// its last chunk stays unended, and `isCutShort` says so. A close before the head has ended is a format error.
    void close();

    /// Whether the final answer's head has been read: its status, version and fields are known.
    bool hasHead() const { return m_state > State::Head; }
    int status() const { return m_status; }
    /// 0 for HTTP/1.0, 1 for HTTP/1.1.
    int minorVersion() const { return m_minor; }
    /// The final answer's fields, in the order they came.
    const QList<HttpField>& fields() const { return m_fields; }
    /// The first value of the field of this name, whatever its case; empty when there is none.
    QByteArray field(QByteArrayView name) const;
    /// Every value of the field of this name, in order.
    QList<QByteArray> fieldValues(QByteArrayView name) const;
    /// How many interim (1xx) answers were passed over before the final one.
    int interimAnswers() const { return m_interim; }

    /// The body's length as the head declared it: Content-Length, unless the body is chunked. None when the body runs
    /// to the close or is chunked.
    std::optional<qint64> declaredLength() const { return m_declared; }
    /// The body bytes unframed since the last call, as they came over the wire (still packed, if they were).
    QByteArray takeBody();
    /// How many body bytes have been unframed in all.
    qint64 bodyReceived() const { return m_bodyReceived; }

    /// Whether the answer has ended: its body is whole, by its framing or by the close.
    bool hasEnded() const { return m_state == State::Ended; }
    /// The connection closed before the answer's framing said that it had ended.
    bool isCutShort() const { return m_cutShort; }
    /// How many of the bytes fed belong to the answer; the rest came after its end.
    qint64 used() const { return m_used; }
    /// Whether bytes came after the answer's end.
    bool hasLeftOver() const { return m_leftOver > 0; }
    /// Whether the connection may carry another request once the answer has ended: HTTP/1.1, no `Connection: close`,
    /// a body framed by its length or chunks (not by the close), nothing more after it, and not both framings at once.
    bool keepsConnection() const;

private:
    enum class State { Head, Body, Chunk, ChunkData, ChunkEnd, Trailer, Ended, Failed };

    void readLine(QByteArrayView line);
    void readStatusLine(QByteArrayView line);
    void readField(QByteArrayView line, QList<HttpField>& into);
    void endHead();
    void readChunkSize(QByteArrayView line);
    qsizetype readBody(QByteArrayView bytes);
    [[noreturn]] void fail(const QString& reason);

    bool m_bodiless;
    State m_state = State::Head;
    /// A line not yet ended.
    QByteArray m_line;
    bool m_seenStatus = false;
    int m_headLines = 0;
    qsizetype m_headBytes = 0;
    int m_status = 0;
    int m_minor = 1;
    int m_interim = 0;
    QList<HttpField> m_fields;
    QList<HttpField> m_trailers;
    std::optional<qint64> m_declared;
    bool m_chunked = false;
    bool m_toClose = false;
    bool m_bothFramings = false;
    /// Of the current piece: a length-framed body or a chunk.
    qint64 m_left = 0;
    QByteArray m_body;
    qint64 m_bodyReceived = 0;
    bool m_cutShort = false;
    qint64 m_used = 0;
    qint64 m_leftOver = 0;
};

/// The head of a request: the request line with the path and query as they are encoded, `Host`, the caller's headers,
/// `Content-Length` for every request but a GET (an empty body too), `Accept-Encoding` where the caller named none
/// (gzip or deflate, or for a file the body as it is), and `Connection: close` for a request on a connection of its
/// own. A header name that is no token, or a value with CR, LF or NUL, is a format error, and nothing is sent.
QByteArray requestHead(const HttpRequest& request, qint64 bodyLength);

/// The one sentence for bytes that are no valid HTTP answer.
QString invalidAnswerText();

} // namespace dizur
