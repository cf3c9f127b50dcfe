/*
 * Puts a user interface on CombinedImport, which holds the batch, the selection, the messages and
 * the busy state. The buttons call the model, and the labels and conditions are functions that
 * read it again, so the screen stores no copy of its state. In the other direction the model calls
 * this screen through Prompts, to ask for approval or to open the review that a document needs. A
 * package leads to BundleReview, which opens this same class again for each part.
 */
#include "screens/archive/inventory_combined_import_screen.h"

#include "screens/archive/batch_item_card.h"
#include "screens/archive/bundle_review.h"
#include "widgets/kit/kit.h"
#include "widgets/review/inventory_correction_review.h"
#include "widgets/review/inventory_library_review.h"

namespace dizur {
namespace {

// Shared by the controls and the list of lots, so that their edges line up.
constexpr int contentWidth = 960;

View helpText()
{
    return text(u"JSON v1: AI-värden och metadata. JSON v2: tekniska referenser och inköpslänkar. Korrigeringsfil: "
                "namn, kategori, artikelnummer och tom beskrivning. Förhandsgranskning och Markera alla säkra väljer "
                "endast godkända förslag. Separata servertransaktioner och PDF-kö rapporteras efter godkännande."_s)
        .muted();
}

} // namespace

// m_import is handed this screen and m_settings while the screen is still being built. m_settings
// must stay declared before m_import, since members are constructed in the order of their
// declaration.
InventoryCombinedImportScreen::InventoryCombinedImportScreen(AppSettings settings, std::optional<Json> initialDocument)
    : m_settings(std::move(settings)), m_initialDocument(std::move(initialDocument)), m_import(*this, *this, m_settings)
{
    setTitle(u"Importera – ChatGPT-komplettering"_s);
    const View controls = column().gap(12).of({
        card(column().gap(12).of({helpText(), actionButtons(), messages()})),
        selectionBar(),
    });
    // A screen opened with a document does not show this, even if reading the document gives no
    // batch; the messages tell what happened.
    const View nothingRead = emptyState(Icon::UploadFile, u"Ingen importfil är inläst."_s).visibleWhen([this] {
        return !m_initialDocument && !m_import.hasBatch() && !m_import.isBusy();
    });
    // The controls scroll within at most 420 of height, which leaves the rest of the page to the
    // list of lots.
    setBody(column().gap(0).of({
        scrollable(controls).padding({16, 16, 16, 12}).contentWidth(contentWidth).maxHeight(420),
        // Built anew for each reading, which starts at the top and has pictures of its own.
        when([this] { return m_import.hasBatch(); }, [this] { return itemList(); }),
        nothingRead,
    }));
}

// A given document is read at once; without one there is nothing to wait for, and the user picks a
// file with the button.
Task<> InventoryCombinedImportScreen::start()
{
    return m_initialDocument ? m_import.readDocument(*m_initialDocument) : ready();
}

View InventoryCombinedImportScreen::actionButtons()
{
    const auto applyLabel = [this] {
        return u"Importera "_s + intText(m_import.selected().size()) + u" säkra förslag"_s;
    };
    const Action readFile = [this] { return readAnother(); };
    const Action applySafe = [this] { return m_import.apply(); };
    const Action queuePdfs = [this] { return m_import.queueAllLibraryPdfJobs(); };
    const Action recoverPdfs = [this] { return m_import.recoverPdfQueue(); };
    const View read = tonalButton(u"Läs samlad JSON-fil"_s, Icon::FolderOpen, readFile);
    const View apply =
        filledButton(applyLabel, Icon::Verified, applySafe).enabledWhen([this] { return m_import.canApply(); });
    // Needs an account but no batch, so it can be used before any file is read.
    const View fetchAll =
        outlinedButton(u"Hämta alla saknade datablad"_s, Icon::Download, queuePdfs).enabledWhen([this] {
            return m_import.hasAccount();
        });
    // Visible as soon as there is a batch, but enabled only while that batch is open.
    const View resume = outlinedButton(u"Återuppta PDF-kö"_s, Icon::PictureAsPdf, recoverPdfs)
                            .visibleWhen([this] { return m_import.hasBatch(); })
                            .enabledWhen([this] { return m_import.isBatchOpen(); });
    const Condition busy = [this] { return m_import.isBusy(); };
    // Being busy locks the whole row, on top of each button's own condition. The button for
    // reading a file is left out when the screen was given its document.
    return wrap({onlyIf(!m_initialDocument, read), apply, fetchAll, resume}).disabledWhen(busy);
}

Task<> InventoryCombinedImportScreen::readAnother()
{
    // Asks only when there are chosen proposals that could still be applied. Declining keeps the
    // batch and the selection as they are.
    if (m_import.canApply() && !co_await confirmDiscard(*this))
        co_return;
    co_await m_import.read();
}

View InventoryCombinedImportScreen::messages()
{
    const auto hasAny = [this] {
        return m_import.isBusy() || !m_import.status().isEmpty() || !m_import.error().isEmpty()
            || !m_import.receipt().isEmpty();
    };
    // The texts are given addresses, so status(), error() and receipt() must go on returning
    // references to strings that stay in place in the model.
    return column().visibleWhen(hasAny).of({
        progressBar().visibleWhen([this] { return m_import.isBusy(); }),
        text(&m_import.status()).medium(),
        errorLine(&m_import.error()),
        text(&m_import.receipt()).selectable(),
    });
}

View InventoryCombinedImportScreen::selectionBar()
{
    const auto summary = [this] {
        return u"AI-värden: "_s + intText(std::ssize(m_import.safe().ai)) + u" säkra · Metadata: "_s
            + intText(std::ssize(m_import.safe().metadata)) + u" säkra · Totalt "_s + intText(m_import.rows().size())
            + u" lagerposter"_s;
    };
    const auto markAllLabel = [this] { return u"Markera alla säkra ("_s + intText(m_import.safe().size()) + u')'; };
    // Marking needs an open batch with something safe in it. Clearing needs only a selection and
    // an idle model, so it does not depend on the batch being open.
    const View buttons = row({
        outlinedButton(markAllLabel, Icon::DoneAll, [this] { m_import.markAll(); }).dense().enabledWhen([this] {
            return m_import.isBatchOpen() && m_import.safe().size() > 0;
        }),
        textButton(u"Avmarkera alla"_s, [this] { m_import.clear(); }).dense().enabledWhen([this] {
            return !m_import.isBusy() && m_import.selected().size() > 0;
        }),
        spacer(),
        text([this] { return u"Markerade: "_s + intText(m_import.selected().size()); }).medium().muted(),
    });
    return column({title(summary), buttons}).visibleWhen([this] { return m_import.hasBatch(); });
}

View InventoryCombinedImportScreen::itemList()
{
    const auto itemCard = [this](const ReviewRow& row) { return batchItemCard(*this, m_import, m_settings, row); };
    const View list = virtualList([this] { return m_import.rows(); }, itemCard).contentWidth(contentWidth);
    return column({divider(), list}).gap(0);
}

// The model waits for this answer; its own texts fill the dialog, and only the width is set here.
Task<bool> InventoryCombinedImportScreen::approve(Approval approval)
{
    return ask(*this,
        {.title = approval.title,
            .message = approval.message,
            .accept = approval.accept,
            .cancel = approval.cancel,
            .width = 560});
}

Task<> InventoryCombinedImportScreen::reviewPackage(InventoryImportBundle bundle)
{
    return open<BundleReview>(m_settings, bundle);
}

// The review gets an ApiService of its own, made from this screen's settings, together with the
// document and the preview that the model already has.
Task<> InventoryCombinedImportScreen::reviewCorrections(Json document, Json preview)
{
    return open<InventoryCorrectionReview>(ApiService(m_settings), m_settings.workshopId(), document, preview);
}

Task<> InventoryCombinedImportScreen::reviewLibrary(Json document, Json preview)
{
    return open<InventoryLibraryReview>(ApiService(m_settings), m_settings.workshopId(), document, preview);
}

} // namespace dizur
