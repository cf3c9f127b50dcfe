/*
 * Asks for an offline withdrawal or deposit on one lot and puts it in the matching outbox. Both
 * ways run alike: a check that the lot can be changed, a dialog over a Form, a record step when
 * the user accepts, and then a reload of the model so that the new change is counted. The refusal
 * functions supply the text under the fields while the user types, and the record functions test
 * the values again and throw when they do not hold.
 */
#include "screens/offline/offline_change_dialogs.h"

#include "models/stock/lot_identity.h"
#include "models/stock/stock_quantity.h"
#include "services/offline/stock_outbox.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

struct Form {
    QString quantity = u"1"_s;
    QString purpose;
    QString project;
    // The first reason is chosen from the start, so the list of reasons must not be empty. A
    // withdrawal does not use this field.
    QString reason = depositReasons().front().key;
    /// Set by a press that a field refused, so that the field takes the focus; cleared by the next edit.
    bool refused = false;
};

/// What a field of the form says beneath itself: `refusal` for what it holds, and "Obligatoriskt" for a blank count
/// once a press has been refused. The field takes the focus when a press is refused over it.
TextFieldView refusingField(TextFieldView field, Form& form, Text refusal)
{
    // The flag belongs to the whole form, so an edit in one refusing field clears it for the other
    // as well. At a refused press, a field whose own text is empty does not ask for the focus.
    return field.error(refusal).onChange([&form] { form.refused = false; }).autofocus([&form, refusal] {
        return form.refused && !refusal().isEmpty();
    });
}

QString countRefusal(const Form& form, qint64 most, const QString& beyond)
{
    // A blank count is left without a complaint until a press has been refused, so that clearing
    // the field to type a new number shows no error.
    if (isBlank(form.quantity))
        return form.refused ? u"Obligatoriskt"_s : QString();
    // Only a count of at least 1 can be "too many". With `most` 5, "7" gets `beyond`; with `most`
    // 0, "0" does too little, not too much, and goes on to the general refusal, as does text that
    // is no number.
    const std::optional<qint64> count = parseInteger(form.quantity);
    if (count && *count > most && *count >= 1)
        return beyond;
    return pieceCountRefusal(form.quantity, 1);
}

QString withdrawalCountRefusal(const OfflineStockRow& lot, const Form& form)
{
    const qint64 available = lot.availableQuantity();
    return countRefusal(form, available, u"Högst "_s + intText(available) + u" st är preliminärt tillgängligt."_s);
}

QString projectRefusal(const Form& form)
{
    // Blank is accepted because the project is optional. Text that cannot be read counts as 0 and
    // is refused together with 0 and negative numbers.
    return isBlank(form.project) || parseInteger(form.project).value_or(0) >= 1 ? QString()
                                                                                : u"Skriv ett heltal, 1 eller mer."_s;
}

QString depositCountRefusal(const OfflineStockRow& lot, const Form& form)
{
    // The lot's own limit binds before the queue's when it is nearly full.
    const qint64 room = maxStockQuantity - lot.preliminaryQuantity();
    return room < maxQueuedQuantity ? countRefusal(form, room, stockLimitMessage())
                                    : countRefusal(form, maxQueuedQuantity, u"Högst 100\u00A0000 st åt gången."_s);
}

bool canChange(const OfflineStockRow& lot)
{
    // A change needs a lot with a positive id to refer to, and a quantity that is really a number,
    // since the limits are reckoned from it.
    return lot.item.id() > 0 && lot.item["quantity"].isNumber();
}

// snapshotQuantity is the quantity as it was fetched, without the queued changes, unlike the
// limits above, which count them in.
OfflineChange changeOf(const OfflineStockRow& lot, const Form& form, qint64 quantity)
{
    return {.identity = offlineInventoryIdentity(lot.item),
        .itemName = lot.item.name(),
        .lotId = lot.item.id(),
        .purpose = form.purpose,
        .quantity = quantity,
        .snapshotQuantity = lot.item.quantity()};
}

View withdrawalForm(const OfflineStockRow& lot, Form& form)
{
    // The closures keep references to the lot and the form, so both must live until the dialog is
    // closed; withdrawOffline holds them in its frame.
    return column().gap(12).of({
        text(u"Senast hämtat saldo: %1 st. Redan lokalt planerat: %2 st. Preliminärt tillgängligt: %3 st."_s.arg(
            intText(lot.item.quantity()), intText(lot.counted.withdrawn), intText(lot.availableQuantity()))),
        text(u"OBS! Ingen serverkontroll kan göras offline. Uttaget bokförs först när servern kvitterat det."_s)
            .muted(),
        refusingField(textField(u"Antal att ta ut"_s, form.quantity).selectsOnFocus().autofocus(), form,
            [&lot, &form] { return withdrawalCountRefusal(lot, form); }),
        textField(u"Syfte / byggprojekt (valfritt)"_s, form.purpose).maxLength(maxQueuedPurposeLength),
        refusingField(
            textField(u"Projekt-ID (valfritt)"_s, form.project), form, [&form] { return projectRefusal(form); }),
    });
}

void recordWithdrawal(const AppSettings& settings, const OfflineStockRow& lot, Form& form)
{
    // Blank is tested by itself because countRefusal returns nothing for it while `refused` is
    // still false. The flag is set before anything throws, so the fields can show their errors and
    // take the focus.
    form.refused =
        isBlank(form.quantity) || !withdrawalCountRefusal(lot, form).isEmpty() || !projectRefusal(form).isEmpty();
    const qint64 quantity = parseInteger(form.quantity).value_or(0);
    const std::optional<Id> project = parseInteger(form.project);
    // With 5 available, "5" is recorded and "7" throws, as does a count that cannot be read, which
    // has become 0. A project is tested only when something was typed, so a blank one goes on to
    // the outbox as no project.
    if (quantity < 1 || quantity > lot.availableQuantity() || (!isBlank(form.project) && project.value_or(0) < 1))
        throw RefusedInput(u"Ange giltigt antal och eventuellt projekt-ID."_s, {&form.quantity, &form.project});
    OfflineInventoryOutbox(settings).record(changeOf(lot, form, quantity), project);
}

View depositForm(const OfflineStockRow& lot, Form& form)
{
    const auto reasons = choiceOptions(depositReasons());
    return column().gap(12).of({
        text(u"Senast hämtat: %1 st. Preliminärt: %2 st."_s.arg(
            intText(lot.item.quantity()), intText(lot.preliminaryQuantity()))),
        text(
            u"Påfyllningen sparas lokalt och bokförs på servern först efter kvittens. Kontrollera att rätt lagerpost valts."_s)
            .muted(),
        refusingField(textField(u"Antal att lägga till"_s, form.quantity).selectsOnFocus().autofocus(), form,
            [&lot, &form] { return depositCountRefusal(lot, form); }),
        dropdown(u"Orsak"_s, form.reason, reasons),
        textField(u"Kommentar (valfri)"_s, form.purpose).maxLength(maxQueuedPurposeLength),
    });
}

void recordDeposit(const AppSettings& settings, const OfflineStockRow& lot, Form& form)
{
    form.refused = isBlank(form.quantity) || !depositCountRefusal(lot, form).isEmpty();
    const qint64 quantity = parseInteger(form.quantity).value_or(0);
    // The count's range is tested before the subtraction, which therefore cannot overflow. With 40
    // left below the maximum, 41 makes the right side one less than the preliminary quantity and
    // is refused, while 40 makes them equal and passes.
    if (quantity < 1 || quantity > maxQueuedQuantity || form.purpose.size() > maxQueuedPurposeLength
        || lot.preliminaryQuantity() > maxStockQuantity - quantity)
        throw RefusedInput(u"Ange ett giltigt positivt antal (högst 100 000)."_s, {&form.quantity});
    OfflineInventoryDepositOutbox(settings).record(changeOf(lot, form, quantity), form.reason);
}

/// Records a change from a dialog. A refusal, behind the prefix, keeps the dialog open with what was typed.
template <class Record>
void withRefusalPrefix(const QString& prefix, Record record)
{
    // RefusedInput is caught ahead of Error and thrown again as the same type, so that it does not
    // turn into a plain failure on its way to the dialog. The kind is carried over in both cases.
    try {
        record();
    } catch (const RefusedInput& refused) {
        throw RefusedInput(refused.refusal().rephrased(prefix + refused.text()), refused.kind());
    } catch (const Error& error) {
        throw Error(prefix + error.text(), error.kind());
    }
}

} // namespace

// The lot is taken by value: the dialog and the record step refer to it across waits, during which
// the model may replace the rows it came from.
Task<> withdrawOffline(Surface& browser, OfflineBrowserModel& model, OfflineStockRow lot)
{
    if (!canChange(lot))
        co_return;
    // Told at once, since no count of 1 or more could be accepted in the dialog.
    if (lot.availableQuantity() <= 0)
        co_return browser.showMessage(u"Inget preliminärt saldo kvar att ta ut."_s);
    Form form;
    // Refers to the form, so each press reads what the fields hold at that moment. When it throws,
    // the form is left as typed.
    const auto record = [&] {
        withRefusalPrefix(
            u"Offlineuttaget kunde inte sparas: "_s, [&] { recordWithdrawal(model.settings(), lot, form); });
    };
    if (!co_await ask(browser,
            {.title = u"Offlineuttag · "_s + lot.item.name(),
                .content = withdrawalForm(lot, form),
                .accept = u"Registrera i offlinekö"_s,
                .onAccept = record,
                .acceptsOnEnter = true}))
        co_return;
    // The reload comes first, so that the browser already counts the withdrawal when the message
    // appears. A failed reload ends up in notice() and does not hide that the change was queued.
    co_await model.load();
    browser.showMessage(u"Offlineuttaget är säkert köat – ännu inte bokfört på servern."_s);
}

Task<> depositOffline(Surface& browser, OfflineBrowserModel& model, OfflineStockRow lot)
{
    // A negative fetched quantity ends the deposit here without a dialog. A withdrawal needs no
    // such test of its own, as it looks at the available quantity.
    if (!canChange(lot) || lot.item.quantity() < 0)
        co_return;
    Form form;
    const auto record = [&] {
        withRefusalPrefix(
            u"Påfyllningen kunde inte registreras: "_s, [&] { recordDeposit(model.settings(), lot, form); });
    };
    if (!co_await ask(browser,
            {.title = u"Lägg till saldo offline · "_s + lot.item.name(),
                .content = depositForm(lot, form),
                .accept = u"Registrera påfyllning i offlinekö"_s,
                .onAccept = record,
                .acceptsOnEnter = true}))
        co_return;
    // Reading the queue again also renews the preliminary quantity, from which the room for the
    // next deposit is reckoned.
    co_await model.load();
    browser.showMessage(u"Påfyllningen är säkert köad. Serverns saldo ändras först vid synk."_s);
}

} // namespace dizur
