/*
 * Builds the two-part bar of a quick search: the upper row chooses and describes the search, the
 * lower one takes the result for the place clicked last. Labels, options and conditions are
 * functions that read the workspace and the quick actions, so the bar keeps no copy of their
 * state. Presses go to PcbQuickActions, which checks, asks and saves. What the input looks like
 * follows from the method of the search.
 */
#include "core/lists.h"
#include "models/pcb/quick_search.h"
#include "screens/pcb/pcb_context.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

// An empty search stands in when none is selected, so the labels below can be worked out at that
// moment too.
QuickScan scanOf(const PcbContext& pcb)
{
    return pcb.workspace.quickScan().value_or(QuickScan());
}

Condition hasPlace(const PcbContext& pcb)
{
    return [&pcb] { return pcb.quick.current().has_value(); };
}

View searchRow(PcbContext& pcb)
{
    // Reads the id from the workspace and sends a choice through change(), which may ask about a
    // typed reading first. If the user keeps the reading, the workspace still names the old
    // search.
    const auto selected =
        bound([&pcb] { return scanOf(pcb).id(); }, [&pcb](QString id) { return pcb.quick.change(id); });
    const auto scans = [&pcb] {
        return mapped(pcb.workspace.openBoard().quickScans(),
            [](const QuickScan& scan) { return Option<QString>{scan.id(), scan.name()}; });
    };
    // The reference is held as an id, so a renamed point shows its new name, and an id that the
    // board does not know gives the text for an unknown reference.
    const auto reference = [&pcb] {
        const auto point = pcb.workspace.openBoard().point(scanOf(pcb).referencePointId());
        return u"Svart: "_s + (point ? point->name() : u"Okänd referens"_s);
    };
    const auto count = [&pcb] {
        return intText(quickReadings(pcb.workspace.openBoard(), scanOf(pcb)).size()) + u" kontroller"_s;
    };
    return wrap({
        dropdown(u"Sökning"_s, selected, scans).prefixIcon(Icon::Search).width(250),
        chip(reference, Icon::Lock).tooltip(u"Svart mätspets står kvar på samma punkt under sökningen"_s),
        chip([&pcb] { return scanOf(pcb).method(); }).tooltip(u"Enbart på spänningslöst, säkert urladdat kort"_s),
        caption(count),
        outlinedButton(u"Ny sökning"_s, Icon::Add, [&pcb] { return pcb.quick.startQuickScan(); })
            .dense()
            .tooltip(u"Skapa en ny sökning med egen referenspunkt"_s),
        filterChip(u"Visa testade"_s, pcb.workspace.display.testedTargets)
            .tooltip(u"Dölj testade punkter i lagret; inga data tas bort"_s),
    });
}

// One press both answers and saves. pcb::beep and pcb::noBeep serve as label and as stored value
// alike, so a change of their wording also changes what is recorded. The condition sits on the row
// and covers both buttons.
View continuityButtons(PcbContext& pcb)
{
    return row()
        .enabledWhen(hasPlace(pcb))
        .of({
            tonalButton(pcb::beep, [&pcb] { return pcb.quick.saveQuickResult(pcb::beep); })
                .dense()
                .tooltip(u"Registrera att multimeterns kontinuitetsläge pep"_s),
            outlinedButton(pcb::noBeep, [&pcb] { return pcb.quick.saveQuickResult(pcb::noBeep); })
                .dense()
                .tooltip(u"Registrera att ingen summer hördes"_s),
        });
}

View readingField(PcbContext& pcb, bool ohms)
{
    // Shared by Enter and the button. Enter is not tied to the button's condition, but
    // saveQuickResult() does nothing as long as no place is clicked.
    const auto save = [&pcb] { return pcb.quick.saveQuickResult(pcb.quick.input); };
    return row({
        textField({}, pcb.quick.input)
            .hint(ohms ? u"1k / 4,7k / 2.2M"_s : u"Volt"_s)
            .onEnter(save)
            .autofocus(hasPlace(pcb))
            .width(150),
        onlyIf(ohms, caption(u"k = kilo, M = mega"_s)),
        filledButton(u"Spara värde"_s, save).dense().enabledWhen(hasPlace(pcb)),
    });
}

View resultRow(PcbContext& pcb)
{
    const auto status = [&pcb]() -> QString {
        const auto place = pcb.quick.current();
        return place ? u"Röd: "_s + place->name(u"Ny punkt"_s) : u"Klicka nästa plats på bilden (röd mätspets)."_s;
    };
    // Built anew at each click, which gives the field the focus that the photo has just taken.
    const auto inputKey = [&pcb] { return std::pair(scanOf(pcb).method(), pcb.quick.clickCount()); };
    // Continuity gets the two buttons. Resistance gets the field with the hints for k and M, and
    // any other method the same field with the hint for volts.
    const auto input = [&pcb] {
        const QString method = scanOf(pcb).method();
        return method == pcb::continuity ? continuityButtons(pcb) : readingField(pcb, method == pcb::resistance);
    };
    // Without a place a default point is asked, which is linked to nothing. The label and the
    // disabling share this test, so they agree.
    const auto isPermanent = [&pcb] { return !pcb.quick.current().value_or(PcbPoint()).promotedPointId().isEmpty(); };
    const auto promoteLabel = [isPermanent] { return isPermanent() ? u"Redan permanent"_s : u"Gör punkt permanent"_s; };
    return column().gap(4).of({
        wrap({
            text(status).medium().width(290),
            rebuildOn(inputKey, input),
            textButton(u"Ej mätt"_s, [&pcb] { return pcb.quick.saveQuickResult(std::nullopt); })
                .dense()
                .tooltip(u"Markera platsen för senare mätning utan att skapa ett mätvärde"_s)
                .enabledWhen(hasPlace(pcb)),
        }),
        // On a line of their own, or the buttons that come and go would move the photo between two clicks.
        wrap({
            outlinedButton(promoteLabel, Icon::PushPin, [&pcb] { return pcb.quick.promoteQuickPoint(); })
                .dense()
                .tooltip(
                    u"Gör sökpunkten permanent eller koppla den till en redan sparad punkt. Mätresultaten behålls utan dubbletter."_s)
                .visibleWhen(hasPlace(pcb))
                .disabledWhen(isPermanent),
            textButton(u"Historik"_s, Icon::History, [&pcb] { return pcb.quick.openQuickHistory(); })
                .dense()
                .tooltip(u"Se alla tidigare resultat för den valda sökpunkten"_s)
                .visibleWhen(hasPlace(pcb)),
            textButton(u"Ångra senaste"_s, Icon::Undo, [&pcb] { return pcb.quick.undoQuickReading(); })
                .dense()
                .tooltip(u"Ångra den senast sparade snabbmätningen"_s),
            outlinedButton(u"Avsluta"_s, Icon::Close, [&pcb] { return pcb.quick.change(std::nullopt); })
                .dense()
                .tooltip(u"Lämna snabbsökningen. Markeringar och resultat finns kvar."_s),
        }),
    });
}

} // namespace

// The context is captured by reference throughout, so it must outlive the view.
View pcbQuickToolbar(PcbContext& pcb)
{
    return card(column({searchRow(pcb), resultRow(pcb)}).gap(4)).padding(8);
}

} // namespace dizur
