/*
 * Builds the screen where photos of a component are chosen, analyzed and approved for the journal.
 * identifyView() picks either the working steps or an offline banner, and steps() stacks the photo
 * card, the error line and the review card over one ComponentIdentification from the workspace.
 * The cards keep no state of their own: buttons start that object's tasks, and the lambdas read
 * its photos, flags and proposal back. The review card stays hidden until analysis has left a
 * proposal.
 */
#include "screens/projects/identify/identify_view.h"

#include "core/text.h"
#include "screens/projects/identify/component_identification.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

View photoStrip(const ComponentIdentification& identification)
{
    // The lambda is copied into the text below, because this local ends with the function. The
    // identification itself is held by reference and has to outlive the view.
    const auto photos = [&] { return identification.photos(); };
    const auto tile = [](const QString& path) { return picture(PictureSource::file(path)).radius(8).sized(140, 105); };
    return column({
        text([photos] { return intText(photos().size()) + u" av 6 bilder valda"_s; }).medium(),
        scrollableRow(forEach(row(), photos, tile)),
    });
}

View photosCard(ComponentIdentification& identification)
{
    // Idle also means online, so a lost connection turns the buttons off just as a running
    // analysis or save does.
    const Condition idle = [&] { return identification.isIdle(); };
    const Condition hasPhotos = [&] { return !identification.photos().isEmpty(); };
    // With five photos there is room for one more. At six both adding buttons go off, while
    // clearing stays possible.
    const Condition hasRoom = [&] { return identification.photos().size() < ComponentIdentification::maxPhotos; };
    const View sources = wrap().enabledWhen(idle).of({
        outlinedButton(u"Ta bilder"_s, Icon::PhotoCamera, [&] { return identification.takePhotos(); })
            .enabledWhen(hasRoom),
        outlinedButton(u"Välj bildfil"_s, Icon::Image, [&] { return identification.pickPhoto(); }).enabledWhen(hasRoom),
        textButton(u"Rensa"_s, [&] { identification.clear(); }).enabledWhen(hasPhotos),
    });
    return card(column().gap(12).of({
        sources,
        view(photoStrip(identification)).visibleWhen(hasPhotos),
        filledButton(u"AI-identifiera valda bilder"_s, Icon::AutoAwesome, [&] { return identification.analyze(); })
            .enabledWhen(idle)
            .enabledWhen(hasPhotos),
        progressBar().visibleWhen([&] { return identification.isAnalyzing(); }),
    }));
}

View reviewCard(const ProjectWorkspace& workspace, ComponentIdentification& identification)
{
    // A reference, because the fields below are bound to the members of the shared review. With a
    // copy, summary() and hasUnsavedInput() would not see what was typed.
    ComponentReview& review = identification.review;
    const auto save = [&] { return identification.saveToJournal(); };
    return card(column().gap(12).of({
        title(u"Granska AI-förslaget"_s),
        text(u"AI kan ha fel. Justera namn och artikelnummer innan journalföring."_s).muted(),
        row({textField(u"Komponentnamn"_s, review.name), textField(u"Artikelnummer / MPN"_s, review.partNumber)})
            .stackBelow(520),
        textArea(u"Beskrivning / korrigering"_s, review.note, 2, 6),
        panel(text([&] { return identification.summary(); }).selectable())
            .background(Tone::SurfaceHigh)
            .radius(8)
            .padding(12),
        filledButton(u"Godkänn och spara i arbetsjournalen"_s, Icon::Save, save)
            .busyWhile([&] { return identification.isSaving(); })
            .disabledWhen(workspace.busy),
        caption(u"Sparar en journalpost och kopplade projektbilder. Ingen lagerpost skapas."_s),
    }));
}

View steps(ProjectWorkspace& workspace)
{
    ComponentIdentification& identification = workspace.area<ComponentIdentification>();
    const auto failed = [&] { return !identification.error().isEmpty(); };
    // errorLine() gets the address of the string behind error(), which works because error()
    // returns a reference to the member and not a copy.
    return column().gap(12).of({
        photosCard(identification),
        errorLine(&identification.error()).revealedWhen(failed),
        view(reviewCard(workspace, identification)).visibleWhen([&] { return identification.hasProposal(); }),
    });
}

} // namespace

View identifyView(ProjectWorkspace& workspace)
{
    // A project without a title is named by its number, so project 42 reads "Projekt: 42".
    const auto introduction = [&] {
        return joinSentences(u"Projekt: "_s + workspace.project["title"].text(intText(workspace.projectId())),
            u"Välj upp till sex bilder. AI-förslaget sparas först när du godkänner det. Inget läggs till i lagret "
            "och inget saldo ändras."_s);
    };
    const QString needsServer =
        u"AI-identifiering kräver serverkontakt. Offlinejournalen finns kvar under Arbetsjournal."_s;
    // Steps or banner is decided once, as the view is built. A connection lost later is caught by
    // isIdle() inside the photo card, not by this choice.
    return scrollable()
        .contentWidth(projectContentWidth)
        .of(column().gap(12).of({
            heading(u"Identifiera komponent i projektet"_s),
            text(introduction).muted(),
            workspace.isOnline() ? steps(workspace) : banner(Tone::SurfaceHigh, Icon::CloudOff, needsServer),
        }));
}

} // namespace dizur
