/*
 * Runs two sequences of dialogs and server calls as coroutines: uploading picked files, and
 * registering ids that the server reports. importPdfs() goes from the upload limit to the picker
 * and the review, then hands the reviewed drafts to uploadAll(), which sends them one at a time
 * and lists each outcome at the end. Where library.isCurrent() is false after a wait, the sequence
 * ends without a message.
 */
#include "screens/documents/document_import.h"

#include "core/lists.h"
#include "core/text.h"
#include "platform/pickers.h"
#include "screens/documents/document_batch_review.h"
#include "widgets/kit/label.h"

namespace dizur {
namespace {

// The refusal in importPdfs() spells out the same 100. Exactly 100 files pass; with 101, none is
// uploaded.
constexpr int maxFilesPerImport = 100;

QString outcomeText(const ImportResult& result)
{
    switch (result.outcome) {
    case ImportOutcome::Verified: return u"Verifierad – sparad eller återanvänd."_s;
    case ImportOutcome::LocalFailure: return u"Lokal fil kunde inte läsas eller har ogiltig storlek."_s;
    // Takes in each outcome not named above. The file may have reached the server, so the user is
    // sent to the library before a second try.
    default: return u"Oklar serverkvittens – kontrollera biblioteket före nytt försök."_s;
    }
}

Task<> uploadAll(Surface* screen, QList<DocumentImportDraft> drafts, qint64 limit, LibraryContext library)
{
    const QString ofAll = u" av "_s + intText(drafts.size());
    QStringList lines;
    int verified = 0;
    for (const DocumentImportDraft& draft : drafts) {
        if (!library.isCurrent())
            co_return;
        // One line is added per finished file, so the size plus one is the running number: with
        // two of five done, this says "Importerar 3 av 5".
        library.setStatus(u"Importerar "_s + intText(lines.size() + 1) + ofAll + u": "_s + draft.fileName);
        const ImportResult result = co_await library.client.importPdf(draft, limit, library.isCurrent);
        verified += result.outcome == ImportOutcome::Verified;
        lines.append(draft.fileName + u": "_s + outcomeText(result));
    }
    // Three files of which one failed give "2 av 3 PDF-filer verifierade. 1 behöver kontrolleras."
    library.setStatus(intText(verified) + ofAll + u" PDF-filer verifierade. "_s + intText(drafts.size() - verified)
        + u" behöver kontrolleras."_s);
    co_await ask(*screen,
        {.title = u"Importresultat"_s,
            .content = text(lines.join(u'\n')).selectable(),
            .accept = {},
            .cancel = u"Stäng"_s,
            .width = 648});
}

} // namespace

Task<> importPdfs(Surface* screen, LibraryContext library)
{
    const qint64 limit = co_await library.client.uploadLimit();
    if (!library.isCurrent())
        co_return;
    const QStringList paths = co_await Pickers::get().pickFiles(u"Importera PDF"_s, {u"pdf"_s});
    if (paths.isEmpty())
        co_return;
    if (paths.size() > maxFilesPerImport) {
        library.setStatus(u"Välj högst 100 PDF-filer per importomgång."_s);
        co_return;
    }
    const auto drafts = mapped(paths, [](const QString& path) { return DocumentImportDraft(path); });
    if (const auto reviewed = co_await screen->open<DocumentBatchReview>(drafts))
        co_await uploadAll(screen, *reviewed, limit, library);
}

Task<> adoptLegacyDocuments(Surface* screen, LibraryContext library)
{
    const QList<Id> ids = co_await library.client.legacyIds();
    if (ids.isEmpty()) {
        library.setStatus(u"Inga befintliga PDF-filer att registrera."_s);
        co_return;
    }
    const QString consequence = intText(ids.size())
        + u" befintliga PDF-poster kontrolleras för registrering. Äldre lagerkopplingar behöver granskas. Inga originalfiler flyttas eller raderas."_s;
    // The question may stay open for long, so the screen is tested after the answer. The ids
    // registered are the very ones that the question counted.
    if (!co_await confirm(*screen, u"Registrera befintliga dokument?"_s, consequence, u"Registrera"_s)
        || !library.isCurrent())
        co_return;
    co_await library.client.adoptLegacy(ids);
    library.setStatus(u"Registreringen slutförd."_s);
}

} // namespace dizur
