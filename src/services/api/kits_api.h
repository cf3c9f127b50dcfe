#pragma once

#include "services/api/api_request.h"

namespace dizur {

/// The server's library of kit archives.
class KitsApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<JsonList> listBuildingKits() const;
    Task<Json> uploadBuildingKit(const QByteArray& archive) const;
    /// The id is the archive's SHA-256, which the caller compares with what arrives.
    /// With `atMost`, a longer archive comes cut past it (ApiRequest::successAtMost()), for the caller to refuse by its
    /// size.
    Task<QByteArray> downloadBuildingKit(QString kitId, std::optional<qint64> atMost = std::nullopt) const;
};

} // namespace dizur
