#pragma once

#include "core/numbers.h"
#include "core/timestamp.h"

namespace dizur {

struct AppSettings;

struct OfflineJournalEntry {
    enum class State { Pending, Sending, Problem };

    /// Lets the server recognise a note that is sent twice.
    QString clientId;
    Id projectId = 0;
    QString entryType;
    QString text;
    Timestamp createdAt;
    State state = State::Pending;
    int attempts = 0;

    /// Once sending has begun the server may hold the note, so it must not change.
    bool editable() const { return state == State::Pending && attempts == 0; }
    bool operator==(const OfflineJournalEntry&) const = default;
};

/// One account's journal notes, from when they are written without a server until the server has confirmed them.
class OfflineJournalQueue {
public:
    explicit OfflineJournalQueue(const AppSettings& settings);

    OfflineJournalEntry add(Id projectId, const QString& entryType, const QString& text) const;
    /// In every state, newest first.
    QList<OfflineJournalEntry> forProject(Id projectId) const;
    /// What is still to be sent, or sent again, oldest first.
    QList<OfflineJournalEntry> allPending() const;

    /// Call before each attempt to send. False when the note is gone or has a problem.
    bool claim(const OfflineJournalEntry& entry) const;
    void acknowledged(const QString& clientId) const;
    void markProblem(const QString& clientId, const QString& error) const;

    /// Both are false, and change nothing, once sending has begun.
    bool edit(const OfflineJournalEntry& entry, const QString& entryType, const QString& text) const;
    bool remove(const OfflineJournalEntry& entry) const;

private:
    QString m_scope;
};

} // namespace dizur
