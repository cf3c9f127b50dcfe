/*
 * Takes the selected rows of a draft through checks, a question to the user and then one of two
 * ways of writing. Each attempt starts with a snapshot of the draft, and later steps compare
 * against it, because every wait gives the draft, the account or the stock a chance to change.
 * Local rows are written one by one, while server rows go to the journal as one batch and leave
 * the draft when it has them. Failures travel as errors up to saveAll, which shows them.
 */
#include "services/intake/intake_saver.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/stock/lot_identity.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "services/intake/online_inventory_journal.h"
#include "services/intake/save_checks.h"
#include "services/local/local_store.h"

#include <QElapsedTimer>

namespace dizur {
namespace {

// Every choice but the first two gives create, so a separate component and a row without a
// duplicate are treated alike.
QString operationOf(DuplicateAction action)
{
    if (action == DuplicateAction::AddBalance)
        return save_operation::adjust;
    return action == DuplicateAction::NewLocation ? save_operation::fromComponent : save_operation::create;
}

// A journal that cannot be read counts as having an open batch, since a wrong no could let the
// same rows be saved twice.
bool hasOpenBatchOrCannotTell(const OnlineInventoryJournal& journal)
{
    try {
        return journal.activeBatch().has_value();
    } catch (const Error&) {
        return true;
    }
}

/// The location is a convenience for the next intake; losing it must not make a finished save look failed.
void rememberLocation(std::optional<Id> location)
{
    try {
        if (location && location != SettingsService::loadLastInventoryLocation())
            SettingsService::saveLastInventoryLocation(location);
    } catch (const Error& error) {
        qWarning() << "The last location was not stored:" << error.message();
    }
}

} // namespace

// Owner, draft and status are kept as references, so they have to outlive the saver and any save
// that is running.
IntakeSaver::IntakeSaver(TaskOwner& owner, AppSettings settings, IntakeDraft& draft, QString& status)
    : m_owner(owner), m_settings(std::move(settings)), m_draft(draft), m_status(status)
{
}

Task<bool> IntakeSaver::saveAll(Confirm confirm)
{
    if (!mayStart())
        co_return false;
    // Replaces the whole attempt, so the counter and both flags start afresh while the rows and
    // the snapshot come from the same moment.
    m_attempt = {.rows = m_draft.selectedRows(), .snapshot = m_draft.snapshot()};
    try {
        co_return co_await confirmAndSave(confirm);
    } catch (const Error& error) {
        // On the server an error does not prove that nothing was registered, so the text sends the
        // user to the journal. Locally the count is exact: if the third of five rows fails, it
        // says 2.
        m_owner.showMessage(m_settings.isServer()
                ? u"Sparandet kunde inte bekräftas. Kontrollera Sparjournal före ett nytt försök. "_s + error.message()
                : sentence(u"Sparandet avbröts efter "_s + intText(m_attempt.savedLocally)
                      + u" bekräftade lagerposter: "_s + error.message()));
        co_return false;
    }
}

// An empty selection is refused without a message. With five selected rows of which three are
// valid, invalid is 2 and the user is told so.
bool IntakeSaver::mayStart()
{
    if (m_blocked)
        return false;
    if (!SettingsService::isCurrent(m_settings)) {
        m_owner.showMessage(u"Kontot har ändrats. Öppna listinventeringen på nytt."_s);
        return false;
    }
    const DraftRows rows = m_draft.selectedRows();
    const qsizetype invalid = rows.size() - std::ranges::count_if(rows, &ImportDraftRow::isValid);
    if (invalid > 0)
        m_owner.showMessage(
            intText(invalid) + u" rader saknar namn, giltigt antal eller har ogiltigt numeriskt värde."_s);
    return !rows.isEmpty() && invalid == 0;
}

Task<bool> IntakeSaver::confirmAndSave(Confirm confirm)
{
    // Only rows that join an existing lot depend on the stock, so the list is fetched for them
    // alone, before the user is asked to confirm choices that may be stale.
    if (const DraftRows joining = filtered(m_attempt.rows, &ImportDraftRow::joinsDuplicate); !joining.isEmpty()) {
        m_draft.setStock(co_await WorkshopStore::of(m_settings)->listInventory());
        if (!std::ranges::all_of(joining, [this](const DraftRow& row) { return m_draft.hasSameTarget(*row); }))
            resetChoices(u"Lagret har ändrats. Kontrollera dubblettvalen på nytt."_s);
    }
    // The view is tested on both sides of the question, because it may be closed while the
    // question is open.
    if (!m_owner.isShown() || !co_await confirm(summary()) || !m_owner.isShown())
        co_return false;
    // The snapshot from before the question is still the reference here, so setStock must not
    // alter what snapshot() gives.
    requireUnchangedDraft();
    co_await (m_settings.isServer() ? saveServerBatch() : saveLocalRows());
    co_return m_owner.isShown();
}

QString IntakeSaver::summary() const
{
    const auto countOf = [this](DuplicateAction action) {
        return intText(std::ranges::count(m_attempt.rows, action, &ImportDraftRow::duplicateAction));
    };
    return QStringList{
        intText(m_attempt.rows.size()) + u" rader sparas."_s,
        {},
        countOf(DuplicateAction::AddBalance) + u" saldon ökas på befintlig lagerplats"_s,
        countOf(DuplicateAction::NewLocation) + u" nya lagerplatser skapas för befintliga komponenter"_s,
        countOf(DuplicateAction::SeparateComponent) + u" nya/separata komponenter skapas"_s,
        {},
        m_settings.isServer()
            ? u"Hela sparomgången inklusive referensbilder säkras lokalt före första registreringen. Spara innebär "
              "även att avsluta omgången när samtliga kvitton verifierats. Vid avbrott fortsätter du från Sparjournal."_s
            : u"En komponent kan ligga på flera lagerplatser."_s,
    }
        .join(u'\n');
}

void IntakeSaver::requireUnchangedDraft() const
{
    if (!SettingsService::isCurrent(m_settings) || m_draft.snapshot() != m_attempt.snapshot)
        throw Error::state(u"Utkastet eller kontot har ändrats. Granska igen."_s);
}

// Never returns. Callers give the draft the new stock first, so that the duplicates are worked out
// against it before the user chooses again.
void IntakeSaver::resetChoices(const QString& message)
{
    m_draft.refreshDuplicates();
    throw Error::state(message);
}

// There is no rollback: when a row fails, the rows before it stay stored.
Task<> IntakeSaver::saveLocalRows()
{
    const DraftRows rows = m_attempt.rows;
    // The stock may have changed while the question was open.
    if (std::ranges::any_of(rows, &ImportDraftRow::joinsDuplicate))
        m_draft.setStock(co_await LocalStore().listInventory());
    QElapsedTimer sincePause;
    sincePause.start();
    for (const DraftRow& row : rows) {
        // The local file answers at once, so a long list would otherwise never let the progress show.
        if (sincePause.hasExpired(25)) {
            co_await nextTurn();
            sincePause.restart();
        }
        if (!m_owner.isShown())
            co_return;
        SettingsService::requireCurrent(m_settings, u"Kontot har ändrats."_s);
        // The row is marked only after its write has succeeded, so one that fails stays included
        // and has no lot id.
        row->savedLotId = co_await saveLocalRow(row);
        row->included = false;
        m_status = u"Sparar "_s + intText(++m_attempt.savedLocally) + u'/' + intText(rows.size()) + u'…';
        rememberLocation(row->typed.locationId);
    }
    m_status = intText(rows.size()) + u" rader sparades i lagret."_s;
    m_owner.showMessage(m_status);
}

// A row that joins no duplicate becomes a new lot, with its first image at most. The lot is added
// to the draft's stock at once, so that the target checks of later rows can see it.
Task<Id> IntakeSaver::saveLocalRow(DraftRow row)
{
    const LocalStore store;
    if (!row->joinsDuplicate()) {
        const auto image = row->images.isEmpty() ? std::nullopt : std::optional(row->images.first());
        const StockLot lot = co_await store.addInventory(row->typed.fieldsSoFar(), row->quantity, image);
        m_draft.addToStock(lot);
        co_return lot.id();
    }
    // The lot must be unchanged, and still without a twin, which a row before this one may have made.
    const auto lot = co_await store.getInventory(row->duplicate->id());
    // Three things have to hold: the lot still exists, its freshly read state still matches the
    // row, and the draft's stock, including lots made by earlier rows, still gives the same
    // target.
    if (!lot || !sameListInventoryTarget(row->toMap(), *row->duplicate, {*lot}) || !m_draft.hasSameTarget(*row))
        throw Error::state(u"Dubblettvalet har ändrats. Granska raden på nytt."_s);
    co_return (co_await store.adjustInventory(lot->id(), row->quantity)).id();
}

// Everything that can be refused cheaply comes before the batch is submitted: the state of the
// account, an open batch, the draft and the targets of the rows.
Task<> IntakeSaver::saveServerBatch()
{
    const auto journal = OnlineInventoryJournal::open(m_settings);
    preflight();
    if (journal.activeBatch())
        throw Error::state(u"En tidigare sparomgång måste granskas i Sparjournal innan nya rader får sparas."_s);
    const QList<StockLot> stock = co_await WorkshopStore::of(m_settings)->listInventory();
    if (!m_owner.isShown())
        co_return;
    // Compared again after the wait for the stock, before the new list is put into the draft.
    requireUnchangedDraft();
    m_draft.setStock(stock);
    const DraftRows rows = m_attempt.rows;
    if (!std::ranges::all_of(rows, [&](const DraftRow& row) { return hasExactTarget(*row, stock); }))
        resetChoices(u"Lagret har ändrats. Granska dubblettvalen på nytt."_s);
    // Built only after the targets have been checked, so each intent carries a duplicate that
    // matched the stock just fetched.
    const auto intents = mapped(rows, [&](const DraftRow& row) {
        return listInventorySaveIntent(
            row->toMap(), operationOf(row->duplicateAction), journal.ownerId(), row->images, row->duplicate);
    });

    // The comma runs preflight first, which stops the batch by throwing; otherwise the check gives
    // a finished task.
    const SaveCheck check = [this] { return preflight(), ready(); };
    try {
        co_await journal.submitConfirmedBatch(
            intents, ApiService(m_settings), [this](const QString&) { handOver(); }, check);
    } catch (const Error&) {
        // Settles the blocked state and the status line before the error goes on to saveAll, which
        // shows its text.
        noteBrokenBatch(journal);
        throw;
    }
    if (!m_owner.isShown())
        co_return;
    // Uses the local list, as handOver has already taken these rows out of the draft.
    rememberLocation(rows.last()->typed.locationId);
    m_status = intText(rows.size()) + u" rader och alla referensbilder verifierade."_s;
    m_owner.showMessage(intText(rows.size()) + u" rader sparades och kvittona verifierades."_s);
}

// Exactly one lot must carry the id. None means that it is gone, and two would leave the target
// ambiguous. Its identity must also equal that of the duplicate the user chose.
bool IntakeSaver::hasExactTarget(const ImportDraftRow& row, const QList<StockLot>& stock) const
{
    if (!row.joinsDuplicate())
        return true;
    if (!m_draft.hasSameTarget(row))
        return false;
    const auto lots = filtered(stock, [&](const StockLot& lot) { return lot.id() == row.duplicate->id(); });
    return lots.size() == 1 && offlineInventoryIdentity(*row.duplicate) == offlineInventoryIdentity(lots.first());
}

void IntakeSaver::preflight() const
{
    const QString changed = u"Kontot eller servern har ändrats."_s;
    if (!m_owner.isShown())
        throw Error::state(changed);
    requireSettledStock(m_settings, changed);
    // Once the journal has the batch, handOver removes the rows and the draft no longer equals the
    // snapshot, so comparing it would stop every batch halfway.
    if (!m_attempt.inJournal)
        requireUnchangedDraft();
}

/// From here on the journal holds the rows. They leave the draft, so that they cannot be saved a second time.
void IntakeSaver::handOver()
{
    // Set before anything here can throw. If the view is closed or the draft has changed,
    // inJournal is then true and leftDraft false, which noteBrokenBatch reads as rows that exist
    // in both places.
    m_attempt.inJournal = true;
    if (!m_owner.isShown())
        throw Error::state(u"Listinventeringen har stängts."_s);
    requireUnchangedDraft();
    m_draft.remove(m_attempt.rows);
    if (m_draft.rows().isEmpty())
        m_draft.clear();
    m_attempt.leftDraft = true;
    m_status = u"Sparomgång säkrad lokalt. Registrerar och verifierar kvitton…"_s;
}

void IntakeSaver::noteBrokenBatch(const OnlineInventoryJournal& journal)
{
    // If the journal has the rows, saving is blocked only when they are also still in the draft.
    // If handOver was never reached, the journal itself is asked. When it has no open batch,
    // neither text applies: the draft stays usable and the status line is left as it was. A block
    // is never lifted, because mayStart then refuses every further attempt.
    m_blocked = m_attempt.inJournal ? !m_attempt.leftDraft : hasOpenBatchOrCannotTell(journal);
    if (m_blocked) {
        m_status = u"Överföringen av utkastet kunde inte bekräftas. Nya sparförsök är spärrade i denna vy. Öppna en "
                   "tom listinventering och granska Sparjournal. Utkastet är kvar."_s;
    } else if (m_attempt.inJournal) {
        m_status = u"Sparomgången är säkrad i Sparjournal. Utfallet kan vara okänt. Granska den från en tom "
                   "listinventering. Skapa inte om de överförda raderna."_s;
    }
}

} // namespace dizur
