/*
 * Runs each action on a document as a coroutine: it asks the user where a choice is needed, calls
 * the library's client or its offline cache, and reports the result as the library's status. An
 * answer can arrive after the library has moved on, so isCurrent() is asked again between a dialog
 * and the change it leads to. Errors from the client reach the caller; the metadata and stock item
 * actions do some work of their own on the way.
 */
#include "screens/documents/document_actions.h"

#include "platform/opener.h"
#include "screens/documents/document_inventory_picker.h"
#include "screens/documents/document_metadata_editor.h"
#include "screens/documents/document_revisions_dialog.h"

namespace dizur {

namespace {

/// Sent from the editor, so that a failure keeps what was typed; the editor says it as the library would, and `failed`
/// holds it for when the editor closes without a save.
Task<> sendMetadata(
    TechnicalDocument document, Json metadata, LibraryContext library, std::shared_ptr<std::optional<Error>> failed)
{
    *failed = co_await failureOf(library.client.saveMetadata(document, metadata));
    // Only the editor gets the rephrased error; `failed` keeps the original for editMetadata() to
    // throw. Each try overwrites it, so a save that succeeds clears the failure before it.
    if (*failed)
        throw(*failed)->rephrased(actionFailureText());
}

} // namespace

Task<> editMetadata(Surface* screen, TechnicalDocument document, LibraryContext library)
{
    // Shared, because the save callback is handed to the editor and writes the result, while this
    // coroutine reads it after the editor has closed.
    const auto failed = std::make_shared<std::optional<Error>>();
    const auto save = [document, library, failed](
                          Json metadata) { return sendMetadata(document, metadata, library, failed); };
    const bool saved = bool(co_await screen->open<DocumentMetadataEditor>(document, save));
    // Closed after a failed save, the edit has failed: the list is not read again over what it may have changed.
    if (!saved && *failed)
        throw **failed;
    if (saved && library.isCurrent())
        library.setStatus(u"Dokumentuppgifter sparade. Originalfilen är oförändrad."_s);
}

Task<> attachStockItems(Surface* screen, TechnicalDocument document, LibraryContext library)
{
    // Read before the picker opens, so a failed read ends the action with no dialog shown.
    const QList<StockItemIdentity> items = co_await library.client.stockItems(library.isCurrent);
    const auto chosen = co_await screen->open<DocumentInventoryPicker>(items, linkedItemKeys(document));
    if (!chosen)
        co_return;
    // Attaches one item at a time, so `verified` is also the number done so far. If the third of
    // five fails, the status says 2 of 5, the first two stay attached and the last two are not
    // tried.
    for (qsizetype verified = 0; verified < chosen->size(); ++verified) {
        if (!library.isCurrent())
            co_return;
        try {
            co_await library.client.attach(document, chosen->at(verified));
        } catch (const Error&) {
            library.setStatus(intText(verified) + u" av "_s + intText(chosen->size())
                + u" kopplingar verifierade. Import stoppad; kontrollera biblioteket före nytt försök."_s);
            // Thrown on after the status is set, so the caller also learns that the action failed.
            throw;
        }
    }
    library.setStatus(intText(chosen->size()) + u" lagerkopplingar verifierade."_s);
}

Task<> detachStockItem(Surface* screen, TechnicalDocument document, DocumentLink link, LibraryContext library)
{
    const QString consequence = u"Kopplingen till "_s + link.itemText()
        + u" tas bort ur dokumentbiblioteket. PDF-filen och äldre databladskopplingar bevaras."_s;
    // The order matters: isCurrent() is asked after the user has answered, as the library may have
    // changed while the question was open.
    if (!co_await confirm(*screen, u"Ta bort lagerkoppling?"_s, consequence, u"Ta bort koppling"_s)
        || !library.isCurrent())
        co_return;
    co_await library.client.detach(document, link);
    library.setStatus(u"Lagerkopplingen borttagen. PDF-filen bevaras."_s);
}

Task<> changeRevisions(
    Surface* screen, TechnicalDocument document, QList<TechnicalDocument> fetched, LibraryContext library)
{
    // The same group serves the dialog and the final call, so the change is sent with the
    // revisions that the user saw when choosing.
    const RevisionGroup group = co_await library.client.revisions(document.id());
    const auto choice = co_await screen->open<DocumentRevisionsDialog>(group, group.candidatesAmong(fetched));
    if (!choice)
        co_return;
    const QString question =
        choice->action == RevisionChoice::Action::Add ? u"Lägg till revision?"_s : u"Byt aktuell revision?"_s;
    const QString consequence = choice->target.title() + u" (#"_s + intText(choice->target.id())
        + u"). Original och lagerkopplingar ändras inte."_s;
    // A second step after the dialog: the choice made there changes nothing until it is confirmed
    // here.
    if (!co_await confirm(*screen, question, consequence, u"Bekräfta"_s) || !library.isCurrent())
        co_return;
    co_await library.client.changeRevision(document.id(), group, *choice);
    library.setStatus(u"Revisionshistoriken uppdaterad. Originalfilerna bevaras."_s);
}

Task<> saveOffline(TechnicalDocument document, LibraryContext library)
{
    // isCurrent is handed over uncalled, so that the cache can ask it while it works. The status
    // is set only when the cache reports success.
    if (co_await library.cache.save(library.client.api(), document.version(), library.isCurrent, true))
        library.setStatus(u"Verifierad PDF och aktuella dokumentuppgifter sparade för offlineläsning."_s);
}

Task<> saveOfflinePageText(TechnicalDocument document, LibraryContext library)
{
    if (co_await library.cache.savePageText(library.client.api(), document.version(), library.isCurrent, true))
        library.setStatus(u"Sidtext sparad lokalt för innehållssökning."_s);
}

Task<> saveOfflineRevisions(TechnicalDocument document, LibraryContext library)
{
    // As with the other offline copies, a result that is not a success leaves the status as it
    // was.
    if (co_await library.cache.saveRevisions(library.client.api(), document.version(), library.isCurrent))
        library.setStatus(u"Revisionshistorik sparad offline. PDF-filer ändras inte."_s);
}

Task<> openOffline(TechnicalDocument document, LibraryContext library)
{
    const std::optional<QString> path = co_await library.cache.verifiedFile(document.version());
    if (!path) {
        // A missing copy is reported whether or not the library is current, but a file opens only
        // while it is, so that no document pops up after the user has moved on.
        library.setStatus(u"Ingen giltig lokal kopia. Hämta dokumentet när servern är tillgänglig."_s);
    } else if (library.isCurrent()) {
        Opener::get().openFile(*path);
        library.setStatus(u"Verifierad lokal PDF öppnad."_s);
    }
}

} // namespace dizur
