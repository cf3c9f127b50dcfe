/*
 * Offers three ways to work with repair bundles from one menu: import a ZIP, add pictures to an
 * earlier import, and put an old import's entries in order. Each public method is a guard that
 * runs a private one through failureOf and shows what went wrong. The private ones share one path:
 * pick a file or a receipt, get a preview, let the user confirm it, send the write through
 * UnclearWrite::once and reload the workspace. What was previewed is tied to what is sent by a
 * digest taken from that preview.
 */
#include "screens/projects/imports/repair_imports.h"

#include "core/files.h"
#include "models/projects/repair_bundle_archive.h"
#include "models/projects/repair_bundle_inspector.h"
#include "platform/pickers.h"
#include "screens/projects/imports/repair_bundle_preview_dialog.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// Runs off the UI thread, called from previewBundle, so it must not touch widgets or the
// workspace. A failed check leaves as an error and ends up in the dialog of
// openRepairBundlePreview.
RepairBundlePreview inspectFile(const QString& path)
{
    using namespace repair_bundle;
    require(fileExists(path), u"Den valda ZIP-filen saknar en giltig lokal filsökväg."_s);
    const qint64 size = fileSize(path);
    // Checked before the read, because the whole file is taken into memory. A file of exactly
    // maxZipBytes still passes; an empty one does not.
    require(size > 0 && size <= maxZipBytes,
        u"Paketet är tomt eller större än 64 MiB. Större paket behöver framtida strömmande serverimport."_s);
    return RepairBundleInspector::inspect(readFileStart(path, size));
}

// Gathers plain text for the dialog, with a stand-by text for a missing title, user name or user
// id, so that the user can see which project and account the import would go to.
RepairBundlePreviewDialog::Target importTarget(const ProjectSession& session)
{
    const AppSettings& account = session.settings();
    const QString accountId = account.userId ? intText(*account.userId) : u"saknas"_s;
    return {session.projectId(), session.project["title"].text(u"Okänt projekt"_s),
        account.username.value_or(u"okänt konto"_s) + u" (ID "_s + accountId + u')'};
}

// Serves both the counts shown to the user and the receipt id sent back to the server. Any
// fraction is dropped, so 12.0 becomes 12.
qint64 wholeNumber(const Json& value)
{
    return truncateToInteger(value.asNumber());
}

Question imageReview(Id receipt, const Json& preview)
{
    const qint64 toCreate = wholeNumber(preview["images_to_create"]);
    const QStringList lines{
        u"Importkvitto #"_s + intText(receipt) + u" · "_s + preview["journal_links"].text(u"?"_s) + u" journalankare"_s,
        u"Originalbilder i valt underlag: "_s + intText(wholeNumber(preview["image_count"])),
        u"Redan tillagda: "_s + intText(wholeNumber(preview["native_images_existing"])),
        u"Nya JPG-arbetskopior: "_s + intText(toCreate),
        QString(),
        u"Originalen finns kvar oförändrade i källarkivet. Befintliga journaltexter ändras inte. PDF/BDV/RAR, "
        "mätresultat och mätplaner kompletteras i senare versioner."_s,
    };
    // With nothing to create the question still shows the counts, but it cannot be accepted, and
    // completeImages goes no further.
    return {.title = u"Komplettera med projektbilder?"_s,
        .message = lines.join(u'\n'),
        .accept = u"Komplettera bilder"_s,
        .canAccept = toCreate != 0,
        .width = 540};
}

Question orderReview(const Json& preview)
{
    // The accept text starts out empty and is filled in for the status "ready" alone. The other
    // cases just inform, with the close button.
    Question review{.title = u"Granska historisk journalordning"_s, .accept = {}, .cancel = u"Stäng"_s, .width = 520};
    if (preview["status"] == "ready") {
        review.accept = u"Rätta ordningen"_s;
        review.message = u"Den här äldre importen har "_s + preview["journal_count"].text(u"?"_s)
            + u" poster i ursprunglig importordning. Endast dessa importerade poster läggs i omvänd ordning (senaste "
              "överst). Egna journalposter och texter ändras inte."_s;
    } else if (preview["status"] == "already_correct") {
        review.message = u"Den här importen visas redan med senaste posten överst."_s;
    } else {
        // Also takes a status that this code does not know, so that an unexpected answer is
        // treated as an order that must be left alone.
        review.message = u"Sorteringen kan inte rättas automatiskt eftersom journalordningen kan ha ändrats manuellt. "
                         "Inga poster ändras. "_s
            + preview["reason"].text();
    }
    return review;
}

} // namespace

View RepairImports::menu()
{
    const MenuItems items{
        {u"Importera ZIP från ChatGPT"_s, [this] { return openRepairBundlePreview(); }, Icon::Checklist},
        {u"Komplettera äldre import med bilder"_s, [this] { return completeRepairBundleImages(); },
            Icon::AddPhotoAlternate},
        {u"Rätta ordning i äldre ChatGPT-import"_s, [this] { return correctOldRepairOrder(); }, Icon::Sort},
    };
    // Asked anew each time rather than worked out once, so that the button follows the flags while
    // a job runs. The methods are public and make their own checks as well.
    const Condition unavailable = [this] {
        return m_workspace.isOffline() || m_workspace.busy || m_previewingBundle || m_completingImages;
    };
    return menuButton(Icon::UploadFile, u"Importera reparationsunderlag"_s, items)
        .visibleWhen(m_workspace.isServer())
        .disabledWhen(unavailable);
}

Task<> RepairImports::openRepairBundlePreview()
{
    if (m_previewingBundle)
        co_return;
    // Nothing is awaited between the test above and this line, so a second call cannot slip in
    // between. The flag stays up until the coroutine ends, which includes the time the failure
    // dialog is open.
    const auto hold = m_previewingBundle.hold();
    if (const std::optional<Error> failure = co_await failureOf(previewBundle()))
        co_await showImportFailure(m_workspace.page, u"Paketet kunde inte förhandsgranskas"_s, *failure);
}

Task<> RepairImports::completeRepairBundleImages()
{
    // The connection is tested here because the first step already asks the server for receipts. A
    // bundle, by contrast, is picked and inspected locally.
    if (m_completingImages || !m_workspace.isOnline())
        co_return;
    const auto hold = m_completingImages.hold();
    if (const std::optional<Error> failure = co_await failureOf(completeImages()))
        co_await showImportFailure(m_workspace.page, u"Bildkompletteringen stoppades"_s, *failure, 540);
}

Task<> RepairImports::correctOldRepairOrder()
{
    if (m_workspace.busy || !m_workspace.isOnline())
        co_return;
    // Only a clear refusal tells that the order is as it was.
    if (const std::optional<Error> failure = co_await failureOf(correctOrder()))
        m_workspace.page.showMessage(
            failure->isOutcomeUnknown() ? failure->text() : u"Journalordningen ändrades inte: "_s + failure->text());
}

Task<> RepairImports::previewBundle()
{
    const std::optional<QString> path = co_await Pickers::get().pickFile({}, {u"zip"_s});
    // The user may have left the page while the picker was open; a preview would then have nowhere
    // to show.
    if (!path || !m_workspace.page.isShown())
        co_return;
    // Capturing by reference works because this coroutine, and path with it, stays suspended until
    // the background work is done.
    const RepairBundlePreview preview = co_await inBackground([&] { return inspectFile(*path); });
    // Joins id and digest, so a bundle with a known id but changed content counts as new. The keys
    // live in memory, as long as this object does.
    const QString key = preview.bundleId + u'|' + preview.zipSha256;
    // Must be read before the insert below, or it would be true at the first preview too.
    const bool previewedBefore = m_seenBundleKeys.contains(key);
    m_seenBundleKeys.insert(key);

    // The file is read anew when it is sent. The digest lets the server refuse it if it has changed since the check.
    // A second press sends the same bundle, which the server knows as already imported: so it asks nothing.
    RepairBundlePreviewDialog::Import send;
    if (m_workspace.isOnline()) {
        send = [this, path, digest = preview.zipSha256](const QStringList& ids) {
            // The outer lambda hands back a task that can run after its own call has returned. The
            // copy made here keeps ids, which came in as a reference, alive for the request.
            const auto request = [=, this] {
                return api().importRepairBundle(m_workspace.projectId(), *path, ids, digest);
            };
            return UnclearWrite::once(request, [this] { return m_workspace.load(); });
        };
    }
    const auto imported = co_await m_workspace.page.open<RepairBundlePreviewDialog>(
        preview, importTarget(m_workspace), previewedBefore, send);
    if (imported)
        co_await m_workspace.load();
}

Task<> RepairImports::completeImages()
{
    const std::optional<Id> receipt = co_await chooseReceipt(
        u"Välj en tidigare import"_s, u" journalposter"_s, u"Inga tidigare ChatGPT-importer finns i projektet."_s);
    // Nothing more to tell here: chooseReceipt has already shown its message if there were no
    // imports.
    if (!receipt)
        co_return;
    const Json preview = co_await api().previewRepairImages(m_workspace.projectId(), *receipt);
    if (!co_await ask(m_workspace.page, imageReview(*receipt, preview)))
        co_return;
    const auto complete = [&] {
        // Comes from the preview that the user has just confirmed, not from a new look at the
        // server.
        return api().completeRepairImages(m_workspace.projectId(), *receipt, preview["zip_sha256"].text());
    };
    const Json answer = co_await UnclearWrite::once(complete, [this] { return m_workspace.load(); });
    // Reloaded before the message, so that the pictures are in place when their number is told.
    co_await m_workspace.load();
    m_workspace.page.showMessage(answer["created_images"].text(u"?"_s) + u" bilder tillagda i projektet."_s);
}

Task<> RepairImports::correctOrder()
{
    const std::optional<Id> receipt = co_await chooseReceipt(
        u"Välj import för ordningskontroll"_s, u" poster"_s, u"Inga tidigare importer hittades."_s);
    if (!receipt)
        co_return;
    const Json preview = co_await api().previewRepairJournalOrder(m_workspace.projectId(), *receipt);
    if (!co_await ask(m_workspace.page, orderReview(preview)))
        co_return;
    const auto correct = [&] {
        // Hands back the state that the preview was based on, which lets the server compare it
        // with the journal as it is now.
        return api().correctRepairJournalOrder(
            m_workspace.projectId(), *receipt, preview["expected_state_sha256"].text());
    };
    const Json answer =
        co_await UnclearWrite::once(correct, [this] { return m_workspace.load(); }, UnclearWrite::changed);
    co_await m_workspace.load();
    m_workspace.page.showMessage(answer["updated"].text(u"0"_s) + u" historiska journalposter omordnade."_s);
}

Task<std::optional<Id>> RepairImports::chooseReceipt(QString title, QString countSuffix, QString whenNone)
{
    const JsonList receipts = co_await api().listRepairImports(m_workspace.projectId());
    if (receipts.isEmpty())
        m_workspace.page.showMessage(whenNone);
    // An empty list must stop here, since options.first() below needs at least one element. The
    // page is tested as well because the list was awaited.
    if (receipts.isEmpty() || !m_workspace.page.isShown())
        co_return std::nullopt;

    QList<Option<Json>> options;
    for (const Json& receipt : receipts) {
        const QString count = receipt["selected_count"].text(u"?"_s) + countSuffix;
        options.append({receipt["id"], receipt["created_at"].text(u"Okänt datum"_s) + u" · "_s + count, Icon::History});
    }
    // A single receipt is taken without asking. With two or more the user's choice replaces this
    // first value, and a dismissed choice leaves it empty, which gives nullopt.
    std::optional<Json> chosen = options.first().value;
    if (options.size() > 1)
        chosen = co_await choose(m_workspace.page, title, options);
    co_return chosen ? std::optional(wholeNumber(*chosen)) : std::nullopt;
}

} // namespace dizur
