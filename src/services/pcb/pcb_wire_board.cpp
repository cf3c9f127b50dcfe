/*
 * Translates a board between its local form, with photo paths, and its server form, with asset
 * ids. Both directions strip the photo fields of both forms and fill in those of the target from a
 * lookup table, while other fields pass through. The tables must be ready first: photoPaths lists
 * the paths that of() looks up, and assetIds the ids that toLocal() looks up.
 */
#include "services/pcb/pcb_wire_board.h"

namespace dizur {

namespace {

constexpr std::array sides{PcbSide::Front, PcbSide::Back};

QString assetKey(PcbSide side)
{
    return pcbSideKey(side) + u"AssetId"_s;
}

QString historyAssetsKey(PcbSide side)
{
    return pcbHistoryKey(side) + u"Assets"_s;
}

// The local photo fields are emptied, not removed, so a wire board still has them, as null and an
// empty list, but carries no local path.
Json withoutPhotos(Json board)
{
    for (const PcbSide side : sides) {
        board.set(pcbSideKey(side), nullptr).set(pcbHistoryKey(side), Json::array());
        board.remove(assetKey(side));
        board.remove(historyAssetsKey(side));
    }
    board.remove("syncPending");
    return board;
}

// A reference that the table lacks becomes a default QString without any error, so the table has
// to be complete.
Json translated(const Json& reference, const QHash<QString, QString>& table)
{
    return reference.isNull() ? Json() : Json(table.value(reference.text()));
}

// With a table from a.jpg to X, {path: a.jpg, at: T} becomes {assetId: X, at: T}. Other fields of
// an entry are dropped.
Json translatedHistory(const Json& history, const char* from, const char* to, const QHash<QString, QString>& table)
{
    Json result = Json::array();
    for (const Json& entry : history.items()) {
        Json item = Json::object().with(to, translated(entry[from], table));
        if (!entry["at"].isNull())
            item.set("at", entry["at"].text());
        result.append(item);
    }
    return result;
}

} // namespace

PcbWireBoard PcbWireBoard::placeholder(const PcbBoard& board)
{
    return PcbWireBoard(withoutPhotos(board).with("syncPending", true));
}

PcbWireBoard PcbWireBoard::of(const PcbBoard& board, const QHash<QString, QString>& assetIdByPath)
{
    Json wire = withoutPhotos(board);
    for (const PcbSide side : sides) {
        wire.set(assetKey(side), translated(board[pcbSideKey(side)], assetIdByPath));
        wire.set(
            historyAssetsKey(side), translatedHistory(board[pcbHistoryKey(side)], "path", "assetId", assetIdByPath));
    }
    return PcbWireBoard(wire);
}

QStringList PcbWireBoard::photoPaths(const PcbBoard& board)
{
    QStringList paths;
    for (const PcbSide side : sides) {
        if (const auto path = board.photo(side))
            paths.append(*path);
        else if (!board[pcbSideKey(side)].isNull())
            throw Error::format(u"Ogiltig fotosökväg."_s);
        for (const Json& entry : board[pcbHistoryKey(side)].items()) {
            if (!entry["path"].isString())
                throw Error::format(u"Ogiltig bildhistorik."_s);
            paths.append(entry["path"].asString());
        }
    }
    // A path that is both current and in the history is listed each time.
    return paths;
}

QStringList PcbWireBoard::assetIds() const
{
    QStringList ids;
    for (const PcbSide side : sides) {
        if (const Json& current = m_json[assetKey(side)]; !current.isNull())
            ids.append(current.text());
        for (const Json& item : m_json[historyAssetsKey(side)].items())
            ids.append(item["assetId"].text());
    }
    return ids;
}

PcbBoard PcbWireBoard::toLocal(const QHash<QString, QString>& pathByAssetId) const
{
    Json board = withoutPhotos(m_json);
    for (const PcbSide side : sides) {
        board.set(pcbSideKey(side), translated(m_json[assetKey(side)], pathByAssetId));
        board.set(
            pcbHistoryKey(side), translatedHistory(m_json[historyAssetsKey(side)], "assetId", "path", pathByAssetId));
    }
    return PcbBoard(board);
}

} // namespace dizur
