/*
 * Builds the section that lists a project's final results: a heading with the count and a create
 * button, then one card per result. Each card shows status badges, the filled-in texts, buttons
 * for linking sources and the sources already linked. The data is read from the project index,
 * while creating, editing, linking and unlinking go out through the action functions. Buttons that
 * start such an action are disabled while the context is loading; tapping a linked source just
 * opens its revision.
 */
#include "screens/printing/final_result_actions.h"
#include "screens/printing/three_d_image_preview.h"
#include "screens/printing/three_d_sections.h"

namespace dizur {
namespace {

using enum ThreeDReferenceKind;

View mechanicalBadge(const QString& status)
{
    // A status that matches neither known key, an empty one included, falls through to the neutral
    // badge, so an unknown value does not show up as finished.
    if (status == u"fardigstalld")
        return badge(u"Mekaniskt färdigställd"_s, Tone::PrimaryContainer);
    if (status == u"kraver_andring")
        return badge(u"Kräver ändring"_s, Tone::WarningContainer);
    return badge(u"Mekanisk status ej bedömd"_s);
}

View safetyBadge(const QString& status)
{
    // Even the strongest status is worded as evidence registered, not as proven safety. Unknown
    // and empty values end in the neutral badge for not verified.
    if (status == u"verifierad_med_underlag")
        return badge(u"Säkerhet: underlag registrerat"_s, Tone::PrimaryContainer);
    if (status == u"kraver_granskning")
        return badge(u"Säkerhet: kräver granskning"_s, Tone::WarningContainer);
    return badge(u"Säkerhet: ej verifierad"_s);
}

View lineUnlessBlank(const QString& label, const QString& content)
{
    // Blankness is tested on the content alone, so a label such as "Montering: " is not left
    // standing with nothing after it.
    return isBlank(content) ? View() : text(label + content).selectable();
}

void openSource(const ThreeDContext& context, const ThreeDReference& reference)
{
    // The revision is looked up at the moment of the tap. A reference can name a revision that the
    // index does not hold, and then the user gets a message instead of navigation.
    if (const std::optional<ThreeDOrigin> origin = context.index().findRevision(reference.revisionId()))
        context.model.openRevision(*origin);
    else
        context.page.showMessage(u"Ursprungsrevisionen hittades inte. Kontrollera projektdata."_s);
}

View referenceRow(ThreeDContext context, const ThreeDFinalResult& result, const ThreeDReference& reference)
{
    // Capturing by value copies the result and the reference, although both parameters are
    // references. The handlers run after this function has returned, so they must not depend on
    // the caller's loop variable.
    const auto remove = [=] { return removeFinalReference(context, result, reference); };
    return listRow(reference.sourceName())
        .subtitle(reference.details())
        .padding({8, 4})
        .leading(referenceIcon(reference.kind()))
        .trailing(iconButton(Icon::LinkOff, u"Ta bort enbart kopplingen"_s, remove).disabledWhen(context.loading()))
        .onTap([=] { openSource(context, reference); });
}

View references(const ThreeDContext& context, const ThreeDFinalResult& result)
{
    Views rows;
    Views photos;
    // One pass fills both lists: a photo gets a row like the other kinds and also a preview below
    // the rows. Photos therefore imply rows, and testing rows alone is enough to detect that
    // nothing is linked.
    for (const ThreeDReference& reference : result.references()) {
        rows.push_back(referenceRow(context, result, reference));
        if (reference.kind() == Photo)
            photos.push_back(
                threeDImagePreview(context.model.api(), reference.image(), {220, 150}, reference.sourceName()));
    }
    if (rows.empty())
        return text(u"Inga källposter valda. Ingenting har automatiskt godkänts."_s).muted();
    return column({column(rows).gap(0), onlyIf(!photos.empty(), wrap(photos))});
}

View resultCard(ThreeDContext context, const ThreeDFinalResult& result)
{
    // One helper makes the three link buttons, which differ only in label and kind. The kind picks
    // both the icon and what chooseFinalReference asks for.
    const auto link = [=](const QString& label, ThreeDReferenceKind kind) {
        const Action choose = [=] { return chooseFinalReference(context, result, kind); };
        return outlinedButton(label, referenceIcon(kind), choose).disabledWhen(context.loading());
    };
    const Views content = {
        wrap({mechanicalBadge(result.mechanicalStatus()), safetyBadge(result.safetyStatus())}),
        lineUnlessBlank({}, result.summary()),
        lineUnlessBlank(u"Montering: "_s, result.assemblyNotes()),
        lineUnlessBlank(u"Säkerhetsunderlag / risker: "_s, result.safetyNote()),
        wrap({link(u"Lägg till slutfil"_s, File), link(u"Använd utskrift"_s, Print), link(u"Välj slutbild"_s, Photo)})
            .padding({0, 4}),
        references(context, result),
    };
    // Passing the result along makes the form edit it; the section's create button leaves that
    // argument out and so starts a new one.
    const auto edit = [=] { return editFinalResult(context, result); };
    return titledCard(
        result.title(), content, textButton(u"Redigera"_s, Icon::Edit, edit).dense().disabledWhen(context.loading()));
}

} // namespace

View finalResultsSection(ThreeDContext context)
{
    // The lambdas below read the list through this reference each time they run, so it has to stay
    // in place for as long as the section is shown.
    const QList<ThreeDFinalResult>& results = context.index().finalResults;
    // Given as a function, so the wording can follow the list: with 0 results the button offers to
    // create the first, with 1 or more it offers another variant.
    const auto createLabel = [&results] { return results.isEmpty() ? u"Skapa slutresultat"_s : u"Ny slutvariant"_s; };
    const View none = nothingListed(Icon::Verified,
        u"Inga slutresultat valda ännu. Du kan skapa ett slutresultat med projektets namn, eller markera en utskrift "
        "direkt under Utskrifter. Välj sedan vilka filer och bilder som ingår."_s);
    return column().gap(12).of({
        row({
            title([&results] { return counted(u"Slutresultat"_s, results.size()); }).grow(),
            filledButton(createLabel, Icon::Add, [context] { return editFinalResult(context); })
                .disabledWhen(context.loading()),
        }),
        caption(
            u"Markera uttryckligen vilka CAD/STL-filer, foton och faktiska utskrifter som hör till den färdiga "
            "produkten. Utskriftsresultat, provresultat och säkerhetsstatus är oberoende. Inga lageruttag utförs."_s),
        card(none).visibleWhen([&results] { return results.isEmpty(); }),
        forEach(&results, [context](const ThreeDFinalResult& result) { return resultCard(context, result); }).gap(12),
    });
}

} // namespace dizur
