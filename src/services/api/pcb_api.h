#pragma once

#include "services/api/api_request.h"

namespace dizur {

/// The server's copy of a project's boards and their photos.
class PcbApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<Json> pcbSyncStatus(Id project) const;
    Task<JsonList> pcbSyncListBoards(Id project) const;
    /// Nothing when the server has no such board.
    Task<std::optional<Json>> pcbSyncGetBoard(Id project, const QString& boardId) const;
    /// `baseRevision` is 0 for a board that the server has not seen.
    Task<Json> pcbSyncPutBoard(Id project, const QString& boardId, const Json& board, qint64 baseRevision) const;
    Task<Json> pcbSyncUploadAsset(Id project, const QString& boardId, const QString& path) const;
    Task<QByteArray> pcbSyncDownloadAsset(Id project, const QString& boardId, const QString& assetId) const;
};

} // namespace dizur
