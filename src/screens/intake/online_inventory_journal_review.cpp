/*
 * Shows the active batch of the save journal for one account and server, and lets the user check a
 * row's receipt, resume the batch or close it. `load()` reads the journal into `m_batch` and sets
 * `m_readFailure`, which decides whether the list or the error is seen. A recovery goes from the
 * batch card through a confirmation to `carryOut()`, which repeats the checks before it calls the
 * journal, and ends with a new `load()`. Without an empty draft from the opener, the screen offers
 * no recovery, only reading and receipt checks.
 */
#include "screens/intake/online_inventory_journal_review.h"

#include "models/intake/intake_draft.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "services/intake/save_checks.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/membership.h"

namespace dizur {
namespace {

const QString otherAccount = u"Sparjournalen tillhör ett annat konto eller en annan server."_s;

// An operation that isn't recognised gets a label of its own instead of an error, so its row can
// still be reviewed.
QString operationLabel(const QString& operation)
{
    if (operation == save_operation::create)
        return u"Ny komponent"_s;
    if (operation == save_operation::fromComponent)
        return u"Ny lagerplats för komponent"_s;
    return operation == save_operation::adjust ? u"Saldoändring"_s : u"Okänd operation"_s;
}

View jsonBlock(const QString& label, const Json& value)
{
    const View code = text(value.encode(2)).monospace().size(12).selectable();
    return column({text(label).medium(), panel(code).background(Tone::SurfaceHigh).radius(8).padding(12)}).gap(4);
}

// `closing` comes from `allAcknowledged()`, the same test that picks the call in `carryOut()`, so
// the user agrees to the action that will run.
Task<bool> confirmRecovery(Surface& opener, bool closing)
{
    if (closing) {
        return confirm(opener, u"Avsluta sparomgång?"_s,
            u"Alla lokala kvitton finns. Dizur kontrollerar dem mot servern innan journalen avslutas. Inga lagerposter "
            "eller bilder skickas och historiken bevaras."_s,
            u"Bekräfta avslut"_s);
    }
    return confirm(opener, u"Återuppta sparomgång?"_s,
        u"Dizur använder endast sparomgångens ursprungliga spar-ID och bildkopior. Okvitterade registreringar kan redan "
        "finnas på servern. Fortsätt endast efter granskning och kontroll av andra väntande lagerändringar."_s,
        u"Bekräfta återupptagning"_s);
}

// Puts the server's comparison into words and changes nothing. Only a match adds the comparison
// itself as JSON. A status that is absent or unfamiliar falls through to the last text and is
// never taken for a match or for a missing receipt.
QString verdictOf(const Json& comparison)
{
    const QString status = comparison["status"].text();
    if (status == receipt_status::matches) {
        return u"Historiskt kvitto matchar den servervaliderade ursprungliga begäran. Det är inte ett bevis för "
               "aktuellt saldo eller tillstånd att skicka om. Lokal journal lämnas oförändrad.\n\n"_s
            + comparison.encode(2);
    }
    if (status == receipt_status::mismatch) {
        return u"Konflikt: spar-ID finns men den validerade begäran matchar inte. Skicka inte om. Lokal journal lämnas "
               "oförändrad."_s;
    }
    if (status == receipt_status::missing) {
        return u"Servern saknar kvittot eller har förlorat det, till exempel efter återställning. Utfallet är "
               "fortfarande okänt. Skicka inte om begäran."_s;
    }
    return u"Okänt kvittosvar. Ingen ändring utförs."_s;
}

} // namespace

// `emptyDraft` is null when the screen is opened for reading only. Otherwise it points to the
// opener's draft, which isn't owned here and must outlive this screen, as `checkRecovery()` looks
// at it again later.
OnlineInventoryJournalReview::OnlineInventoryJournalReview(
    AppSettings settings, OnlineInventoryJournal journal, const IntakeDraft* emptyDraft)
    : m_settings(std::move(settings)), m_journal(std::move(journal)), m_emptyDraft(emptyDraft)
{
    // Read before the body is built, so the first view already has either the rows or the reason
    // for a failure.
    load();
    setTitle(u"Sparjournal – granska"_s);
    setActions({iconButton(Icon::Refresh, u"Läs om lokal journal"_s, [this] { load(); }).disabledWhen([this] {
        return isWorking();
    })});
    // An empty failure text means that the journal was read. The error and the list use this one
    // condition in opposite ways, so exactly one of them shows.
    const Condition readable = [this] { return m_readFailure.isEmpty(); };
    setBody(column({
        errorState(&m_readFailure).hiddenWhen(readable),
        virtualList(&m_batch.rows, [this](const SaveJournalRow& request) { return entry(request); })
            .contentWidth(860)
            .header(header())
            .empty(emptyState(Icon::TaskAlt, u"Ingen aktiv sparomgång för detta konto och server."_s))
            .visibleWhen(readable),
    }));
}

void OnlineInventoryJournalReview::requireOwnAccount(const AppSettings& settings)
{
    SettingsService::requireCurrent(settings, otherAccount);
}

View OnlineInventoryJournalReview::header()
{
    // The draft pointer is fixed for the life of the screen, so the rule is chosen once, while the
    // message and the progress text below are followed live.
    const QString rule = m_emptyDraft
        ? u"Okvitterad betyder inte att servern saknar registreringen. Ingen automatisk återupptagning. Alla kvitton "
          "är historiska."_s
        : u"Skrivskyddad granskning. Okvitterad betyder inte att servern saknar registreringen. Återupptagning och "
          "avslut är spärrade."_s;
    const QString notice = u"Öppna sparjournalen från en tom listinventering för återupptagning eller avslut. "
                           "Befintliga utkast och bilder lämnas orörda."_s;
    const auto progress = [this] {
        return m_acting ? u"En journalåtgärd pågår. Vänta tills den är klar."_s : QString();
    };
    return column({
        card(column().gap(4).of({
            text(u"Server: "_s + m_journal.serverUrl()).selectable(),
            text(u"Konto: "_s + intText(m_journal.ownerId())).selectable(),
            text(rule).muted(),
        })),
        onlyIf(!m_emptyDraft, banner(Tone::WarningContainer, Icon::Lock, notice)),
        banner(Tone::SecondaryContainer, Icon::InfoOutline, &m_message),
        banner(Tone::SurfaceHigh, Icon::HourglassTop, progress),
        rebuildOn([this] { return m_batch; }, [this] { return m_batch.rows.isEmpty() ? View() : batchCard(); }),
    });
}

// Made only for a batch with rows, and made again when `m_batch` changes, so its figures may be
// read once here.
View OnlineInventoryJournalReview::batchCard()
{
    // With 2, 5 and " rader har lokalt kvitto." this gives "2 av 5 rader har lokalt kvitto."
    const auto share = [](qint64 part, qint64 all, const QString& what) {
        return intText(part) + u" av "_s + intText(all) + what;
    };
    const QString epoch = m_batch.serverEpoch();
    Views lines{
        title(share(m_batch.receiptCount(), m_batch.rows.size(), u" rader har lokalt kvitto."_s)),
        caption(u"Sparomgång: "_s + m_batch.id()).selectable(),
        caption(epoch.isEmpty() ? u"Ursprunglig servergeneration saknas – endast granskning."_s
                                : u"Ursprunglig servergeneration: "_s + epoch)
            .selectable(),
    };
    // Recovery needs both an empty draft from the opener and a batch that can be recovered. With
    // the draft alone, the card explains why there is no button; without it, the banner in the
    // header does.
    if (m_emptyDraft && m_batch.canRecover()) {
        const QString label =
            m_batch.allAcknowledged() ? u"Förhandsgranska avslut"_s : u"Förhandsgranska återupptagning"_s;
        lines.push_back(
            text(share(m_batch.imageReceiptCount(), m_batch.imageCount(), u" bilder har lokalt kvitto."_s)));
        // `recover()` takes its batch by value, so pressing the button hands over a copy of what
        // is on show. `carryOut()` later compares that copy with the journal.
        lines.push_back(
            filledButton(label, [this] { run(recover(m_batch)); }).disabledWhen([this] { return isWorking(); }));
    } else if (m_emptyDraft) {
        lines.push_back(
            text(u"Ofullständig journal eller okänd generation – endast granskning."_s).color(Tone::Warning));
    }
    return card(column(lines));
}

View OnlineInventoryJournalReview::entry(const SaveJournalRow& request)
{
    // Speaks only of a receipt stored locally. A row without one may still have reached the
    // server, hence the warning colour and the wording "okänt".
    const bool done = request.hasReceipt();
    const RowView heading =
        listRow(intText(request.position() + 1) + u". "_s + operationLabel(request.operation()))
            .leading(icon(done ? Icon::ReceiptLong : Icon::PendingActions).color(done ? Tone::Success : Tone::Warning))
            .subtitle(done ? u"Lokalt kvitto finns (historiskt)"_s : u"Okvitterad – serverutfall okänt"_s);
    // What is open is remembered by request id and not by position, so a reload of the journal
    // doesn't open a different row.
    return expander(heading, [this, request] { return entryDetails(request); })
        .open(membership(m_expanded, request.requestId()))
        .asCard();
}

View OnlineInventoryJournalReview::entryDetails(const SaveJournalRow& request)
{
    const Json body = request.payload();
    // The amount goes by different names in different requests, so three keys are tried in turn. A
    // body with only `quantity_delta` of -3 shows -3, and one with none of them shows "Ej
    // angivet".
    const Json amount = body["quantity"].orElse(body["quantity_delta"]).orElse(body["delta"]);
    return column()
        .padding({0, 8, 0, 0})
        .of({
            text(u"Spar-ID: "_s + request.requestId()).selectable(),
            text(u"Mål-ID: "_s + intText(request.targetId())).selectable(),
            text(u"Antal/ändring: "_s + amount.text(u"Ej angivet"_s)),
            text(u"Bildreferenser: "_s + intText(request.imagePaths().value_or(QStringList()).size())
                + u". Lokalt lagrade bildkopior: "_s + intText(request.securedImageCount())
                + u" (inte verifierade vid visning)."_s),
            text(u"Lokala historiska bildkvitton: "_s + intText(request.acknowledgedImageCount())
                + u" (inte bevis för aktuell bildtillgänglighet)."_s),
            outlinedButton(
                u"Kontrollera kvitto på servern (endast läsning)"_s, [this, request] { run(checkReceipt(request)); })
                .disabledWhen([this] { return isWorking(); }),
            jsonBlock(u"Ursprunglig begäran:"_s, body),
            onlyIf(request.hasReceipt(), jsonBlock(u"Historiskt kvitto, inte aktuellt saldo:"_s, request.receipt())),
        });
}

// Throws when the journal can't be read, so callers must catch; `load()` and `carryOut()` both do.
SaveJournalBatch OnlineInventoryJournalReview::readBatch() const
{
    // No active batch is a normal state and gives an empty batch, which the list shows as nothing
    // to review.
    const auto id = m_journal.activeBatch();
    if (!id)
        return {};
    const SaveJournalBatch batch{m_journal.inspect(*id)};
    // An active id without rows is different: returned as an empty batch, it would look as if
    // nothing were pending.
    if (batch.rows.isEmpty())
        throw Error::state(u"Aktiv sparomgång saknar läsbara rader."_s);
    return batch;
}

void OnlineInventoryJournalReview::load()
{
    try {
        // If the read throws, `m_batch` keeps its former contents, but the failure text set below
        // hides the list. A batch that is read but has unreadable parts is stored and hidden in
        // the same way.
        m_batch = readBatch();
        m_readFailure = m_batch.isReadable()
            ? QString()
            : u"Journalen innehåller oläsbara uppgifter. Inget skickas eller raderas."_s;
    } catch (const Error& error) {
        // Followed by the failure's own reason, so that a refused file or a damaged journal is named.
        m_readFailure =
            joinSentences(u"Journalen kunde inte läsas. Inget skickas eller raderas."_s, sentence(error.message()));
    }
}

// Throws at the first condition that fails and returns nothing otherwise. It runs before the
// journal is called and is also handed to the journal as part of `stillCurrent`.
void OnlineInventoryJournalReview::checkRecovery() const
{
    // The task can go on after the user has left the screen, so being open is a condition of its
    // own.
    if (!isShown())
        throw Error::state(u"Granskningsvyn har stängts."_s);
    // Tested again although the draft was empty at the start, because it belongs to the opener and
    // is only pointed to here.
    if (!m_emptyDraft || !m_emptyDraft->isEmpty())
        throw Error::state(u"Öppna sparjournalen från en tom listinventering."_s);
    requireSettledStock(m_settings, otherAccount);
}

// The batch is a copy because `load()` may replace `m_batch` while this task waits.
Task<> OnlineInventoryJournalReview::recover(SaveJournalBatch reviewed)
{
    // Held until the coroutine ends, so it covers the confirmation, the journal call and the final
    // reading.
    const auto acting = m_acting.hold();
    m_message.clear();
    if (co_await confirmRecovery(*this, reviewed.allAcknowledged()))
        m_message = co_await carryOut(reviewed);
    // Runs after a refusal and a failure too: an action that stopped halfway may have stored new
    // receipts, and the screen must show them.
    load();
}

// The two `try` blocks keep two outcomes apart. A failure in the first means that no recovery call
// was made; a failure in the second leaves the result unknown, and the user is told so.
Task<QString> OnlineInventoryJournalReview::carryOut(SaveJournalBatch reviewed)
{
    try {
        checkRecovery();
        // The whole batch is compared, not just its id. If a receipt was stored while the
        // confirmation stood open, the batch differs from the one reviewed and the action stops.
        if (readBatch() != reviewed)
            throw Error::state(u"Sparomgången har ändrats. Granska på nytt."_s);
    } catch (const Error&) {
        co_return u"Kontrollen stoppade åtgärden. Kontrollera konto, utkast, väntande lagerköer och aktuell journal. "
                  "Inget återupptagnings- eller avslutsanrop gjordes."_s;
    }

    // Lives in the coroutine's frame, so it lasts through the waits below.
    const ApiService api(m_settings);
    // The comma runs `checkRecovery()` first, which stops the work by throwing; only if it returns
    // is `ready()` handed back.
    const SaveCheck stillCurrent = [this] { return checkRecovery(), ready(); };
    try {
        // With all receipts in place the batch is closed, otherwise it is resumed. Resuming never
        // goes on to close: the user reviews the new receipts and confirms the closing as a second
        // action.
        if (reviewed.allAcknowledged()) {
            co_await m_journal.closeReviewedBatch(reviewed.id(), api, stillCurrent);
            co_return u"Sparomgången avslutad. Historiken är bevarad."_s;
        }
        co_await m_journal.resume(reviewed.id(), api, stillCurrent);
        co_return u"Återupptagningen är färdig. Granska kvittona och bekräfta avslut separat."_s;
    } catch (const Error&) {
        co_return u"Åtgärden kunde inte bekräftas. Utfallet kan vara okänt. Granska journalen igen; skapa inte en ny "
                  "inventering."_s;
    }
}

Task<> OnlineInventoryJournalReview::checkReceipt(SaveJournalRow request)
{
    // The verdict is fetched in a coroutine of its own, so its hold on `m_checking` has ended
    // before the dialog opens.
    const QString verdict = co_await receiptVerdict(request);
    co_await inform(*this, u"Serverns historiska kvitto"_s, verdict);
}

Task<QString> OnlineInventoryJournalReview::receiptVerdict(SaveJournalRow request)
{
    const auto checking = m_checking.hold();
    try {
        requireOwnAccount(m_settings);
        // Takes the payload as the text stored in the journal and not the parsed `payload()`, so
        // that encoding it again can't cause a difference.
        const JournaledRequest sent{
            request.operation(), m_journal.ownerId(), request.targetId(), request.payloadText()};
        co_return verdictOf(
            co_await ApiService(m_settings).receipts().compareInventoryReceipt(sent, request.requestId()));
    } catch (const Error&) {
        // A refused account and a failed call end in the same words: the outcome stays unknown,
        // and is not reported as a missing receipt.
        co_return u"Kvittot kunde inte kontrolleras. Utfallet är fortfarande okänt. Ingen lagerbegäran skickas eller "
                  "ändras."_s;
    }
}

} // namespace dizur
