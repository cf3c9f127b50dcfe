/*
 * Builds the section of an open 3D project that deals with its parts: a card of actions on the
 * active revision, the linked repair projects, and one expandable card per part with its revisions
 * inside. The lists are read from the model's index through captured references and small
 * functions, so the views can be brought up to date after a reload. Buttons start tasks with a
 * copy of the same context, and those that add a part, revision, file, print or test are disabled
 * while the model loads. Which part cards stand open is kept in the model, not in the views.
 */
#include "screens/printing/part_actions.h"
#include "screens/printing/three_d_sections.h"

#include "core/text.h"
#include "widgets/kit/membership.h"

namespace dizur {
namespace {

View activeRevisionActions(ThreeDContext context)
{
    ThreeDProjectModel& model = context.model;
    // The model owns the selection: the dropdown reads it from there and hands a new pick to
    // selectRevision, so the view keeps no copy that could drift apart from it.
    const auto active = bound([&model] { return model.activeRevision(); },
        [&model](std::optional<Id> revision) { model.selectRevision(revision); });
    // Wraps an action that needs a revision id. The id is read at the click and not while the view
    // is built, so a later pick in the dropdown counts. value() requires that a revision is
    // active; quickActions hides these buttons while the index lists none.
    const auto onActive = [context](Task<> (*action)(ThreeDContext, Id)) {
        return [=] { return action(context, context.model.activeRevision().value()); };
    };
    // The failure is tested before the empty list, since a list that could not be fetched may be
    // empty too and would then be reported as a register without filament. Each of the three
    // answers leaves printing without a stock link open.
    const auto filamentHint = [&model] {
        if (!model.filamentsFailure().isEmpty()) {
            const QString why =
                joinSentences(u"Filamentposterna i Förbrukning kunde inte hämtas."_s, model.filamentsFailure());
            return joinSentences(why, u"Det går ändå att registrera utskrifter utan lagerkoppling."_s);
        }
        return model.filaments().isEmpty()
            ? u"Inga filamentposter hittades i Förbrukning med kategorin/namnet Filament. Det går ändå att registrera "
              "utskrifter utan lagerkoppling."_s
            : u"Filament från Förbrukning kan väljas i utskriftsformuläret."_s;
    };
    const View controls = column().gap(12).of({
        dropdown(u"Aktiv modellrevision"_s, active, [context] { return context.revisionOptions(); }),
        wrap({
            filledButton(u"Bifoga STL / 3MF / CAD-fil"_s, Icon::AttachFile, onActive(uploadFile)),
            filledButton(u"Nytt utskriftsförsök"_s, Icon::Print, onActive(addPrint)),
            outlinedButton(u"Registrera fysiskt test"_s, Icon::FactCheck, onActive(addTest)),
        }),
    });
    // Only the controls are locked during a load; the two captions stand outside them and stay
    // readable.
    return column().gap(12).of({
        view(controls).disabledWhen(context.loading()),
        column().gap(2).of({
            caption(filamentHint),
            caption(u"Ingen utskriftsregistrering justerar lagersaldot automatiskt."_s),
        }),
    });
}

View quickActions(ThreeDContext context)
{
    // One condition drives both the getting-started text and the controls, so exactly one of them
    // shows: the text at 0 revisions, the controls from 1 upwards.
    const Condition hasRevision = [context] { return !context.index().revisions.isEmpty(); };
    return card(column().gap(12).of({
        row({icon(Icon::Checklist).color(Tone::Primary), title(u"Filer, utskrifter och tester"_s).grow()}),
        text(u"Välj vilken modellrevision du vill arbeta med. Varje fil, utskrift och prov knyts till just den "
             "revisionen."_s),
        text(u"Börja med Ny del och skapa sedan Ny revision. Därefter blir filbilagor, utskriftsförsök och fysiska "
             "tester tillgängliga."_s)
            .muted()
            .hiddenWhen(hasRevision),
        view(activeRevisionActions(context)).visibleWhen(hasRevision),
    }));
}

View linksCard(ThreeDContext context)
{
    // A reference on purpose: the condition and the row list below both look at the index itself,
    // which must therefore stay in place for as long as the card lives.
    const QList<ThreeDLink>& links = context.index().links;
    const auto linkRow = [](const ThreeDLink& link) {
        return listRow(link.title())
            .dense()
            .padding({0, 4})
            .leading(Icon::Build)
            .subtitle(u"Projekt #"_s + link.projectNumber());
    };
    const Condition isAlone = [&links] { return links.isEmpty(); };
    const Views content = {
        text(u"Inga länkar. Fristående 3D-projekt är helt okej."_s).muted().visibleWhen(isAlone),
        forEach(&links, linkRow).gap(0).hiddenWhen(isAlone),
    };
    return titledCard(u"Kopplade reparationsprojekt"_s, content,
        textButton(u"Länka"_s, Icon::Link, [context] { return linkProject(context); }).dense());
}

/// Follows the part through reloads, so that only the revisions that changed are built anew.
View partCard(ThreeDContext context, Id id)
{
    // Looks the part up by id at each call instead of keeping a copy. If a reload has removed it,
    // the caller gets an empty ThreeDPart, so the texts of a card about to disappear still have
    // something to read.
    const auto part = [&parts = context.index().parts, id] {
        return firstWhere(parts, [id](const ThreeDPart& each) { return each.id() == id; }).value_or(ThreeDPart());
    };
    // Remembers the text together with the part it was made from, so that reading it again for an
    // unchanged part need not put the summary together once more.
    const auto summary = [part, known = Memo<ThreeDPart, QString>()] {
        const ThreeDPart now = part();
        return known.get(now, [&] { return now.fileSummary() + u"\nDel skapad: "_s + now.createdText(); });
    };
    const auto content = [=] {
        const auto cardOf = [context](const ThreeDRevision& revision) { return revisionCard(context, revision); };
        return column({
            text([part] { return part().description(); }),
            textButton(u"Ny revision"_s, Icon::Add, [=] { return addRevision(context, id); })
                .disabledWhen(context.loading()),
            text(u"Skapa Ny revision för att kunna bifoga filer och registrera utskrifter."_s)
                .muted()
                .visibleWhen([part] { return part().revisions().isEmpty(); }),
            forEach([part] { return part().revisions(); }, cardOf),
        });
    };
    const RowView header =
        listRow([part] { return part().name(); }).bold().below(caption(summary).lines(3)).leading(Icon::ViewInAr);
    // Whether the card is open is the id's membership in the model's set, so it outlasts the card
    // and can be changed by whoever holds the model.
    return expander(header, content).open(membership(context.model.expanded.parts, id)).asCard();
}

} // namespace

View partsSection(ThreeDContext context)
{
    const QList<ThreeDPart>& parts = context.index().parts;
    // The list is keyed by id, not by whole parts. An edited part keeps its id and so its card,
    // which fetches the new content itself; only added or removed ids change the list.
    const auto partIds = [&parts] { return mapped(parts, &ThreeDPart::id); };
    return column().gap(12).of({
        onlyIf(context.model.wasOpenedAtPart(),
            caption(u"Öppnad från modellbiblioteket – vald del och revision är utfällda nedan."_s)),
        quickActions(context),
        linksCard(context),
        row({
            title([&parts] { return counted(u"Modeller och delar"_s, parts.size()); }).grow(),
            filledButton(u"Ny del"_s, Icon::Add, [context] { return addPart(context); })
                .disabledWhen(context.loading()),
        }),
        nothingListed(Icon::ViewInAr, u"Lägg till första delen, t.ex. Snäppklips eller Skärmhalva."_s)
            .visibleWhen([&parts] { return parts.isEmpty(); }),
        forEach(partIds, [context](Id id) { return partCard(context, id); }),
        caption(u"Filament registreras i Lager → Förbrukning → Filament. Bekräftade uttag och korrigeringar "
                "journalförs online. Slicerprognoser påverkar inte saldot."_s),
    });
}

} // namespace dizur
