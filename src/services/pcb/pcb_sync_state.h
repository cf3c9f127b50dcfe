#pragma once

#include "core/json.h"
#include "core/task.h"

namespace dizur {

/// What the server and this computer last agreed on about one board.
class PcbSyncEntry : public Record {
public:
    using Record::Record;

    /// Before the first upload.
    static PcbSyncEntry unsent();

    std::optional<qint64> revision() const { return m_json["revision"].optInt(); }
    /// An upload is unfinished, or the board no longer has the fingerprint that it had.
    bool hasLocalChanges(const QString& fingerprint) const;

    /// The server's id for the photo with this SHA-256, if it has the photo.
    std::optional<QString> assetId(const QString& digest) const;
    void addAsset(const QString& digest, const QString& assetId);
    /// The SHA-256 that the photo with this server id had when it was last agreed on.
    std::optional<QString> digestOfAsset(const QString& assetId) const;

    void markPending(qint64 revision);
    void markSynced(qint64 revision, const QString& fingerprint);
};

/// The file pcb_sync_state.json of a project.
class PcbSyncState {
public:
    /// A new state when there is no file.
    explicit PcbSyncState(const QString& folder);

    std::optional<PcbSyncEntry> entry(const QString& boardId) const;
    /// Writes the whole state at once, so that an interrupted sync repeats nothing.
    Task<> save(const QString& boardId, const PcbSyncEntry& entry);

private:
    QString m_path;
    Json m_json;
};

/// The SHA-256 of the compact JSON text.
QString pcbFingerprint(const Json& json);

/// Replaces a file of the store with the indented text, under the sync's own suffixes.
void writeSyncedJson(const QString& path, const Json& json);

} // namespace dizur
