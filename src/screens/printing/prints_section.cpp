/*
 * Shows print attempts: the head of the journal for all parts, with its filters, and the tile for
 * a single print with its booking state and filament events. The filters write straight into the
 * model, and the heading's count and the empty notice read the model's rows back. The section does
 * not place the rows itself; sectionRow wraps one print at a time in a card that names its
 * revision, and a revision's own card uses the same tile without that line.
 */
#include "screens/printing/filament_dialog.h"
#include "screens/printing/final_result_actions.h"
#include "screens/printing/three_d_sections.h"
#include "widgets/kit/membership.h"

namespace dizur {
namespace {

// Gives an empty view when the print has no events, so the tile ends without an expander that
// would open on nothing. The content function copies the events, because `print` is only a
// reference and may be gone when the expander is opened.
View filamentJournal(const ThreeDContext& context, const ThreeDPrint& print)
{
    const QList<FilamentEvent> events = print.ledger();
    if (events.isEmpty())
        return {};
    const auto line = [](const FilamentEvent& event) {
        return listRow(event.title()).dense().subtitle(event.details());
    };
    const auto header = listRow(u"Filamentjournal (%1 händelser)"_s.arg(intText(events.size()))).dense();
    return expander(header.leading(Icon::ReceiptLong), [=] { return forEach(events, line).gap(0); })
        .contentPadding({32, 0, 0, 0})
        .open(membership(context.model.expanded.ledgers, print.id()));
}

View printFilters(ThreeDContext context)
{
    const auto parts = [context] {
        QList<Option<std::optional<Id>>> options = {{std::nullopt, u"Alla delar"_s}};
        for (const ThreeDPart& part : context.index().parts)
            options.append({part.id(), part.name()});
        return options;
    };
    // Three states in one optional: no value means no filter, while false and true each pick one
    // side. The part filter above uses an empty id in the same way for all parts.
    const Options<std::optional<bool>> bookings = {
        {std::nullopt, u"Alla"_s}, {false, u"Ej bokfört"_s}, {true, u"Bokfört"_s}};
    return row().gap(12).of({
        dropdown(u"Filtrera del"_s, context.model.filters.printedPart, parts).width(280),
        choiceChips(context.model.filters.booked, bookings).grow(),
    });
}

} // namespace

// The usage badge follows the index as it changes, but title, facts and booking state are read
// once here, so a new booking shows when the tile is built from the newer print.
View printJournalTile(ThreeDContext context, const ThreeDPrint& print)
{
    const auto isUsed = [context, id = print.id()] { return context.index().usedPrintIds.contains(id); };
    // A print already in use can be chosen again only if there is another result to put it in.
    // With one final result that uses it the button is hidden; with two it stays.
    const auto canBeUsed = [=] { return !isUsed() || context.index().finalResults.size() > 1; };
    const auto use = [=] { return usePrintInFinalResult(context, print); };
    const auto book = [=] { return recordFilament(context, print); };
    // Both booking buttons run the same action; only label, icon and weight depend on whether a
    // withdrawal is already booked.
    const View buttons = wrap({
        outlinedButton(u"Använd i slutresultatet"_s, Icon::Verified, use).dense().visibleWhen(canBeUsed),
        print.isBooked() ? outlinedButton(u"Korrigera uttag"_s, Icon::Edit, book).dense()
                         : tonalButton(u"Bekräfta uttag (g)"_s, Icon::Scale, book).dense(),
    });
    return column({
        row({
            text(print.title()).size(15).medium().grow(),
            badge(u"Använd i slutresultat"_s, Tone::PrimaryContainer).visibleWhen(isUsed),
        }),
        column().gap(2).of({
            text(print.facts().join(u'\n')).size(13).muted(),
            text(print.bookingText()).size(13).color(print.isBooked() ? Tone::Success : Tone::Warning),
        }),
        view(buttons).disabledWhen(context.loading()).disabledWhen(context.model.changingPrint),
        filamentJournal(context, print),
    });
}

View allPrintsSection(ThreeDContext context)
{
    // Counts over the whole index: 12 prints with 9 booked give 3. The heading counts the model's
    // rows instead, so the two figures need not match.
    const auto unbooked = [&index = context.index()] {
        return intText(index.prints.size() - index.bookedPrints)
            + u" utskriftsförsök saknar bekräftat lageruttag. Slicerprognoser är inte faktiska uttag."_s;
    };
    return column().gap(12).of({
        column().gap(4).of({
            title([context] { return counted(u"Samlad utskriftsjournal"_s, context.model.rows().size()); }),
            text(unbooked),
            caption(u"Registreringsdatum kan skilja sig från verkligt utskriftsdatum."_s),
        }),
        printFilters(context),
        nothingListed(Icon::Print, u"Inga utskriftsförsök matchar urvalet."_s).visibleWhen([context] {
            return context.model.rows().isEmpty();
        }),
    });
}

View sectionRow(ThreeDContext context, const ThreeDPlacedPrint& entry)
{
    const auto showRevision = [context, origin = entry.origin] { context.model.openRevision(origin); };
    return card()
        .padding({16, 8, 16, 14})
        .of(column().gap(4).of({
            row({text(entry.origin.text()).muted().grow(), textButton(u"Visa revision"_s, showRevision).dense()}),
            printJournalTile(context, entry.print),
        }));
}

} // namespace dizur
