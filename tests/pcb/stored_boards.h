/*
 * Gives the board tests their common ground: boards written to and read from one project's store,
 * past PcbBoardList, and a second data folder that plays another computer.
 */
#pragma once

#include "core/text.h"
#include "sample/sample_workshop.h"
#include "services/pcb/pcb_repository.h"
#include "support/sandbox.h"

namespace dizur {

constexpr Id pcbProject = 12;

inline QList<PcbBoard> storedBoards()
{
    // A new repository for each call reads the store itself, so what a PcbBoardList holds in
    // memory doesn't count.
    return PcbRepository(pcbProject).load();
}

inline void storeBoards(const QList<PcbBoard>& boards)
{
    writeFile(PcbRepository(pcbProject).boardsPath(), Json::arrayOf(boards).toUtf8(2));
}

/// Its photos are written into the store; the board itself is not.
inline PcbBoard photographedBoard(const QString& name)
{
    PcbBoard board = PcbBoard::create(newUuid(), name, nowLocal());
    for (const PcbSide side : {PcbSide::Front, PcbSide::Back}) {
        const QString path = joinPath(PcbRepository(pcbProject).photoFolder(board.id()), pcbSideKey(side) + u".png"_s);
        // The side picks the sample picture, so a front and back that changed places would show in
        // the bytes.
        writeFile(path, samplePicture(int(side)));
        board.setPhoto(side, {path, {480, 360}});
    }
    return board;
}

/// The point's name is its id too.
inline PcbBoard withPoint(PcbBoard board, const QString& name, QPointF at = {0.5, 0.5}, PcbSide side = PcbSide::Front)
{
    board.addPoint(PcbPoint::place(side, at).withId(name).withName(name));
    return board;
}

/// Another computer's data folder, in force while it lives.
class OtherComputer : public Folders {
public:
    explicit OtherComputer(const Sandbox& sandbox) : m_folder(sandbox.path(u"other"_s)) {}

    QString applicationSupport() const override { return m_folder; }
    QString documents() const override { return m_folder; }
    QString temporary() const override { return m_folder; }
    QString desktop() const override { return m_folder; }

private:
    QString m_folder;
    // Declared after m_folder, so the path is set before the replacement begins and is destroyed
    // after it ends.
    Replacement m_inForce{*this};
};

} // namespace dizur
