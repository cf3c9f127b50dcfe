/*
 * Takes an import file from the picker to the server and, for a combined batch, on to an approved
 * write. A document is routed by its kind: packages, corrections and library files are handed to
 * the prompts, while a combined batch is kept here with its review, its pictures and the user's
 * selection. The busy flag is held while an action works but not while the file picker or the
 * approval of an apply is open, so those flows check their conditions again afterwards. Failures
 * end up as text in the error or the status.
 */
#include "services/archive/combined_import.h"

#include "core/files.h"
#include "core/text.h"
#include "platform/pickers.h"
#include "services/archive/batch_apply.h"

namespace dizur {
namespace {

using Approval = CombinedImport::Prompts::Approval;

struct ImportFile {
    QString text;
    Json document;
};

ImportFile loadImportFile(const QString& path)
{
    // One byte past the limit is enough to tell a file that is too large from one of exactly the
    // permitted size, without reading the rest of it.
    const QByteArray bytes = readFileStart(path, maxImportFileBytes + 1);
    if (bytes.size() > maxImportFileBytes)
        throw Error::format(u"Filen är större än 4 MiB."_s);
    const auto text = decodeUtf8(bytes);
    if (!text)
        throw Error::format(u"Filen är inte giltig UTF-8."_s);
    // The text is kept beside the parsed document because the corrections and library previews are
    // sent the file's own wording.
    return {*text, Json::parseText(*text)};
}

Approval applyApproval(const Proposals& selected)
{
    const QString message = u"Du har valt "_s + intText(std::ssize(selected.ai)) + u" AI-värden och "_s
        + intText(std::ssize(selected.metadata))
        + u" metadataförslag. Först skrivs AI-värden, därefter metadata i kontrollerade omgångar på högst 100. Det är "
          "separata servertransaktioner: ett senare fel återställer inte en tidigare lyckad omgång. Resultatet "
          "redovisas per steg och kan läsas om.\n\n"
          "En lokal före-importkopia skapas och serverns egna revisioner gäller. Efteråt läggs tillhörande redan "
          "godkända HTTPS-databladslänkar i Razadararuzidurs begränsade PDF-kö, utan separat klick. Inga inköp, "
          "saldoändringar eller uppmätta värden berörs."_s;
    return {u"Godkänn samlad ChatGPT-import"_s, message, u"Godkänn import och PDF-kö"_s};
}

Approval resumeApproval(qsizetype lotCount)
{
    const QString message = u"Kölägg "_s + intText(lotCount)
        + u" redan sparade databladslänkar från denna importfil? Befintliga jobb återanvänds. Inga metadata eller "
          "saldon ändras."_s;
    return {u"Återuppta PDF-köläggning"_s, message, u"Godkänn PDF-kö"_s};
}

Approval wholeStockApproval(const Json& preview)
{
    const Json& counts = preview["counts"];
    // A preview without this count is taken as having nothing to queue.
    const qint64 notQueued = counts["not_queued"].orElse(0).asInt();
    const QStringList lines = {
        preview["lot_count"].text(u"0"_s) + u" lagerposter kontrollerade."_s,
        intText(notQueued) + u" nya PDF-jobb kan köläggas."_s,
        u"Redan lagrade: "_s + counts["stored"].text(u"0"_s) + u". Saknade filer: "_s
            + counts["missing_file"].text(u"0"_s) + u'.',
        u"Befintliga jobb och misslyckade hämtningar ändras inte. Serverns hastighetsgräns gäller."_s,
    };
    // With nothing to queue, the accept text is empty, which tells the prompt that there is
    // nothing to approve.
    return {u"Hämta saknade datablad – hela lagret"_s, lines.join(u'\n'),
        notQueued > 0 ? u"Godkänn köläggning"_s : QString(), u"Stäng"_s};
}

} // namespace

CombinedImport::CombinedImport(const TaskOwner& owner, Prompts& prompts, const AppSettings& settings)
    : m_prompts(prompts), m_server(owner, settings), m_hasAccount(settings.isServer() && settings.userId)
{
}

// The selection goes with the batch, since it may only hold proposals that the review in hand
// calls safe. Error and receipt are left to the caller.
void CombinedImport::dropBatch()
{
    m_status.clear();
    m_inReview.reset();
    m_selected = {};
}

Task<> CombinedImport::read()
{
    if (m_busy)
        co_return;
    if (!m_hasAccount) {
        m_error = u"Importen kräver Windows och ett inloggat serverkonto."_s;
        co_return;
    }
    const auto path = co_await Pickers::get().pickFile({}, {u"json"_s});
    // Another action may have started while the picker was open, as the busy flag is not held
    // there.
    if (!path || m_busy)
        co_return;
    ImportFile file;
    try {
        // Held for this block only. It must be released before readDocument() is called, which
        // returns at once when it finds the flag set.
        const auto busy = m_busy.hold();
        file = co_await inBackground([&] { return loadImportFile(*path); });
    } catch (const Error& error) {
        m_error = u"Importfilen kunde inte läsas: "_s + error.message();
        // An earlier batch is not kept behind the error, so hasBatch() turns false as well.
        dropBatch();
        co_return;
    }
    co_await readDocument(file.document, file.text);
}

Task<> CombinedImport::readDocument(Json document, std::optional<QString> originalRaw)
{
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    m_error.clear();
    m_receipt.clear();
    dropBatch();
    // route() throws on failure. Since the old batch is already dropped and a new one is stored as
    // its last step but the status, a failed reading leaves no batch.
    if (const auto failure = co_await failureOf(route(document, originalRaw)))
        m_error = u"Importfilen kunde inte granskas: "_s + failure->message();
}

Task<> CombinedImport::route(Json document, std::optional<QString> originalRaw)
{
    if (!m_hasAccount)
        throw Error::state(u"Importen kräver Windows och serverkonto."_s);
    const Id owner = m_server.ownerId();
    // The raw text is preferred, since encoding the parsed document again could change spacing or
    // number forms. A document that came without raw text is encoded when it is needed.
    const auto text = [&] { return originalRaw ? *originalRaw : document.encode(); };
    const ImportKind kind = importKindOf(document);
    if (kind == ImportKind::Package) {
        const auto bundle = co_await inBackground([&] { return InventoryImportBundle::parse(document, owner); });
        co_await requireOnline();
        co_await m_prompts.reviewPackage(bundle);
    } else if (kind == ImportKind::Corrections) {
        const Json preview = co_await m_server.api().review().previewInventoryCorrections(owner, text());
        co_await m_prompts.reviewCorrections(document, preview);
    } else if (kind == ImportKind::Library) {
        const Json preview = co_await m_server.api().library().previewLibrary(owner, text());
        co_await m_prompts.reviewLibrary(document, preview);
    } else {
        // Whatever is none of the three kinds above is parsed as a combined batch, so a new
        // ImportKind needs its own branch before this one.
        const CombinedBatch batch = CombinedBatch::parse(document, owner);
        co_await requireOnline();
        const BatchReview review = co_await m_server.review(batch);
        // A new BatchImages starts with no downloads, so pictures of an earlier reading are not
        // shown for this one.
        m_inReview = InReview{batch, review, BatchImages(m_server.api().stock())};
        m_status = u"Förhandsgranskning klar – inga lagerfält eller PDF:er ändrade."_s;
    }
}

Task<> CombinedImport::requireOnline() const
{
    if (!co_await m_server.api().healthCheck())
        throw Error::state(u"Servern är offline."_s);
}

const Proposals& CombinedImport::safe() const
{
    // Static, so that the returned reference stays valid when there is no batch.
    static const Proposals none;
    return m_inReview ? m_inReview->review.safe() : none;
}

void CombinedImport::setSelected(ProposalKind kind, Id lot, bool selected)
{
    // Unknown, unsafe or outdated lots are ignored without a message, which is what keeps the
    // selection within safe().
    if (m_busy || !safe().of(kind).contains(lot))
        return;
    if (selected)
        m_selected.of(kind).insert(lot);
    else
        m_selected.of(kind).erase(lot);
}

void CombinedImport::markAll()
{
    if (isBatchOpen())
        m_selected = safe();
}

void CombinedImport::clear()
{
    if (!m_busy)
        m_selected = {};
}

Task<> CombinedImport::apply()
{
    // canApply() is asked again because the user may have cleared the selection or read another
    // file while the approval was open. The code below relies on there being a batch.
    if (!canApply() || !co_await m_prompts.approve(applyApproval(m_selected)) || !canApply())
        co_return;
    const auto busy = m_busy.hold();
    // The run takes the batch and the selection by value. Its progress callback refers to this
    // object, which must therefore outlive the task.
    BatchApply run(m_server, m_inReview->batch, m_selected, [this](const QString& status) { m_status = status; });
    try {
        const BatchReview after = co_await run.run();
        // The review from after the writes replaces the old one, so rows() and safe() no longer
        // offer what was judged against the earlier stock.
        m_inReview->review = after;
        m_receipt = run.receipt() + u" Före-importkopia: "_s + run.backupPath();
        m_status = u"Samlad import färdig. Läs kvittot nedan."_s;
    } catch (const Error& error) {
        // Setting the error closes the batch, so the same selection cannot be sent twice after a
        // partial write. The receipt still names the steps that were carried out.
        m_error = run.failureText(error);
        m_receipt = run.receipt();
    }
    // Emptied after success and failure alike. It is assigned directly because clear() does
    // nothing while the busy flag is held.
    m_selected = {};
}

Task<> CombinedImport::recoverPdfQueue()
{
    if (!isBatchOpen())
        co_return;
    const auto busy = m_busy.hold();
    // The earlier status is put back if the user declines, as nothing has then happened.
    const QString statusBefore = std::exchange(m_status, u"Kontrollerar redan sparade databladslänkar …"_s);
    // Declared outside the try block so that the count survives a failure. If the first request
    // gives 100 jobs and the second fails, the status still reports 100.
    qsizetype jobs = 0;
    try {
        // A new review is fetched, since links may have been saved after the one on screen was
        // made. That one is left as it is.
        const QList<StockLot> lots = (co_await m_server.review(m_inReview->batch)).alreadyPdfLots();
        if (lots.isEmpty()) {
            m_status = u"Inga redan sparade, matchande databladslänkar i denna fil."_s;
        } else if (co_await m_prompts.approve(resumeApproval(lots.size()))) {
            co_await m_server.queueDatasheets(lots, [&](qsizetype count) { jobs += count; });
            m_status = u"PDF-kö: "_s + intText(jobs) + u" jobb kvitterade. Se status i Razadararuzidur."_s;
        } else {
            m_status = statusBefore;
        }
    } catch (const Error& error) {
        m_status = u"PDF-köläggning avbröts: "_s + intText(jobs) + u" jobb kvitterade. "_s
            + joinSentences(error.message(), u"Läs in filen igen vid behov."_s);
    }
}

Task<> CombinedImport::queueAllLibraryPdfJobs()
{
    if (m_busy || !m_hasAccount)
        co_return;
    const auto busy = m_busy.hold();
    m_status.clear();
    try {
        const Id owner = m_server.ownerId();
        const Json preview = co_await m_server.api().library().previewAllLibraryPdfJobs(owner);
        if (!co_await m_prompts.approve(wholeStockApproval(preview)))
            co_return;
        // The token comes from the preview that the user has just approved. Making another preview
        // here would separate the order from the figures shown.
        const qint64 created =
            co_await m_server.api().library().applyAllLibraryPdfJobs(owner, preview["token"].asString());
        m_status = intText(created) + u" nya PDF-jobb kvitterade. Se status i Razadararuzidur."_s;
    } catch (const Error& error) {
        m_status = joinSentences(u"PDF-köläggning ej verifierad: "_s + error.message(), u"Granska på nytt."_s);
    }
}

} // namespace dizur
