#include "services/pcb/pcb_board_list.h"

#include "core/files.h"

namespace dizur {

namespace {

qsizetype indexOfBoard(const QList<PcbBoard>& boards, const QString& id)
{
    const auto found = std::ranges::find(boards, id, &PcbBoard::id);
    return found == boards.end() ? -1 : found - boards.begin();
}

struct Merge {
    QList<PcbBoard> boards;
    /// A board that changed on both sides. It has been left as theirs.
    std::optional<PcbBoard> clash;
};

/// Their list, with what has changed in ours since `base`.
Merge merged(const QList<PcbBoard>& base, const QList<PcbBoard>& ours, const QList<PcbBoard>& theirs)
{
    Merge merge{theirs};
    for (const PcbBoard& board : ours) {
        const PcbBoard before = base.value(indexOfBoard(base, board.id()));
        const qsizetype place = indexOfBoard(theirs, board.id());
        if (place < 0)
            merge.boards.append(board);
        else if (base.contains(board) || theirs.at(place) == board)
            continue;
        else if (theirs.at(place) == before)
            merge.boards[place] = board;
        else
            merge.clash = board;
    }
    return merge;
}

/// The board as it stands between the brackets of the indented list.
QByteArray textInList(const PcbBoard& board)
{
    QByteArray text = Json::array({board}).toUtf8(2);
    text.chop(2);
    return text.remove(0, 2);
}

QByteArray listOf(QByteArrayList texts)
{
    if (texts.isEmpty())
        return "[]";
    texts.first().prepend("[\n");
    texts.last().append("\n]");
    return texts.join(",\n");
}

} // namespace

std::optional<PcbBoard> PcbBoardList::find(const QString& id) const
{
    const qsizetype place = indexOfBoard(m_boards, id);
    return place < 0 ? std::nullopt : std::optional(m_boards.at(place));
}

void PcbBoardList::put(const PcbBoard& board)
{
    ++m_changes;
    if (const qsizetype place = indexOfBoard(m_boards, board.id()); place >= 0)
        m_boards[place] = board;
    else
        m_boards.append(board);
}

void PcbBoardList::putBack(const PcbBoard& board)
{
    put(board);
    if (m_stored && m_boards == m_stored->boards)
        m_savedChanges = m_changes;
}

Task<> PcbBoardList::load()
{
    const auto turn = co_await m_turns.enter();
    try {
        const Stored stored = co_await inBackground([this] { return read(); });
        const Merge merge = merged(m_stored ? m_stored->boards : QList<PcbBoard>(), m_boards, stored.boards);
        // A save that waits its turn must still meet the clash, or it would report a dropped change as saved.
        if (merge.clash && m_saving)
            co_return;
        m_boards = merge.boards;
        m_stored = stored;
    } catch (const Error& error) {
        m_loadError = error;
        throw;
    }
}

Task<> PcbBoardList::save()
{
    const auto saving = m_saving.hold();
    const auto turn = co_await m_turns.enter();
    if (!m_stored)
        throw m_loadError;
    const QList<PcbBoard> saved = m_boards;
    const qint64 changes = m_changes;
    const Stored stored = co_await inBackground([&] { return write(saved, *m_stored); });

    const Merge merge = merged(saved, m_boards, stored.boards);
    // An edit made during the write clashes with what the write found: the next save must find the same.
    if (merge.clash) {
        m_stored = Stored{.boards = saved};
        co_return;
    }
    m_boards = merge.boards;
    m_stored = stored;
    m_savedChanges = changes;
}

PcbBoardList::Stored PcbBoardList::read() const
{
    createFolder(m_repository.dir());
    const auto bytes = m_repository.readBytes();
    return {bytes, PcbRepository::parse(bytes)};
}

PcbBoardList::Stored PcbBoardList::write(QList<PcbBoard> boards, const Stored& known) const
{
    const auto lock = PcbRepository::lockForWriting();
    if (const auto bytes = m_repository.readBytes(); bytes != known.bytes) {
        const Merge merge = merged(known.boards, boards, PcbRepository::parse(bytes));
        if (merge.clash) {
            throw Error::state(merge.clash->name()
                + u" har ändrats av en annan synkronisering. Öppna projektet igen för att läsa in den nya versionen."_s);
        }
        boards = merge.boards;
    }

    // Encoding costs more than writing, and a save changes one board of many.
    QByteArrayList texts;
    for (qsizetype i = 0; i < boards.size(); ++i) {
        const bool unchanged = i < known.texts.size() && known.boards.at(i) == boards.at(i);
        texts.append(unchanged ? known.texts.at(i) : textInList(boards.at(i)));
    }
    const QByteArray bytes = listOf(texts);
    writeFileSafely(m_repository.boardsPath(), bytes, {.backupSuffix = u".bak"_s});
    return {bytes, boards, texts};
}

} // namespace dizur
