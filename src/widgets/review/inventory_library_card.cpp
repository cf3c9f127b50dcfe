/*
 * Shows the reference library of one stock item, with specifications, datasheet links, PDF status
 * and purchase links, and sends changes to the last two. load() reads a snapshot and sets the
 * state, and the rows are built anew from these. Changes go through change(), which lets one run
 * at a time, shows a failure and has the library read again. Requests carry the identity from the
 * snapshot, captured before the user is asked, so a reload during a dialog does not alter what is
 * sent.
 */
#include "widgets/review/inventory_library_card.h"

#include "core/lists.h"
#include "models/stock/reference_texts.h"
#include "platform/opener.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/review/library_link_dialog.h"

namespace dizur {
namespace {

View details(const QStringList& lines)
{
    // Empty lines are dropped, so callers can pass fields that may be missing.
    return caption(joinNonEmpty(lines, u"\n")).size(13).selectable();
}

// `open` refers to a flag in the card's m_open, which outlasts the rows, so a reload need not fold
// up what the user has opened.
View group(const RowView& header, bool& open, Builder content)
{
    return expander(header, std::move(content)).open(open);
}

/// Changes made from a card that was built anew while its dialog was open; the card that took its place reads again.
int changesFromReplacedCards = 0;

QString questionFor(LinkAction action)
{
    // Indexed by the number of the action, so the questions must stand in the order of
    // LinkAction's values, and a new value needs its question here.
    constexpr QStringView questions[] = {
        u"Lägg till inköpslänk?", u"Spara länkändring?", u"Ändra favorit?", u"Ta bort inköpslänk?"};
    return questions[int(action)].toString();
}

} // namespace

InventoryLibraryCard::InventoryLibraryCard(const ApiService& api, Id ownerId, StockSection section, Id itemId)
    : m_api(api.library()), m_ownerId(ownerId), m_section(section), m_itemId(itemId)
{
    // A read that starts and ends between two refreshes must rebuild the rows too.
    const auto shown = [this] { return std::pair(m_state, m_loads.current()); };
    // The content depends on the load number as well as on the state, since Loaded before and
    // Loaded after would look like no change.
    setBody(card().padding(4).of(rebuildOn(shown, [this] { return content(m_state); })));
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_state == State::Failed ? load() : ready(); });
    // Each card watches the shared counter, so the replacement reads again when its predecessor's
    // change is done.
    reloadWhenChanged(*this, &changesFromReplacedCards, [this] { return load(); });
}

View InventoryLibraryCard::content(State state)
{
    if (state == State::Loading)
        return padded(12, progressBar()).align(Qt::AlignTop);
    const View refresh = iconButton(Icon::Refresh, u"Läs om biblioteket"_s, [this] { return load(); });
    if (state == State::Failed)
        return listRow(u"Biblioteket kunde inte hämtas"_s)
            .leading(Icon::ErrorOutline)
            .below(caption(m_failure).size(13).selectable())
            .trailing(refresh);
    return column().gap(0).of({
        listRow(u"Tekniskt referensbibliotek"_s)
            .bold()
            .subtitle(u"Referensuppgifter, inte egna mätningar"_s)
            .trailing(refresh),
        sections(),
        onlyIf(m_snapshot.items.isEmpty(), padded(12, text(u"Inga importerade referenser ännu"_s).muted())),
    });
}

View InventoryLibraryCard::sections()
{
    // Datasheets and PDF status exist for components only; other kinds of stock get a line saying
    // so in their place.
    const bool isLot = m_section == StockSection::Components;
    const auto entriesThat = [this](auto isKind) {
        // Filters when the group's content is built, from the snapshot held at that time.
        return [this, isKind] { return entries(filtered(m_snapshot.items, isKind)); };
    };
    return column().gap(0).of({
        group(listRow(u"Tekniska specifikationer"_s), m_open.specifications,
            entriesThat(&LibraryReference::isSpecification)),
        onlyIf(isLot,
            group(listRow(u"Ytterligare databladslänkar"_s).subtitle(u"Källor och matchningsstatus"_s),
                m_open.datasheets, entriesThat(&LibraryReference::isDatasheet))),
        onlyIf(isLot, group(listRow(u"PDF-status på servern"_s), m_open.pdfs, [this] { return pdfRows(); })),
        onlyIf(!isLot,
            listRow(u"Teknisk dokumentation"_s).subtitle(u"PDF-stöd för denna lagertyp är ännu inte tillgängligt."_s)),
        group(listRow(u"Inköpsställen"_s), m_open.purchaseLinks, [this] { return purchaseLinks(); }),
    });
}

View InventoryLibraryCard::entries(const QList<LibraryReference>& list)
{
    return forEach(list, [this](const LibraryReference& item) { return entry(item); });
}

View InventoryLibraryCard::entry(const LibraryReference& item)
{
    const RowView result = listRow(referenceTitle(item)).dense().asCard();
    result.below(details({item.identityChanged() ? u"VARNING: lageridentitet ändrad"_s : QString(),
        matchText(item) + u" · "_s + item.checkedAt(), orElse(item.supplierPartNumber(), item.conditions()),
        item.evidenceDescription(), item.evidenceUrl()}));
    if (item.isPurchaseLink() && item.isFavorite())
        result.leading(icon(Icon::Star).color(Tone::Primary));
    // Returns before the buttons are made: an entry whose item has changed identity shows a
    // warning, and can be neither opened nor managed from its row.
    if (item.identityChanged())
        return result.trailing(icon(Icon::WarningAmber).color(Tone::Warning));
    const View open = iconButton(Icon::OpenInNew, item.isPurchaseLink() ? u"Öppna produktsida"_s : u"Öppna källa"_s,
        [this, address = item.evidenceUrl()] { return openLink(address); });
    return result.trailing(row({open, onlyIf(item.isPurchaseLink(), linkMenu(item))}).gap(0));
}

View InventoryLibraryCard::linkMenu(const LibraryReference& link)
{
    // Each menu item carries its own copy of the link, as the snapshot it came from may be
    // replaced while the menu is open.
    const auto doing = [&](LinkAction action) { return [this, action, link] { return manage(action, link); }; };
    const MenuItems items{
        {u"Redigera"_s, doing(LinkAction::Edit), Icon::Edit},
        {link.isFavorite() ? u"Ta bort favorit"_s : u"Markera som favorit"_s, doing(LinkAction::Favorite), Icon::Star},
        {u"Ta bort länk"_s, doing(LinkAction::Delete), Icon::Delete},
    };
    return menuButton(Icon::MoreVert, u"Hantera inköpslänk"_s, items).disabledWhen(m_busy);
}

View InventoryLibraryCard::purchaseLinks()
{
    // A new link has no reference behind it, so an empty one is passed on.
    const auto add = [this] { return manage(LinkAction::Add, {}); };
    return column({entries(m_snapshot.purchaseLinks()),
        outlinedButton(u"Lägg till inköpslänk"_s, Icon::Add, add).disabledWhen(m_busy)});
}

View InventoryLibraryCard::pdfRows()
{
    // The URLs are fixed when the rows are built, so the button queues those that the user could
    // see were missing.
    const QStringList missing = m_snapshot.unqueuedUrls();
    const auto queueAll = [this, missing] { return queueUrls(missing); };
    return column({forEach(m_snapshot.pdfs, [this](const PdfStatus& pdf) { return pdfRow(pdf); }),
        onlyIf(!missing.isEmpty(), outlinedButton(u"Kölägg alla saknade jobb"_s, queueAll).disabledWhen(m_busy))});
}

View InventoryLibraryCard::pdfRow(const PdfStatus& pdf)
{
    const RowView result = listRow(datasheetRoleText(pdf.isPrimary())).dense().asCard();
    result.below(details({pdf.stateText(), pdf.url(), pdf.jobError()}));
    const View button = pdfButton(pdf);
    // A PDF with nothing to offer gives an empty view, and its row then gets no trailing part.
    return button ? result.trailing(view(button).disabledWhen(m_busy)) : result;
}

View InventoryLibraryCard::pdfButton(const PdfStatus& pdf)
{
    const auto asking = [&](const QString& question, Action request) {
        return [this, question, request, pdf] { return queuePdf(question, {pdf.url()}, request); };
    };
    // The job id is read when the request runs, not here, so building this for a PDF without a job
    // does no harm. The offers Retry and Repair must come with a job id.
    const Action retry = [this, pdf] { return m_api.retryLibraryDatasheet(*pdf.jobId()); };
    const Action repair = [this, pdf, identity = m_snapshot.identity] {
        return m_api.repairLibraryDatasheet(m_ownerId, m_itemId, identity, *pdf.jobId());
    };
    switch (pdf.offer()) {
    case PdfStatus::Offer::Queue: return textButton(u"Kölägg"_s, [this, pdf] { return queueUrls({pdf.url()}); });
    case PdfStatus::Offer::Retry: return textButton(u"Försök igen"_s, asking(u"Försök hämta igen?"_s, retry));
    case PdfStatus::Offer::Repair: return textButton(u"Reparera"_s, asking(u"Reparera originalets PDF?"_s, repair));
    case PdfStatus::Offer::ChoosePrimary:
        return iconButton(pdf.isPreferred() ? Icon::Star : Icon::StarBorder,
            pdf.isPreferred() ? u"Återställ ursprungligt visningsval"_s : u"Välj primärt visningsdokument"_s,
            [this, pdf] { return choosePrimary(pdf); });
    case PdfStatus::Offer::None: break;
    }
    return {};
}

Task<> InventoryLibraryCard::load()
{
    // Keeps its room meanwhile, or the page around it would lose its scroll position.
    sizing.minHeight = m_state == State::Loading ? sizing.minHeight : height();
    // The rows disappear at once, and with them the buttons that start changes.
    m_state = State::Loading;
    // Several things can start a load, among them the refresh button, a change and the server's
    // return. Only the latest may write its result, so the answer is kept in locals until the
    // ticket has been checked.
    const int ticket = m_loads.next();
    std::optional<LibrarySnapshot> snapshot;
    QString failure;
    try {
        snapshot = LibrarySnapshot::of(co_await m_api.readLibrarySnapshot(m_ownerId, sectionKey(m_section), m_itemId));
    } catch (const Error& error) {
        failure = error.message();
    }
    if (!m_loads.isCurrent(ticket))
        co_return;
    // The height was held only for the time of loading; the new content sets its own.
    sizing.minHeight = 0;
    m_state = snapshot ? State::Loaded : State::Failed;
    m_failure = failure;
    // After a failure the snapshot is emptied, so no rows or identity from an earlier read remain.
    m_snapshot = snapshot.value_or(LibrarySnapshot());
}

Task<> InventoryLibraryCard::openLink(QString address)
{
    // An address that is not a plain HTTPS link ends here, before any question is asked.
    if (!isPlainHttpsLink(address) || !co_await confirm(*this, u"Öppna extern länk?"_s, address, u"Öppna"_s))
        co_return;
    try {
        Opener::get().openLink(address);
    } catch (const Error&) {
        showMessage(u"Länken kunde inte öppnas."_s);
    }
}

Task<> InventoryLibraryCard::change(QString failure, Action work)
{
    // The hold below covers the dialogs too, since `work` includes them, so a second change is
    // dropped even while the first is still asking.
    if (m_busy)
        co_return;
    {
        // The inner block releases the hold before the library is read again, so that reading does
        // not count as a change under way.
        const auto busy = m_busy.hold();
        // The card is read again below, whatever became of the change.
        if (const auto error = co_await failureOf(UnclearWrite::once(work, {}, UnclearWrite::changed)))
            showMessage(failure + error->message());
    }
    // A card built anew meanwhile, as for a new name, is hidden until its dialogs have closed, and then retired: the
    // card in its place may have read before the change.
    if (isShown() && isVisible()) {
        co_await load();
    } else {
        // The counter is a plain number that tells nobody of its change, so stateChanged() follows
        // it.
        ++changesFromReplacedCards;
        stateChanged();
    }
}

Task<> InventoryLibraryCard::sendIfConfirmed(QString question, QString message, Action request)
{
    // The card may have gone while the question was open, and then nothing is sent, even after a
    // yes.
    if (co_await confirm(*this, question, message, u"Bekräfta"_s) && isShown())
        co_await request();
}

Task<> InventoryLibraryCard::manage(LinkAction action, LibraryReference item)
{
    return change(u"Länkändringen kunde inte kvitteras. Läs om biblioteket. "_s,
        [=, this] { return sendLink(action, item, m_snapshot.identity); });
}

Task<> InventoryLibraryCard::sendLink(LinkAction action, LibraryReference item, Json identity)
{
    // Adding and editing need a form; favourite and delete need only a yes, and are sent further
    // down with an empty link.
    if (action == LinkAction::Add || action == LinkAction::Edit) {
        // Sent from within the form, so that a failure keeps what was typed.
        const LibraryLinkDialog::Send send = [=, this](Surface& dialog, Json link) {
            return sendTypedLink(dialog, action, item, identity, link);
        };
        co_await open<LibraryLinkDialog>(item.reference(), send);
        co_return;
    }
    // The body is complete before the question is asked, so the answer applies to exactly this
    // change.
    const Json body = linkChange(action, item, identity, Json());
    co_await sendIfConfirmed(questionFor(action), item.reference()["url"].text(),
        [this, body] { return m_api.manageLibraryLink(m_ownerId, sectionKey(m_section), m_itemId, body); });
}

Task<bool> InventoryLibraryCard::sendTypedLink(
    Surface& dialog, LinkAction action, LibraryReference item, Json identity, Json link)
{
    const Json body = linkChange(action, item, identity, link);
    // The question is put on top of the form. A no returns false, which tells the form that
    // nothing was sent, while a failure is thrown on to it.
    if (!co_await confirm(dialog, questionFor(action), link["url"].text(), u"Bekräfta"_s))
        co_return false;
    const auto send = [&] { return m_api.manageLibraryLink(m_ownerId, sectionKey(m_section), m_itemId, body); };
    co_await UnclearWrite::once(send, [this] { return load(); }, UnclearWrite::changed);
    co_return true;
}

Task<> InventoryLibraryCard::queuePdf(QString question, QStringList urls, Action request)
{
    // The URLs are listed one per line in the question, so the user sees which documents the
    // request concerns.
    return change(u"PDF-kön kunde inte kvitteras: "_s,
        [=, this] { return sendIfConfirmed(question, urls.join(u'\n'), request); });
}

Task<> InventoryLibraryCard::queueUrls(QStringList urls)
{
    // Serves both a single row and the button for all missing ones; the same list is shown in the
    // question and sent.
    return queuePdf(u"Kölägg datablad?"_s, urls, [this, urls, identity = m_snapshot.identity] {
        return m_api.queueLibraryDatasheets(m_ownerId, m_itemId, identity, urls);
    });
}

Task<> InventoryLibraryCard::choosePrimary(PdfStatus pdf)
{
    // Choosing the document that is already preferred undoes the choice. Both the URL and the
    // document id are then sent as empty, while another document sends its own URL, and its id if
    // it has one.
    const bool resets = pdf.isPreferred();
    const auto url = resets ? std::nullopt : std::optional(pdf.url());
    const auto document = resets ? std::nullopt : pdf.documentId();
    const Action request = [=, this, identity = m_snapshot.identity] {
        return m_api.setLibraryPrimaryDocument(m_ownerId, m_itemId, identity, url, document);
    };
    const QString question = resets ? u"Återställ primärt visningsdokument?"_s : u"Välj primärt visningsdokument?"_s;
    // A reset has no URL to show, so the question explains what will happen instead.
    const QString message = url.value_or(u"Använd ursprunglig databladskälla. PDF-filer och kö påverkas inte."_s);
    return change(
        u"Dokumentvalet kunde inte kvitteras: "_s, [=, this] { return sendIfConfirmed(question, message, request); });
}

} // namespace dizur
