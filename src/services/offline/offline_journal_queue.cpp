/*
 * Keeps journal notes in a local database table, each row tied to one account scope, until a send
 * is confirmed. A note starts as pending; claim() turns it to sending, and then acknowledged()
 * deletes the row or markProblem() parks it. A row left in sending is still listed and claimable,
 * so a send with an unknown outcome is repeated under the same client_id. The state conditions
 * stand inside the SQL, so check and change are one statement.
 */
#include "services/offline/offline_journal_queue.h"

#include "core/database.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "services/account/app_settings.h"

namespace dizur {
namespace {

using State = OfflineJournalEntry::State;

const QString table = u"offline_journal_outbox"_s;
const QString oneNote = u"scope = ? AND client_id = ?"_s;
// The same rule as OfflineJournalEntry::editable(), told in SQL. The two must change together.
const QString andUnsent = u" AND state = 'pending' AND attempts = 0"_s;
// 'sending' is included so that a note whose run broke off after claim() is not stranded.
const QString andSendable = u" AND state IN ('pending', 'sending')"_s;

void create(Database& db)
{
    db.executeScript(uR"(
        CREATE TABLE offline_journal_outbox (
            client_id TEXT PRIMARY KEY,
            scope TEXT NOT NULL,
            project_id INTEGER NOT NULL,
            entry_type TEXT NOT NULL,
            text TEXT NOT NULL,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            state TEXT NOT NULL DEFAULT 'pending',
            attempts INTEGER NOT NULL DEFAULT 0,
            last_error TEXT);
        CREATE INDEX offline_journal_scope_idx ON offline_journal_outbox (scope, state, created_at))"_s);
}

Database& db()
{
    return Database::open(applicationSupportPath(u"dizur_offline_journal_outbox_v1.db"_s), {1, create});
}

OfflineJournalEntry entryOf(const Json& row)
{
    // Text other than the two named states becomes Problem, which is neither editable nor
    // sendable. An unreadable created_at gives a default Timestamp instead of failing the whole
    // list.
    const QString state = row["state"].text();
    return {
        .clientId = row["client_id"].text(),
        .projectId = row["project_id"].asInt(),
        .entryType = row["entry_type"].text(),
        .text = row["text"].text(),
        .createdAt = Timestamp::parse(row["created_at"].text()).value_or(Timestamp()),
        .state = state == u"pending" ? State::Pending
            : state == u"sending"    ? State::Sending
                                     : State::Problem,
        .attempts = int(row["attempts"].asInt()),
    };
}

/// In the order in which they were written, whatever the clock said then. A new row's rowid is above every other that
/// is left.
QList<OfflineJournalEntry> oldestFirst(const QString& where, const JsonList& parameters)
{
    return mapped(db().query(u"SELECT * FROM %1 WHERE %2 ORDER BY rowid"_s.arg(table, where), parameters), entryOf);
}

} // namespace

OfflineJournalQueue::OfflineJournalQueue(const AppSettings& settings) : m_scope(settings.accountScope()) {}

OfflineJournalEntry OfflineJournalQueue::add(Id projectId, const QString& entryType, const QString& text) const
{
    const QString now = nowUtc().iso();
    const Json row = Json::object(
        {{"client_id", newUuid()}, {"scope", m_scope}, {"project_id", projectId}, {"entry_type", entryType},
            {"text", trim(text)}, {"created_at", now}, {"updated_at", now}, {"state", "pending"}, {"attempts", 0}});
    db().insert(table, row);
    // Built from the row just stored, so the caller gets the trimmed text and the new client_id
    // without a second query.
    return entryOf(row);
}

QList<OfflineJournalEntry> OfflineJournalQueue::forProject(Id projectId) const
{
    QList<OfflineJournalEntry> entries = oldestFirst(u"scope = ? AND project_id = ?"_s, {m_scope, projectId});
    std::ranges::reverse(entries);
    return entries;
}

QList<OfflineJournalEntry> OfflineJournalQueue::allPending() const
{
    return oldestFirst(u"scope = ?"_s + andSendable, {m_scope});
}

bool OfflineJournalQueue::claim(const OfflineJournalEntry& entry) const
{
    // A first claim takes a row from pending with 0 attempts to sending with 1; a repeat after a
    // lost answer makes it 2. The raised count also closes the note to edit() and remove().
    const QString sql = u"UPDATE %1 SET state = 'sending', attempts = attempts + 1, last_error = NULL WHERE %2"_s;
    return db().execute(sql.arg(table, oneNote + andSendable), {m_scope, entry.clientId}) == 1;
}

void OfflineJournalQueue::acknowledged(const QString& clientId) const
{
    db().execute(u"DELETE FROM %1 WHERE %2"_s.arg(table, oneNote), {m_scope, clientId});
}

void OfflineJournalQueue::markProblem(const QString& clientId, const QString& error) const
{
    // attempts is left as it is. The row stays visible through forProject(), but claim() no longer
    // matches it.
    db().update(table, Json::object({{"state", "problem"}, {"last_error", error}}), oneNote, {m_scope, clientId});
}

bool OfflineJournalQueue::edit(const OfflineJournalEntry& entry, const QString& entryType, const QString& text) const
{
    const Json values = Json::object({{"text", trim(text)}, {"entry_type", entryType}, {"updated_at", nowUtc().iso()}});
    // The stored row decides, not `entry`, which may have been read before a claim. No matching
    // row gives false.
    return db().update(table, values, oneNote + andUnsent, {m_scope, entry.clientId}) == 1;
}

bool OfflineJournalQueue::remove(const OfflineJournalEntry& entry) const
{
    return db().execute(u"DELETE FROM %1 WHERE %2"_s.arg(table, oneNote + andUnsent), {m_scope, entry.clientId}) == 1;
}

} // namespace dizur
