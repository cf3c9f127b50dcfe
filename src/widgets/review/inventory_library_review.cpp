/*
 * Turns the server's preview of an import into cards to tick, and sends the ticked ones back
 * together with the document. readProposals() fills m_rows, from which the cards, the count line
 * and the group choice are made. A row's token ties it to its choice and to the request:
 * setChosen() takes it, saveRequest() receives the chosen ones, and apply() passes them on.
 */
#include "widgets/review/inventory_library_review.h"

#include "core/lists.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {

InventoryLibraryReview::InventoryLibraryReview(const ApiService& api, Id ownerId, Json document, Json preview)
    : ImportReviewPage({.title = u"Importera biblioteksreferenser"_s,
          .notice =
              u"Kontrollera identitet, värde och källa. Inga förslag är automatiskt verifierade eller förvalda."_s,
          .searchLabel = u"Sök lagerpost, specifikation eller leverantör"_s,
          .chosenNoun = u"granskade"_s}),
      m_api(api.library()),
      m_ownerId(ownerId),
      m_document(std::move(document)),
      m_preview(std::move(preview))
{
}

QStringList InventoryLibraryReview::readProposals()
{
    // The search texts follow the order of m_rows, and proposalCard() finds its row by the index
    // in that list.
    m_rows = LibraryProposal::listOf(m_preview);
    return mapped(m_rows, &LibraryProposal::searchText);
}

QString InventoryLibraryReview::countLine() const
{
    // The last number is not limited to the rows in view: a search that leaves 3 of 40 can still
    // stand beside 5 chosen.
    return u"%1 av %2 förslag · %3 valda totalt"_s.arg(visibleRows().size()).arg(m_rows.size()).arg(chosenCount());
}

View InventoryLibraryReview::proposalCard(qsizetype index)
{
    // The button's handler keeps its own copy of the row, so a later press does not depend on this
    // index.
    const LibraryProposal proposal = m_rows.at(index);
    const LibraryReference item = proposal.reference();
    const QStringList details{joinNonEmpty({statusText(proposal.status()), item.match(), item.checkedAt()}, u" · "),
        item.conditions(), item.supplierPartNumber(), item.evidenceDescription(), item.evidenceUrl()};
    const View box =
        proposalBox(proposal.title(), proposal.token(), proposal.needsReview()).subtitle(joinNonEmpty(details, u"\n"));
    const View group = textButton(u"Granska hela lagerposten"_s, [=, this] { return selectGroup(proposal); })
                           .dense()
                           .align(Qt::AlignRight)
                           .hiddenWhen([this] { return write().wasSent(); });
    // selectGroup() filters by the same needsReview(), so a row that offers its group is not left
    // out of it for its status.
    return card(column({box, onlyIf(proposal.needsReview(), group)}).gap(0)).padding(6);
}

Task<> InventoryLibraryReview::selectGroup(LibraryProposal chosen)
{
    // Taken from m_rows and not from visibleRows(), so the group can hold rows that a search
    // hides. That is why the question below shows each of them before they are chosen.
    const QList<LibraryProposal> group =
        filtered(m_rows, [&](const LibraryProposal& row) { return row.isForSameItemAs(chosen) && row.needsReview(); });
    const auto describe = [](const LibraryProposal& row) { return card(text(row.description()).selectable()); };
    if (!co_await ask(*this,
            {.title = u"Granska lagerpost #"_s + chosen.itemId(),
                .message = u"Alla nedanstående referenser kräver din granskning. "
                           "Gruppval är inte en automatisk säkerhetsklassning."_s,
                .content = forEach(group, describe),
                .accept = u"Välj %1 granskade"_s.arg(group.size()),
                .width = 640}))
        co_return;
    // Reached only after the user accepted. It adds choices and clears none, so rows chosen
    // earlier stay chosen.
    for (const LibraryProposal& row : group)
        setChosen(row.token(), true);
}

ConfirmedWrite::Request InventoryLibraryReview::saveRequest(const QStringList& tokens)
{
    // The request keeps its own copy of the tokens, so what is sent is what the question counted.
    return {
        .question = {.title = u"Bekräfta referensimport"_s,
            .message = u"Spara "_s + intText(tokens.size())
                + u" valda referenser? Godkända datablad köläggs automatiskt. Lager och mätvärden ändras inte."_s,
            .accept = u"Spara"_s},
        .send = [=, this] { return apply(tokens); },
        .unknownOutcome =
            u"Importen kunde inte kvitteras. Läs in filen igen för ny servergranskning innan nytt försök."_s,
    };
}

Task<QString> InventoryLibraryReview::apply(QStringList tokens)
{
    // The document goes as it was handed to the constructor; the tokens alone say which references
    // to save.
    const Json reply = co_await m_api.applyLibrary(m_ownerId, m_document, tokens);
    co_return u"Serverkvittens: "_s + reply["inserted"].text(u"?"_s) + u" sparade referenser. "_s
        + reply["pdf_jobs_created"].text(u"0"_s) + u" nya PDF-jobb."_s;
}

} // namespace dizur
