#pragma once

#include "models/pcb/pcb_board.h"

#include <QHash>

namespace dizur {

/// A board as the server stores it: its photos are assets with ids, where the local board has files with paths.
class PcbWireBoard : public Record {
public:
    using Record::Record;

    /// Claims the board's id on the server, so that photos can be uploaded under it.
    static PcbWireBoard placeholder(const PcbBoard& board);
    static PcbWireBoard of(const PcbBoard& board, const QHash<QString, QString>& assetIdByPath);

    /// The paths of a local board's current and earlier photos. Throws when the record is malformed.
    static QStringList photoPaths(const PcbBoard& board);

    QString id() const { return m_json["id"].text(); }
    bool isPlaceholder() const { return m_json["syncPending"].isTrue(); }
    /// Unchecked, as the server gave them.
    QStringList assetIds() const;
    PcbBoard toLocal(const QHash<QString, QString>& pathByAssetId) const;
};

} // namespace dizur
