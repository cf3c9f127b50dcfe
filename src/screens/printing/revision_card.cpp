/*
 * Builds the expandable card of one revision, with its files grouped by type, its prints and its
 * tests, and scrolls the page to the revision that the model wants in focus. The card and the
 * scrolling meet only through the widget's object name, which both get from anchorName. Each card
 * works on a copy of its revision, so changed data needs a new card, while the open or closed
 * state of cards and file groups lives in the model and carries over.
 */
#include "core/portable_name.h"
#include "screens/printing/part_actions.h"
#include "screens/printing/three_d_image_preview.h"
#include "screens/printing/three_d_sections.h"
#include "widgets/kit/membership.h"

#include <map>

namespace dizur {
namespace {

// Revision 42 becomes "revision-42". revisionCard sets this name and revealFocusedRevision
// searches for it, so a change of format has to be made here for both.
QString anchorName(Id revision)
{
    return u"revision-"_s + intText(revision);
}

View subheading(const QString& label, qsizetype count)
{
    return padded({0, 8, 0, 0}, text(counted(label, count)).bold());
}

// Groups without an icon of their own, including ones added later, fall back to the plain
// document.
Icon iconOf(ThreeDFileGroup group)
{
    switch (group) {
    case ThreeDFileGroup::Images: return Icon::PhotoLibrary;
    case ThreeDFileGroup::PrintFiles: return Icon::Print;
    case ThreeDFileGroup::Cad: return Icon::ViewInAr;
    case ThreeDFileGroup::Code: return Icon::Code;
    default: return Icon::Description;
    }
}

// Passing the file name as the preview's last argument is what makes the picture open enlarged on
// a click.
View imageTile(ThreeDContext context, const ThreeDFile& file)
{
    return column().gap(4).width(164).of({
        threeDImagePreview(context.model.api(), file.image(), {150, 110}, file.name()).align(Qt::AlignHCenter),
        text(shownName(file.name())).size(12).centered().lines(2),
        caption(u"Tillagd: "_s + file.createdText()).size(11).centered(),
        textButton(u"Hämta"_s, [=] { return downloadFile(context, file); }).dense().align(Qt::AlignHCenter),
    });
}

View attachmentRow(ThreeDContext context, const ThreeDFile& file)
{
    // A blank note becomes an empty string, which joinNonEmpty drops; otherwise the row would end
    // with a bare "Ursprung: ".
    const QString source = isBlank(file.sourceNote()) ? QString() : u"Ursprung: "_s + file.sourceNote();
    const auto download = [=] { return downloadFile(context, file); };
    return listRow(shownName(file.name()))
        .dense()
        .padding({0, 4})
        .subtitle(joinNonEmpty({u"Tillagd i Dizur: "_s + file.createdText(), file.sizeAndDigest(), source}, u"\n"))
        .leading(Icon::InsertDriveFile)
        .trailing(iconButton(Icon::Download, u"Hämta original med SHA-256-kontroll"_s, download));
}

View groupCard(ThreeDContext context, Id revision, ThreeDFileGroup group, const QList<ThreeDFile>& files)
{
    const auto content = [=] {
        const bool images = group == ThreeDFileGroup::Images;
        // Images flow as tiles and wrap to the width, aligned at the top because names of one or
        // two lines make them differ in height. Other files stack as rows. Both run from the
        // newest down.
        return forEach(images ? wrap().alignItems(Qt::AlignTop) : column().gap(0), newestCreatedFirst(files),
            [=](const ThreeDFile& file) { return images ? imageTile(context, file) : attachmentRow(context, file); });
    };
    const RowView header =
        listRow(fileGroupName(group)).subtitle(intText(files.size()) + u" filer"_s).leading(iconOf(group));
    // The key is the pair of revision and group, so opening the images of one revision leaves
    // those of the others closed.
    return expander(header, content).open(membership(context.model.expanded.fileGroups, {revision, group})).asCard();
}

View fileSections(const ThreeDContext& context, const ThreeDRevision& revision)
{
    const QList<ThreeDFile> files = revision.files();
    // A group gets an entry only when a file falls into it, so two images and one CAD file give
    // two cards and no empty ones. The map also keeps the cards in the order of the enum, whatever
    // order the files came in.
    std::map<ThreeDFileGroup, QList<ThreeDFile>> groups;
    for (const ThreeDFile& file : files)
        groups[file.group()].append(file);

    Views views = {
        subheading(u"Filer efter typ"_s, files.size()),
        files.isEmpty() ? text(u"Inga filer bifogade till revisionen ännu."_s).muted()
                        : caption(u"Tidpunkten avser när filen lades till i Dizur. Vid ZIP-import kan en äldre STL ha "
                                  "importerats samtidigt som en nyare. Kontrollera även revision och filnamn."_s),
    };
    for (const auto& [group, members] : groups)
        views.push_back(groupCard(context, revision.id(), group, members));
    return column(views);
}

View testRow(const ThreeDTest& test)
{
    const QStringList lines = {u"Registrerat: "_s + test.createdText(), test.measurements(), test.nextChange()};
    return listRow(test.outcome() + u" · "_s + test.description())
        .dense()
        .padding({0, 4})
        .subtitle(trim(joinNonEmpty(lines, u"\n")))
        .leading(Icon::FactCheck);
}

// The buttons act on this card's own revision and ignore the active one chosen in the quick
// actions.
View revisionContent(ThreeDContext context, const ThreeDRevision& revision)
{
    const Id id = revision.id();
    const View buttons = wrap({
        outlinedButton(u"Lägg till fil"_s, Icon::AttachFile, [=] { return uploadFile(context, id); }),
        outlinedButton(u"Utskriftsförsök"_s, Icon::Print, [=] { return addPrint(context, id); }),
        outlinedButton(u"Fysiskt test"_s, Icon::FactCheck, [=] { return addTest(context, id); }),
    });
    const auto printCard = [context](const ThreeDPrint& print) { return card(printJournalTile(context, print)); };
    return column({
        text(revision.notes()),
        view(buttons).disabledWhen(context.loading()),
        fileSections(context, revision),
        subheading(u"Utskriftsjournal"_s, revision.prints().size()),
        forEach(revision.prints(), printCard),
        subheading(u"Fysiska tester"_s, revision.tests().size()),
        forEach(revision.tests(), testRow).gap(0),
    });
}

} // namespace

View revisionCard(ThreeDContext context, const ThreeDRevision& revision)
{
    // Passing all the values in one arg() call fills the places in a single pass, so a "%2" inside
    // the CAD status would stay as text.
    const QString contents =
        u"CAD: %1 · Filer: %2 · Utskrifter: %3 · Prov: %4 · Säkerhet: Ej säkerhetsverifierad"_s.arg(
            revision.cadStatus(), intText(revision.files().size()), intText(revision.prints().size()),
            intText(revision.tests().size()));
    const RowView header = listRow(u"Revision "_s + revision.label())
                               .subtitle(u"Revision skapad: "_s + revision.createdText() + u'\n' + contents);
    const View result = expander(header, [=] { return revisionContent(context, revision); })
                            .open(membership(context.model.expanded.revisions, revision.id()))
                            .asCard();
    // Set on the outermost widget of the card, so that the scrolling measures the whole card.
    result.widget()->setObjectName(anchorName(revision.id()));
    return result;
}

void revealFocusedRevision(ThreeDContext context)
{
    const std::optional<Id> revision = context.model.focusRevision();
    if (!revision)
        return;
    // Pending view updates are carried out first; a card that is not built or laid out yet could
    // not be found or would report an old position.
    flushUpdates();
    // A card inside a closed part may exist without being visible, and its position would mean
    // nothing. With no visible match the page stays where it is.
    const auto shown = firstWhere(context.page.findChildren<QWidget*>(anchorName(*revision)), &QWidget::isVisible);
    if (!shown)
        return;
    auto* list = ancestorOf<Scroller>(*shown);
    const int from = list->offset();
    // Leaves 12 % of the spare height above the card. At offset 200, with the card 500 below the
    // list's top, heights 800 and 300 give 200 + 500 - 60 = 640. A card taller than the list makes
    // the term negative, so its top ends slightly above the edge.
    const int to = from + (*shown)->mapTo(list, QPoint()).y() - qRound(0.12 * (list->height() - (*shown)->height()));
    animate(list, 260, [=](double progress) { list->scrollTo(qRound(std::lerp(from, to, progress))); });
}

} // namespace dizur
