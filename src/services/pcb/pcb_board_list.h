#pragma once

#include "services/pcb/pcb_repository.h"

namespace dizur {

/// The boards of a project as one screen holds them. A sync, or another screen, may write the file meanwhile: loading
/// and saving both merge board by board, so that neither side's work is lost. Keep it alive until its tasks have ended.
class PcbBoardList {
public:
    explicit PcbBoardList(Id projectId) : m_repository(projectId) {}

    const PcbRepository& repository() const { return m_repository; }
    const QList<PcbBoard>& boards() const { return m_boards; }
    std::optional<PcbBoard> find(const QString& id) const;

    /// Replaces the board with the same id, or adds this one. It stays in memory whatever becomes of the next save.
    void put(const PcbBoard& board);
    /// As put(), for a board as it was before a change whose save failed.
    void putBack(const PcbBoard& board);
    /// Whether a change put here has not been written yet, such as one whose save failed.
    bool holdsUnsavedChanges() const { return m_changes != m_savedChanges; }

    /// An unsaved change survives, unless the same board has changed in the file too.
    Task<> load();

    /// Refuses until a load has succeeded, and when a board that changed here has changed in the file too.
    Task<> save();

private:
    /// The file as it was last read or written.
    struct Stored {
        std::optional<QByteArray> bytes;
        QList<PcbBoard> boards;
        /// Each board's share of the bytes, once it has been written from here.
        QByteArrayList texts;
    };

    Stored read() const;
    Stored write(QList<PcbBoard> boards, const Stored& known) const;

    PcbRepository m_repository;
    QList<PcbBoard> m_boards;
    std::optional<Stored> m_stored;
    Error m_loadError{u"Kretskortskartan är inte inläst."_s};
    TaskQueue m_turns;
    BusyFlag m_saving;
    qint64 m_changes = 0;
    qint64 m_savedChanges = 0;
};

} // namespace dizur
