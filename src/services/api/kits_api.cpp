/*
 * Lists, uploads and downloads kit archives through the server's building-kits endpoints, each
 * call with its own time limit and message.
 */
#include "services/api/kits_api.h"

#include "core/text.h"

namespace dizur {

Task<JsonList> KitsApi::listBuildingKits() const
{
    const Json answer =
        co_await get("/api/building-kits").timeout(8s).fallback(u"Kunde inte läsa byggsatsbiblioteket"_s).json();
    // Anything but an array is an error, so that it isn't taken for an empty library.
    if (!answer.isArray())
        throw Error::format(u"Ogiltigt serverbibliotek."_s);
    co_return answer.asObjects();
}

Task<Json> KitsApi::uploadBuildingKit(const QByteArray& archive) const
{
    return post("/api/building-kits")
        .rawBody(archive)
        .timeout(45s)
        .alsoAccept(201)
        .fallback(u"Kunde inte dela byggsatsen med servern"_s)
        .object();
}

Task<QByteArray> KitsApi::downloadBuildingKit(QString kitId, std::optional<qint64> atMost) const
{
    // Checked before the request is built, because the id becomes part of its path.
    if (!isSha256(kitId))
        throw Error::format(u"Ogiltigt byggsats-ID."_s);
    co_return co_await get("/api/building-kits/{}/download", {kitId})
        .timeout(45s)
        .successAtMost(atMost)
        .fallback(u"Kunde inte hämta byggsatsen"_s)
        .bytes();
}

} // namespace dizur
