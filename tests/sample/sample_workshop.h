#pragma once

#include "sample/sample_table.h"
#include "services/account/app_settings.h"
#include "support/stand_in_server.h"

#include <QSet>

#include <map>

namespace dizur {

/// A PDF of one empty page. The title sets each file apart.
QByteArray blankPdf(const QString& title);

/// A stand-in server that is a small working workshop: it checks tokens, keeps what it is sent, and starts with
/// sample data. Override any route with on(), and read or change its state through table().
///
///     Sandbox sandbox;
///     SampleWorkshop workshop;
///     const AppSettings settings = workshop.signIn();
///
/// Each sample_*.cpp holds one feature's routes and data, names its tables, and enrols itself with a SampleFeature.
class SampleWorkshop : public StandInServer {
public:
    enum class Content { Sample, Empty };
    using RouteHandler = ServerAnswer (*)(SampleWorkshop&, const ServerRequest&);

    static constexpr Id ownerId = 7;
    static inline const QString username = u"maja"_s;
    static inline const QString password = u"lodkolv"_s;

    explicit SampleWorkshop(Content content = Content::Sample, quint16 port = 0);

    /// Stores the settings and the tokens that a login would, without a request. Needs a Sandbox.
    AppSettings signIn();
    /// Requests get 401 until the client has refreshed its tokens.
    void expireAccessTokens() { m_accessTokens.clear(); }
    /// The refresh is refused too.
    void endSessions();

    /// As on(), for a plain function or a lambda that captures nothing.
    void route(const QString& pattern, RouteHandler handler);
    /// The rows whose `ownerKey` is the route's last `*`.
    void serveList(const QString& pattern, const QString& tableName, const QString& ownerKey);
    /// In these three, the route's last `*` is the row's id.
    void serveFile(const QString& pattern, const QString& tableName);
    void serveUpdate(const QString& pattern, const QString& tableName);
    void serveDelete(const QString& pattern, const QString& tableName);

    /// Made on first use.
    SampleTable& table(const QString& name) { return m_tables[name]; }

    /// What a login answers under "user".
    Json user =
        Json::object({{"id", ownerId}, {"username", username}, {"display_name", "Maja Lind"}, {"role", "owner"}});
    /// The generation of the stock.
    QString epoch = u"1-0123456789abcdef0123456789abcdef"_s;

private:
    Json newTokens();
    ServerAnswer login(const ServerRequest& request);
    ServerAnswer refresh(const ServerRequest& request);
    std::optional<ServerAnswer> checkAccess(const ServerRequest& request) const;

    std::map<QString, SampleTable> m_tables;
    QSet<QString> m_accessTokens;
    QSet<QString> m_refreshTokens;
};

/// Enrols a feature in every SampleWorkshop: `const SampleFeature feature(addRoutes, addData);` at file scope.
/// The basic features come first, so the others may build on their data and override their routes.
struct SampleFeature {
    enum class Stage { Basic, Later };
    using Step = void (*)(SampleWorkshop&);

    explicit SampleFeature(Step addRoutes, Step addData = nullptr, Stage stage = Stage::Later);
};

/// A PNG that looks a little like a circuit board; each variant has its own colour and layout.
QByteArray samplePicture(int variant);
/// The same as JPEG, which is how a server keeps the stock's pictures.
QByteArray samplePhoto(int variant);

} // namespace dizur
