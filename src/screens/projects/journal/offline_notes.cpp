/*
 * Keeps a project's offline notes from the draft to the server's receipt. saveDraft() puts the
 * text in the local queue, and flush() later checks the server and lets sendAll() claim, send and
 * acknowledge one note at a time. After a change to the queue, reload() refreshes the list that
 * the views show. A note that fails to send ends up in m_error, not in an exception from flush().
 */
#include "screens/projects/journal/offline_notes.h"

#include "core/text.h"
#include "models/projects/journal_entry.h"
#include "services/api/api_service.h"

namespace dizur {
namespace {

// The receipt must name this very note and carry a numeric server id. "already_saved" counts as
// well as "created", so a note that was stored by an earlier attempt can still be acknowledged.
bool isReceiptFor(const Json& answer, const OfflineJournalEntry& note)
{
    return answer["client_id"].text() == note.clientId && answer["server_id"].isNumber()
        && (answer["status"] == "created" || answer["status"] == "already_saved");
}

// The conflict is known by its kind and the start of its message, so the wording here must stay
// equal to that of the error thrown.
bool isIdConflict(const Error& error)
{
    return error.kind() == Error::Kind::State && error.message().startsWith(u"Journal-ID-konflikt (409)");
}

} // namespace

OfflineNotes::OfflineNotes(TaskOwner& owner, AppSettings settings, Id projectId)
    : m_owner(owner), m_settings(std::move(settings)), m_projectId(projectId)
{
}

void OfflineNotes::saveDraft()
{
    const QString text = trim(draftText);
    if (text.isEmpty())
        return;
    // Measured after trimming, in QString's UTF-16 units: an emoji outside the basic plane counts
    // as two.
    if (text.size() > maxJournalTextLength)
        return m_owner.showMessage(u"Max 250 000 tecken i en journalanteckning."_s);
    try {
        queue().add(m_projectId, draftType, text);
    } catch (const Error& error) {
        return m_owner.showMessage(u"Lokal lagring misslyckades. Texten finns kvar i formuläret: "_s + error.text());
    }
    // Reached only when the queue has taken the note, so a failed write leaves the draft
    // untouched.
    draftText.clear();
    reload();
    m_owner.showMessage(u"Anteckningen sparades lokalt. Den synkas när servern återkommer."_s);
}

void OfflineNotes::edit(const OfflineJournalEntry& note, const QString& type, const QString& text)
{
    // A blank text saves nothing and says nothing.
    if (isBlank(text))
        return;
    bool changed = false;
    try {
        changed = queue().edit(note, type, trim(text));
    } catch (const Error& error) {
        throw Error(u"Lokal lagring misslyckades. Texten finns kvar i formuläret: "_s + error.text(), error.kind());
    }
    // Also done when the edit came too late, so that the row shows the note's present state.
    reload();
    if (!changed)
        m_owner.showMessage(u"Anteckningen hann påbörja synk. Den kan inte längre ändras offline."_s);
}

void OfflineNotes::remove(const OfflineJournalEntry& note)
{
    const bool removed = queue().remove(note);
    reload();
    if (!removed)
        m_owner.showMessage(u"Anteckningen har redan börjat synkroniseras."_s);
}

Task<int> OfflineNotes::flush(bool silent)
{
    if (!m_settings.isServer() || m_flushing)
        co_return 0;
    // Taken before the first co_await, so a second flush that starts during the health check
    // returns 0 at once.
    const auto flushing = m_flushing.hold();
    // An empty queue costs no request, and a health check that fails counts as no server.
    if (queue().allPending().isEmpty() || co_await orNothing(ApiService(m_settings).healthCheck()) != true)
        co_return 0;

    int booked = 0;
    const std::optional<Error> failure = co_await failureOf(sendAll(&booked));
    // Done before the failure is thrown on, so that notes already booked leave the list either
    // way.
    reload();
    if (failure)
        throw *failure;
    // With three notes waiting and the second one failing, booked is 1 and m_error is set, so the
    // message gives 1 followed by the reason.
    if (!silent) {
        m_owner.showMessage(intText(booked)
            + (m_error.isEmpty() ? u" lokala journalanteckningar synkroniserade."_s
                                 : u" anteckningar synkade. Kvarvarande ligger säkert lokalt. "_s + m_error));
    }
    co_return booked;
}

Task<> OfflineNotes::flushBeforeLoad()
{
    if (const std::optional<Error> failure = co_await failureOf(flush(true)))
        m_error = u"Lokal journalsynk kunde inte starta: "_s + failure->text();
}

void OfflineNotes::reloadAfterLoad()
{
    try {
        reload();
    } catch (const Error& error) {
        m_error = u"Kunde inte öppna lokal journalkö: "_s + error.text();
    }
}

void OfflineNotes::reload()
{
    // In local mode the queue is not read, and m_queued stays empty.
    if (m_settings.isServer())
        m_queued = queue().forProject(m_projectId);
}

Task<> OfflineNotes::sendAll(int* booked)
{
    const auto syncing = m_syncing.hold();
    m_error.clear();
    // Read anew for each note: those that wait can still be edited, and the text that is claimed must be the one sent.
    for (auto pending = queue().allPending(); !pending.isEmpty(); pending = queue().allPending()) {
        const OfflineJournalEntry& note = pending.constFirst();
        // Ends the run without an error. Going on would read the queue anew and could meet the
        // same note again.
        if (!queue().claim(note))
            co_return;
        if (const std::optional<Error> failure = co_await failureOf(send(note))) {
            m_error = failure->text();
            // Only an ID conflict is marked as a problem; any other failure leaves the note as
            // claimed.
            if (isIdConflict(*failure))
                queue().markProblem(note.clientId, m_error);
            co_return;
        }
        ++*booked;
    }
}

Task<> OfflineNotes::send(OfflineJournalEntry note)
{
    const Json answer =
        co_await ApiService(m_settings)
            .offline()
            .appendOfflineProjectLog(note.projectId, note.clientId, note.createdAt, note.entryType, note.text);
    // Without a matching receipt the note is not acknowledged, and sendAll() does not count it.
    if (!isReceiptFor(answer, note))
        throw Error::state(u"Ogiltig synkbekräftelse från servern."_s);
    queue().acknowledged(note.clientId);
}

} // namespace dizur
