#pragma once

#include "core/task.h"
#include "models/diagnostics/diagnostic_session.h"

namespace dizur {

/// A project's troubleshooting sessions on this computer, one file each. They are the working copy, and none is ever
/// deleted. The tasks do not need this object.
class DiagnosticStore {
public:
    /// Gets the stored file, if there is one, and gives what is to replace it, or nothing. Runs on a worker thread.
    using Change = std::function<std::optional<SessionFile>(const std::optional<SessionFile>&)>;

    explicit DiagnosticStore(Id projectId);

    const QString& folder() const { return m_folder; }

    /// By title. One unreadable file fails it all.
    Task<QList<SessionFile>> listLocal() const;

    /// Marks it as changed. `expected` is the session as the caller read it, or nothing for a new one; the save is
    /// refused when the store holds anything else.
    Task<> saveLocal(DiagnosticSession session, std::optional<DiagnosticSession> expected) const;

    /// Reads and writes with no other write in between. Tells whether it wrote.
    Task<bool> update(const QString& sessionId, Change change) const;

    /// Every measurement on the project's boards, in the board file's order.
    Task<QList<PcbMeasurementChoice>> pcbMeasurementChoices() const;

private:
    Id m_projectId;
    QString m_folder;
};

} // namespace dizur
