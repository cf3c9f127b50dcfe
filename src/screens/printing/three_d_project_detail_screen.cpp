/*
 * Shows one 3D project as a single virtual list, whose header holds the project card, the section
 * chips and the chosen section's own controls. The data and the chosen section live in the model,
 * and most views read them through functions, so a load changes what they show without building
 * the page again. Cover and archive changes are written to the server first and then read back
 * through the model. An import does the same, and may also lead on to another project's screen.
 */
#include "screens/printing/three_d_project_detail_screen.h"

#include "screens/printing/three_d_image_preview.h"
#include "screens/printing/three_d_import_dialog.h"
#include "screens/printing/three_d_sections.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

// Takes the model's own section by reference, so that a chosen chip changes the value that both
// the header and the rows depend on.
View navigation(ThreeDSection& section)
{
    const Options<ThreeDSection> sections = {
        {ThreeDSection::Journal, u"Översikt & journal"_s, Icon::MenuBook},
        {ThreeDSection::Prints, u"Utskrifter"_s, Icon::Print},
        {ThreeDSection::Parts, u"Delar & CAD"_s, Icon::ViewInAr},
        {ThreeDSection::Gallery, u"Bildgalleri"_s, Icon::PhotoLibrary},
        {ThreeDSection::FinalResults, u"Slutresultat"_s, Icon::Verified},
    };
    return choiceChips(section, sections);
}

// Passes on the confirmation's answer; the caller does the writing. `archive` is the wanted state,
// not the present one.
Task<bool> confirmArchiving(Surface& page, bool archive)
{
    if (!archive) {
        return confirm(page, u"Återaktivera 3D-projekt?"_s,
            u"Projektet flyttas tillbaka till Aktiva projekt. Alla filer och delar finns kvar."_s, u"Återaktivera"_s);
    }
    return confirm(page, u"Arkivera 3D-projekt?"_s,
        u"Projektet flyttas till Arkiverade projekt. Inga filer eller delar tas bort. Modellbibliotekets koppling till "
        "projektet finns kvar."_s,
        u"Arkivera"_s);
}

} // namespace

ThreeDProjectDetailScreen::ThreeDProjectDetailScreen(AppSettings settings, Id projectId, ThreeDFocus focus)
    : m_model(*this, std::move(settings), projectId, focus)
{
    // Built by a function, so the archive entry's text and icon follow the project's status at the
    // time of the call.
    const auto menu = [this] {
        const bool archived = project().isArchived();
        return QList<MenuItem>{
            {u"Välj omslagsbild"_s, [this] { return selectCover(); }, Icon::Image},
            {archived ? u"Återaktivera projekt"_s : u"Arkivera projekt"_s, [this] { return changeArchiveStatus(); },
                archived ? Icon::Unarchive : Icon::Archive},
        };
    };
    // The title is empty until a project has been read, and the general name stands in for it.
    setTitle([this] { return orElse(project().title(), u"3D-projekt"_s); });
    setActions({
        menuButton(Icon::MoreVert, u"Projektinställningar"_s, menu),
        textButton(u"Importera ZIP"_s, Icon::UploadFile, [this] { return importZip(); })
            .disabledWhen(m_model.loading()),
        iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return m_model.load(); }).disabledWhen(m_model.loading()),
    });

    const auto loaded = [this] { return underLoadStatus(projectList(), m_model.loading(), &m_model.error()); };
    const auto waiting = [this] {
        // One condition drives both views in the stack, so exactly one of them shows: the spinner
        // before a failure, the error after it.
        const Condition failed = [this] { return !m_model.error().isEmpty(); };
        return stack({loadingState().hiddenWhen(failed), errorState(&m_model.error()).visibleWhen(failed)});
    };
    // Once a record has been read the page stays with it. A later load that fails then shows its
    // error along with the old content instead of replacing it.
    setBody(when([this] { return m_model.hasRecord(); }, loaded, waiting));
    showsServerReadings([this] { return m_model.hasRecord(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_model.lacksSomething() ? m_model.load() : ready(); });

    // The model raises its count after a load and when a revision is opened from elsewhere in the
    // project. Scrolling is posted to a later turn of the event loop, so that the rows can be
    // updated first. The captured `alive` goes with the posted call, which uses `this` and the
    // model.
    bind(Value<int>([this] { return m_model.revealCount(); }),
        [this](int) { postToUi([this, alive = keepAlive()] { revealFocusedRevision({*this, m_model}); }); });
}

View ThreeDProjectDetailScreen::projectList()
{
    const ThreeDContext context{*this, m_model};
    // A row is a variant, and the generic lambda picks the sectionRow overload for the type it
    // holds. A new row type needs its own overload, or this does not compile.
    const auto entry = [context](const ThreeDRow& row) {
        return std::visit([&](const auto& item) { return sectionRow(context, item); }, row);
    };
    // Only the section's controls are rebuilt when the section changes; the card and the chips
    // stay.
    const View top = column()
                         .gap(16)
                         .padding({0, 0, 0, 4})
                         .of({
                             headerCard(),
                             navigation(m_model.section),
                             rebuildOn([this] { return m_model.section; }, [this] { return currentSection(); }),
                         });
    // The rows come from the model's cached selection, so asking for them repeatedly does not
    // filter again. Only the gallery gives a tile width for its columns; the other sections give
    // 0.
    return virtualList([this] { return m_model.rows(); }, entry)
        .header(top)
        .footer(galleryFooter(context))
        .columns([this] { return m_model.section == ThreeDSection::Gallery ? galleryTileWidth : 0; })
        .contentWidth(threeDPageWidth);
}

// The texts and the badge are functions, because the card is built once while archiving or a
// reload changes the project under it.
View ThreeDProjectDetailScreen::headerCard()
{
    const auto cover = [this](const std::optional<ThreeDImage>& image) {
        return threeDCover(m_model.api(), image, {164, 110});
    };
    const View status = row({
        badge([this] { return project().isArchived() ? u"Arkiverat 3D-projekt"_s : u"Pågående 3D-projekt"_s; },
            [this] { return project().isArchived() ? Tone::SurfaceHighest : Tone::PrimaryContainer; }),
        caption([this] { return u"Skapat: "_s + project().createdText(); }).grow(),
    });
    // The picture is rebuilt only when the cover itself changes, so a reload with the same cover
    // leaves it alone.
    const View picture = column().gap(4).width(164).of({
        rebuildOn([this] { return project().cover(); }, cover),
        textButton(u"Välj omslagsbild"_s, [this] { return selectCover(); }).dense().align(Qt::AlignHCenter),
    });
    const View description = column().grow().of({
        status,
        text([this] { return project().goal(); }).size(17).medium(),
        text([this] { return project().notes(); }).selectable(),
        caption(u"CAD, utskriftsresultat, mekanisk provning och säkerhet dokumenteras oberoende av varandra."_s),
    });
    return card(row({picture, description}).gap(16).alignItems(Qt::AlignTop)).padding({16, 16, 16, 8});
}

// Gives the controls or content above the rows. Journal, prints and gallery also have rows from
// the model, while parts and final results are shown wholly from here.
View ThreeDProjectDetailScreen::currentSection()
{
    const ThreeDContext context{*this, m_model};
    // Without a default case the compiler can warn when a new section is not handled.
    switch (m_model.section) {
    case ThreeDSection::Journal: return journalSection(context);
    case ThreeDSection::Prints: return allPrintsSection(context);
    case ThreeDSection::Parts: return partsSection(context);
    case ThreeDSection::Gallery: return gallerySection(context);
    case ThreeDSection::FinalResults: return finalResultsSection(context);
    }
    return {};
}

Task<> ThreeDProjectDetailScreen::selectCover()
{
    // Offers the files behind the photos of the index last loaded; when there are none, no dialog
    // opens.
    const QList<ThreeDFile> images = mapped(m_model.index().photos, &ThreeDPhoto::file);
    if (images.isEmpty())
        co_return showMessage(u"Det finns ännu inga JPG-, PNG- eller WebP-bilder i 3D-projektet."_s);
    const auto entry = [api = m_model.api()](const ThreeDFile& file, const Action& choose) {
        return fileRow(file.name())
            .leading(threeDImagePreview(api, file.image(), {90, 64}))
            .trailing(Icon::Check)
            .onTap(choose);
    };
    const auto choice = co_await open<ThreeDImageChoiceDialog>(u"Välj omslagsbild för 3D-projekt"_s,
        u"Omslagsbilden visas på projektkortet. Originalfilen ändras inte."_s, images, entry);
    if (!choice)
        co_return;
    // Only the file's id is sent. If this throws, the coroutine ends here and the message about a
    // saved cover is not shown.
    co_await UnclearWrite::after(
        failingWith(u"Kunde inte välja omslagsbild: "_s,
            m_model.printing().threeDSetProjectCover(m_model.projectId(), choice->fileId)),
        [this] { return m_model.load(); }, UnclearWrite::changed);
    co_await m_model.reloadAndSay(u"Omslagsbilden är sparad för projektlistan."_s);
}

Task<> ThreeDProjectDetailScreen::changeArchiveStatus()
{
    // Fixed before the question is asked, so the dialog, the status sent and the final message
    // agree even if a load changes the project meanwhile.
    const bool archive = !project().isArchived();
    if (!co_await confirmArchiving(*this, archive))
        co_return;
    const QString status = archive ? u"archived"_s : u"active"_s;
    co_await UnclearWrite::after(
        failingWith(u"Kunde inte ändra projektstatus: "_s,
            m_model.printing().threeDSetProjectStatus(m_model.projectId(), status)),
        [this] { return m_model.load(); }, UnclearWrite::changed);
    co_await m_model.reloadAndSay(
        archive ? u"Projektet arkiverat. Modellbiblioteket är oförändrat."_s : u"Projektet är aktivt igen."_s);
}

Task<> ThreeDProjectDetailScreen::importZip()
{
    // The dialog gets a way to reload this project, for an import that may have been stored
    // although its outcome is unknown.
    const std::optional<Id> target =
        co_await open<ThreeDImportDialog>(m_model.settings(), m_model.projectId(), [this] { return m_model.load(); });
    if (!target)
        co_return;
    // The user may have chosen another project in the dialog. Started from project 4 with an
    // answer of 9, this opens project 9 and waits for its screen; project 4 is then reloaded below
    // as usual.
    if (target != m_model.projectId())
        co_await open<ThreeDProjectDetailScreen>(m_model.settings(), *target);
    co_await m_model.reloadAndSay(u"3D-arkivet importerades eller är redan registrerat."_s);
}

} // namespace dizur
