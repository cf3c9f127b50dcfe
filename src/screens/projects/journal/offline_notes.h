#pragma once

#include "core/state.h"
#include "core/task.h"
#include "core/task_owner.h"
#include "services/account/app_settings.h"
#include "services/offline/offline_journal_queue.h"

namespace dizur {

/// A project's journal notes that were written without the server, from the typing until they are booked.
/// In local mode there are none.
class OfflineNotes {
public:
    OfflineNotes(TaskOwner& owner, AppSettings settings, Id projectId);

    /// This project's, newest first.
    const QList<OfflineJournalEntry>& queued() const { return m_queued; }
    const QString& error() const { return m_error; }
    bool isSyncing() const { return bool(m_syncing); }

    /// Queues the note that is being written.
    void saveDraft();
    /// These two tell the user when it is too late. A text that the disk refuses is refused by throwing.
    void edit(const OfflineJournalEntry& note, const QString& type, const QString& text);
    void remove(const OfflineJournalEntry& note);

    /// Sends the notes of all the account's projects, oldest first, until one fails. Gives the number booked.
    Task<int> flush(bool silent = false);
    /// These two never fail; see error().
    Task<> flushBeforeLoad();
    void reloadAfterLoad();

    QString draftText;
    QString draftType = u"note"_s;

private:
    OfflineJournalQueue queue() const { return OfflineJournalQueue(m_settings); }
    void reload();
    Task<> sendAll(int* booked);
    Task<> send(OfflineJournalEntry note);

    TaskOwner& m_owner;
    AppSettings m_settings;
    Id m_projectId;
    QList<OfflineJournalEntry> m_queued;
    QString m_error;
    BusyFlag m_flushing; ///< from before the server is checked
    BusyFlag m_syncing;  ///< while notes are being sent
};

} // namespace dizur
