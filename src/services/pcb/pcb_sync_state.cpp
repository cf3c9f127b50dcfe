/*
 * Holds what was last agreed on for each board in one JSON document, read whole when PcbSyncState
 * is made and written whole by save. The entry methods change an entry in memory, and a change
 * reaches the file once the entry is handed to save.
 */
#include "services/pcb/pcb_sync_state.h"

#include "core/files.h"
#include "core/sha256.h"
#include "core/text.h"

namespace dizur {

PcbSyncEntry PcbSyncEntry::unsent()
{
    return PcbSyncEntry(
        Json::object({{"revision", 0}, {"fingerprint", ""}, {"assets", Json::object()}, {"pending", true}}));
}

// The pending flag outweighs the fingerprint: after markPending a board counts as changed even if
// its fingerprint matches, until markSynced clears the flag.
bool PcbSyncEntry::hasLocalChanges(const QString& fingerprint) const
{
    return m_json["pending"].isTrue() || m_json["fingerprint"].optString() != fingerprint;
}

std::optional<QString> PcbSyncEntry::assetId(const QString& digest) const
{
    // An id that is not a canonical UUID counts as no id, just like a missing one.
    const QString id = m_json["assets"][digest].text();
    return isCanonicalUuid(id) ? std::optional(id) : std::nullopt;
}

void PcbSyncEntry::addAsset(const QString& digest, const QString& assetId)
{
    const Json assets = m_json["assets"].isObject() ? m_json["assets"] : Json::object();
    m_json.set("assets", assets.with(digest, assetId));
}

std::optional<QString> PcbSyncEntry::digestOfAsset(const QString& assetId) const
{
    for (const auto& [digest, id] : m_json["assets"].members()) {
        if (id.text() == assetId)
            return digest;
    }
    return std::nullopt;
}

void PcbSyncEntry::markPending(qint64 revision)
{
    // The fingerprint stays that of the last agreement, since nothing newer has been agreed on
    // yet.
    m_json.set("revision", revision).set("pending", true);
}

void PcbSyncEntry::markSynced(qint64 revision, const QString& fingerprint)
{
    m_json.set("revision", revision).set("fingerprint", fingerprint).set("pending", false);
}

PcbSyncState::PcbSyncState(const QString& folder) : m_path(joinPath(folder, u"pcb_sync_state.json"_s))
{
    m_json = fileExists(m_path)
        ? Json::parse(readFile(m_path))
        : Json::object({{"schemaVersion", 1}, {"deviceId", newUuid()}, {"boards", Json::object()}});
    // Thrown before anything is written, so a file in another format stays as it was.
    if (m_json["schemaVersion"] != 1 || !m_json["boards"].isObject())
        throw Error::format(u"Okänt format på PCB-synkstatus. Avbryter utan ändringar."_s);
}

std::optional<PcbSyncEntry> PcbSyncState::entry(const QString& boardId) const
{
    const Json& entry = m_json["boards"][boardId];
    return entry.isObject() ? std::optional(PcbSyncEntry(entry)) : std::nullopt;
}

Task<> PcbSyncState::save(const QString& boardId, const PcbSyncEntry& entry)
{
    // The state in memory changes at the call, before the file does.
    m_json.set("boards", m_json["boards"].with(boardId, entry));
    return inBackground([path = m_path, json = m_json] { writeSyncedJson(path, json); });
}

QString pcbFingerprint(const Json& json)
{
    return sha256(json.toUtf8());
}

void writeSyncedJson(const QString& path, const Json& json)
{
    writeFileSafely(path, json.toUtf8(2), {.temporarySuffix = u".sync_tmp"_s, .backupSuffix = u".sync_backup"_s});
}

} // namespace dizur
