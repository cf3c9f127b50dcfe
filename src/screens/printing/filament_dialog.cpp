/*
 * Books the filament that a print has used, either as a first withdrawal or as a correction of the
 * booked total. recordFilament owns the booking and the refused flag, and the forms hold
 * references to both, so they must live until the form has closed. After that withdraw or correct
 * works on copies, sends the request and reloads the model. A booking with an unknown outcome
 * leaves its request id in the model, and the next try for the same print and kind of booking uses
 * it again.
 */
#include "screens/printing/filament_dialog.h"

#include "core/text.h"
#include "models/printing/filament_booking.h"
#include "widgets/kit/unclear_write.h"

namespace dizur {
namespace {

/// Beneath a field that a refused press left blank.
Text requiredOnceRefused(const bool& refused, Condition blank)
{
    // Holds a reference to the caller's flag and reads it at each call. Until a press has been
    // refused the text is empty, so a fresh form does not open with errors.
    return [&refused, blank] { return refused && blank() ? u"Obligatoriskt"_s : QString(); };
}

/// The grams, which say beneath themselves why they cannot be booked.
TextFieldView gramsField(const QString& label, FilamentBooking& booking, const bool& refused)
{
    const Text blank = requiredOnceRefused(refused, [&booking] { return isBlank(booking.grams); });
    // What is wrong with the typed amount shows at once. The message for a blank field comes
    // second and waits for a refused press.
    return textField(label, booking.grams).error([&booking, label, blank] {
        return orElse(booking.gramsRefusal(label), blank());
    });
}

/// Locked once the print has a filament of its own.
View filamentChoice(const ThreeDContext& context, FilamentBooking& booking, const bool& refused)
{
    // A copy from when the form is built. Choosing a filament changes the booking but not this
    // value, so the dropdown does not lock itself after the first choice.
    const std::optional<Id> own = booking.consumableId;
    auto options = context.filamentOptions();
    // The booked filament may be outside the current filter. Without an added entry the dropdown
    // would have none to match it; an id of 12 is then listed as "Filament #12 (…)".
    if (own && std::ranges::none_of(options, [own](const auto& option) { return option.value == own; }))
        options.append({own, u"Filament #%1 (hittas inte i nuvarande filter)"_s.arg(intText(*own))});
    // The empty choice is for withdrawals only: a correction cannot move to another filament, nor
    // to none.
    if (!booking.isCorrection)
        options.prepend({std::nullopt, u"Välj filament…"_s});
    return dropdown(u"Filamentpost i Förbrukning"_s, booking.consumableId, options)
        .error(requiredOnceRefused(refused, [&booking] { return !booking.consumableId; }))
        .enabledWhen(!own && !booking.isCorrection);
}

View onlineNote()
{
    return caption(u"Onlineåtgärd. Återställning av kod ändrar inte bokförd lagerhistorik."_s);
}

Question withdrawalForm(const ThreeDContext& context, FilamentBooking& booking, const bool& refused)
{
    const View fields = column().gap(12).of({
        filamentChoice(context, booking, refused),
        gramsField(u"Faktiskt förbrukat (g)"_s, booking, refused)
            .helper(u"Ange uppmätt/faktiskt uppskattad åtgång, inklusive support och spill"_s)
            .autofocus(),
        onlineNote(),
    });
    return {
        .title = u"Bekräfta filamentuttag"_s,
        .message = u"Bara ett bekräftat uttag påverkar lagret. Slicerprognosen dras aldrig automatiskt."_s,
        .content = fields,
        .accept = u"Bekräfta lageruttag"_s,
    };
}

Question correctionForm(const ThreeDContext& context, FilamentBooking& booking, const bool& refused)
{
    // The preview is a function, so it follows the total as it is typed. The booked amount above
    // it is fixed when the form is built, with a dash if there is none.
    const View effect = column().gap(4).of({
        text(u"Tidigare bokfört: %1 g"_s.arg(Json(booking.bookedGrams).text(u"–"_s))).bold(),
        text([&booking] { return booking.preview(); }),
        caption(u"Exempel: 10 g bokfört, ny total 7 g = 3 g tillbaka."_s),
    });
    const View fields = column().gap(12).of({
        panel(effect).background(Tone::SurfaceHigh).radius(10).padding(12),
        filamentChoice(context, booking, refused),
        gramsField(u"Ny TOTAL förbrukning (g)"_s, booking, refused)
            .helper(u"0 g = återför hela tidigare uttaget. Använd komma eller punkt."_s)
            .autofocus(),
        textField(u"Orsak till korrigering (obligatorisk)"_s, booking.reason).error([&booking, &refused] {
            return refused ? booking.reasonRefusal() : QString();
        }),
        onlineNote(),
    });
    return {
        .title = u"Korrigera bokförd filamentåtgång"_s,
        .message = u"Ange hur många gram utskriften ska ha förbrukat TOTALT efter rättningen. Ange inte antalet gram "
                   "du vill lägga tillbaka."_s,
        .content = fields,
        .accept = u"Bekräfta korrigering"_s,
    };
}

Task<QString> withdraw(ThreeDContext context, FilamentBooking booking)
{
    // The filament id is dereferenced, so a filament must have been chosen before this runs. The
    // parameters are copies because the coroutine goes on using them after its waits.
    co_await context.model.printing().threeDWithdrawFilament(
        booking.printId, *booking.consumableId, booking.checkedGrams(), booking.requestId);
    co_await context.model.load();
    co_return u"Filamentuttag bokfört. Android visar nytt saldo efter uppdatering."_s;
}

Task<QString> correct(ThreeDContext context, FilamentBooking booking)
{
    const PrintingApi api = context.model.printing();
    // The new total, not the difference: with 10 g booked and 3 g to give back, 7 is sent.
    const double total = booking.checkedGrams();
    // Has to be read before the correction is sent, since the verdict compares the history on both
    // sides of it.
    const Json before = co_await api.threeDFilamentHistory(booking.printId);
    const Json receipt =
        co_await api.threeDCorrectFilament(booking.printId, total, trim(booking.reason), booking.requestId);
    co_await context.model.load();
    Json after;
    try {
        after = co_await api.threeDFilamentHistory(booking.printId);
    } catch (Error& unread) {
        // The correction is booked by now: only whether it booked what was asked is unknown.
        unread.setOutcomeUnknown();
        throw;
    }
    co_return correctionVerdict(total, before, receipt, after);
}

} // namespace

Task<> recordFilament(ThreeDContext context, ThreeDPrint print)
{
    FilamentBooking booking(print);
    // The kind of booking is part of the key, so a correction never takes over the request id of
    // an unclear withdrawal of the same print.
    const std::pair unclear{booking.printId, booking.isCorrection};
    // An earlier try may have reached the server. Sending its id again marks this as the same
    // request rather than a new one.
    if (const auto earlier = context.model.unclearBookings.find(unclear);
        earlier != context.model.unclearBookings.end())
        booking.requestId = earlier->second;
    bool refused = false;
    Question form =
        booking.isCorrection ? correctionForm(context, booking, refused) : withdrawalForm(context, booking, refused);
    form.width = 558;
    form.onAccept = [&booking, &refused] {
        // Set before the check, because the check throws: the blank fields must already know that
        // the press was refused.
        refused = true;
        checkInput({&booking.consumableId, &booking.grams, &booking.reason}, [&booking] { booking.checkedGrams(); });
    };
    // Sent after the form has closed, so that a failure leaves no button that invites a second booking.
    if (!co_await ask(context.page, form))
        co_return;
    // Held until the coroutine ends, on every way out, so that other actions can see that a print
    // is being changed.
    const auto changing = context.model.changingPrint.hold();
    const auto book = [&] { return (booking.isCorrection ? correct : withdraw)(context, booking); };
    try {
        const QString verdict =
            co_await UnclearWrite::once(book, [&context] { return context.model.load(); }, UnclearWrite::changed);
        // The booking is settled, so a later one for this print must not reuse its id.
        context.model.unclearBookings.erase(unclear);
        context.page.showMessage(verdict);
    } catch (const Error& error) {
        // Read again by now: the card shows whether the booking was made.
        if (error.isOutcomeUnknown()) {
            // Kept for the next try, which may be a repeat of a booking that was made after all.
            context.model.unclearBookings[unclear] = booking.requestId;
            context.page.showMessage(u"Bokföringen kunde inte verifieras: "_s + error.message());
        } else {
            // The request is known to have failed, so the next try starts with an id of its own.
            context.model.unclearBookings.erase(unclear);
            context.page.showMessage(joinSentences(u"Bokföringen kunde inte verifieras: "_s + error.message(),
                u"Uppdatera journal och saldo före nytt försök."_s));
        }
    }
}

} // namespace dizur
