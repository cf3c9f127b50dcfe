#pragma once

#include <QStringList>

#include <optional>

namespace dizur {

/// The photos of one visit to the camera: each is frozen for review, then accepted or discarded.
class CameraShotWorkflow {
public:
    /// Oldest first.
    const QStringList& accepted() const { return m_accepted; }
    const std::optional<QString>& pending() const { return m_pending; }

    /// Throws when a shot is already pending, or the path is empty.
    void freeze(const QString& path);
    /// Throws when nothing is pending.
    QString accept();
    std::optional<QString> discard();
    /// False when the path is not among the accepted.
    bool remove(const QString& path) { return m_accepted.removeOne(path); }

private:
    QStringList m_accepted;
    std::optional<QString> m_pending;
};

} // namespace dizur
