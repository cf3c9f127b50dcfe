/*
 * Reads the print library from the server, turns it into a searchable index on a worker, and runs
 * what the user can do with it. load() replaces the index and raises the edition, which makes
 * hits() search again. Choosing a primary file or a part picture writes to the server and then
 * loads again, so the page shows what the server now holds. Opening a project also ends in a load,
 * since the project may have changed meanwhile.
 */
#include "screens/printing/three_d_model_library.h"

#include "screens/printing/three_d_common.h"
#include "screens/printing/three_d_image_preview.h"
#include "screens/printing/three_d_project_detail_screen.h"
#include "services/printing/verified_files.h"

namespace dizur {
namespace {

// The dialog's answer: the file, and whether it was starred as primary (true) or is just to be
// downloaded (false).
struct FileChoice {
    ThreeDFile file;
    bool asPrimary;
};

class FileChoiceDialog : public DialogOf<FileChoice> {
public:
    FileChoiceDialog(const ThreeDRevision& revision, PrintFormat format)
    {
        setTitle(u"Välj "_s + printFormatName(format) + u" · "_s + revision.label());
        setSize(688);
        setContent(column({
            text(u"Hämta en fil direkt, eller markera vilken som ska vara primär för den här revisionen. Primär "
                 "betyder inte godkänd eller säker."_s)
                .muted(),
            forEach(revision.files(format), [this](const ThreeDFile& file) { return entry(file); }).gap(0),
        }));
        setActions({cancelButton(u"Stäng"_s)});
    }

private:
    // Both buttons finish the dialog with the same file and differ only in the flag. The file is
    // captured by copy, because the handlers run long after the reference has gone.
    View entry(const ThreeDFile& file)
    {
        return fileRow(file.name())
            .subtitle(file.sizeAndDigest())
            .padding({0, 8})
            .leading(Icon::Description)
            .trailing(iconButton(Icon::StarOutline, u"Välj som primär"_s, [=, this] { finish({file, true}); }))
            .trailing(iconButton(Icon::Download, u"Hämta fil"_s, [=, this] { finish({file, false}); }));
    }
};

} // namespace

const QList<ThreeDLibraryHit>& ThreeDModelLibrary::hits() const
{
    // The key holds the edition as well as the search text, so a reload with an unchanged search
    // still gives new hits.
    return m_hits.get({m_edition, search}, [this] { return m_library.search(search); });
}

Task<> ThreeDModelLibrary::load()
{
    if (!m_settings.isServer() || !m_page.isShown())
        co_return;
    const auto loading = m_loading.hold();
    // Overlapping loads each take a ticket. After the reads, only the holder of the newest one may
    // touch the library or the error.
    const int ticket = m_loads.next();
    m_error.clear();
    try {
        JsonList projects = co_await api().printing().threeDPrintLibrary();
        // Its parts are read and its search texts made on a worker: a long library would hold up the window.
        ThreeDModelIndex library = co_await inBackground(
            [&projects] { return ThreeDModelIndex(records<ThreeDProject>(std::exchange(projects, {}))); });
        // A newer load has started, so this result is dropped. It is destroyed in the background,
        // like the replaced index below.
        if (!m_loads.isCurrent(ticket))
            co_return destroyInBackground(std::move(library));
        // Nothing is awaited between the exchange and the new edition, so hits() cannot pair the
        // new library with the old edition's cached list.
        destroyInBackground(std::exchange(m_library, std::move(library)));
        ++m_edition;
    } catch (const Error& error) {
        // The library is left as it was, so a failed refresh still has the earlier projects to
        // show.
        if (m_loads.isCurrent(ticket))
            m_error = u"Modellbiblioteket kunde inte laddas: "_s + error.message();
    }
}

Task<> ThreeDModelLibrary::download(ThreeDFile file)
{
    const VerifiedSaveTexts texts = {u"Spara utskriftsfil"_s, u"Filens SHA-256 avviker. Ingenting sparades."_s};
    if (co_await failingWith(
            u"Nedladdningen misslyckades: "_s, saveVerifiedFile(m_page, api().printing(), file, texts)))
        m_page.showMessage(u"Utskriftsfilen sparad (SHA-256 kontrollerad)."_s);
}

Task<> ThreeDModelLibrary::chooseFile(ThreeDRevision revision, PrintFormat format)
{
    // A dialog closed without a choice gives no value, and nothing happens.
    if (const std::optional<FileChoice> choice = co_await m_page.open<FileChoiceDialog>(revision, format))
        co_await (choice->asPrimary ? makePrimary(revision, format, choice->file) : download(choice->file));
}

Task<> ThreeDModelLibrary::makePrimary(ThreeDRevision revision, PrintFormat format, ThreeDFile file)
{
    const QString name = printFormatName(format);
    // An exception from here leaves the coroutine, so the message below is shown only after the
    // write has returned normally.
    co_await UnclearWrite::after(
        failingWith(u"Kunde inte spara primärfil: "_s,
            api().printing().threeDSetPrimaryPrintFile(revision.id(), name.toLower(), file.id())),
        [this] { return load(); }, UnclearWrite::changed);
    co_await load();
    m_page.showMessage(u"Primär %1 vald för revision %2. Detta innebär inte att modellen är säkerhetsgodkänd."_s.arg(
        name, revision.label()));
}

Task<> ThreeDModelLibrary::chooseThumbnail(ThreeDPart part)
{
    if (part.previewImages().isEmpty())
        co_return m_page.showMessage(u"Inga bilder för den här delen ännu. Lägg till ett foto i 3D-projektet."_s);
    // The row builder owns its copy of the service, because the dialog calls it while this
    // coroutine is suspended.
    const auto entry = [api = api()](const ThreeDFile& file, const Action& choose) {
        return fileRow(file.name())
            .subtitle(u"Tillagd i Dizur: "_s + file.createdText())
            .leading(threeDImagePreview(api, file.image(), {90, 64}, file.name()))
            .trailing(iconButton(Icon::Check, u"Använd som delbild"_s, choose));
    };
    const auto choice = co_await m_page.open<ThreeDImageChoiceDialog>(u"Välj delbild · "_s + part.name(),
        u"Välj helst ett foto av den färdiga utskriften. Bilderna är bara illustrationer och innebär inget "
        "godkännande av modellen."_s,
        part.previewImages(), entry);
    if (!choice)
        co_return;
    co_await UnclearWrite::after(
        failingWith(
            u"Kunde inte välja delbild: "_s, api().printing().threeDSetPartThumbnail(part.id(), choice->fileId)),
        [this] { return load(); }, UnclearWrite::changed);
    co_await load();
    m_page.showMessage(u"Delbild sparad. Originalbilderna är oförändrade."_s);
}

Task<> ThreeDModelLibrary::openProject(Id project, ThreeDFocus focus)
{
    // Execution continues here once the project screen has answered. The load then picks up files,
    // pictures or archiving changed there.
    co_await m_page.open<ThreeDProjectDetailScreen>(m_settings, project, focus);
    co_await load();
}

} // namespace dizur
