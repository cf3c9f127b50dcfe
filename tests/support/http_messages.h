#pragma once

#include "core/json.h"

#include <QMap>

namespace dizur {

struct FormPart {
    QString name;
    /// Only a file has one.
    std::optional<QString> fileName;
    QByteArray content;
};

/// A request as the stand-in server received it.
struct ServerRequest {
    QString verb;
    /// The path and the query, exactly as they were sent.
    QString target;
    /// By lower-case name.
    QMap<QString, QString> headers;
    QByteArray body;
    /// The body parsed; null unless it is JSON.
    Json json;
    QList<FormPart> parts;
    /// What the `*` segments of the answering route stood for, decoded.
    QStringList arguments;

    QString path() const { return target.section(u'?', 0, 0); }
    /// "GET /api/projects?owner_id=7"
    QString line() const { return verb + u' ' + target; }
    Id id(int argument) const { return arguments.at(argument).toLongLong(); }
    /// Decoded; empty when absent, as are the next two.
    QString query(const QString& key) const;
    QString header(const QString& name) const { return headers.value(name.toLower()); }
    FormPart part(const QString& name) const;

    /// Takes one whole request off the front of `received`, once it is there.
    static std::optional<ServerRequest> take(QByteArray& received);
};

/// What the stand-in server answers. JSON converts to a 200 answer. A handler may also throw one.
struct ServerAnswer {
    ServerAnswer(const Json& json, int status = 200);
    ServerAnswer(const JsonList& rows) : ServerAnswer(Json(rows)) {}

    static ServerAnswer ok() { return Json::object({{"ok", true}}); }
    static ServerAnswer bytes(QByteArray body, QByteArray contentType = "application/octet-stream", int status = 200);
    /// With {"detail": …}, or with an empty body when there is no detail.
    static ServerAnswer error(int status, const QString& detail = {});
    /// Closes the connection without a word.
    static ServerAnswer drop();
    /// Names no length, and ends its body by closing the connection, as an HTTP/1.0 server may.
    static ServerAnswer untilClosed(QByteArray body);

    ServerAnswer withHeader(const QByteArray& name, const QByteArray& value) const;
    QByteArray onTheWire() const;

    int status;
    QMap<QByteArray, QByteArray> headers;
    /// Header lines as they stand, after the named headers: repeated or overlong ones.
    QByteArray headerLines;
    QByteArray body;
    /// Interim answers ("HTTP/1.1 103 Early Hints\r\n…\r\n\r\n") sent ahead of this one.
    QByteArray interim;
    /// The answer after its interim ones is sent apart from them, on a later turn, as by a server that took its time
    /// after it sent them.
    bool waitsAfterInterim = false;
    bool dropped = false;
    bool endsByClosing = false;
};

} // namespace dizur
