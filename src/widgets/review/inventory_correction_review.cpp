/*
 * Lists the changes that a correction document proposes for existing lots, and applies those that
 * the user ticked. readProposals() fills m_rows, and the cards, the count line and the check of
 * the receipt are all taken from it. The base page keeps the chosen tokens and hands them to
 * saveRequest(), whose question comes with the sending function that runs apply().
 */
#include "widgets/review/inventory_correction_review.h"

#include "core/lists.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// One changed field, with the value before and after and the sources for it, all selectable for
// copying.
View changeBlock(const CorrectionProposal::Change& change)
{
    const View lines = column().gap(2).of({
        text(change.label).medium(),
        text(u"Före: "_s + change.before).muted().selectable(),
        text(u"Efter: "_s + change.after).selectable(),
        forEach(change.sources, [](const QString& source) { return caption(source).selectable(); }).gap(4),
    });
    return panel(lines).background(Tone::SurfaceHigh).radius(8).padding({12, 10});
}

} // namespace

InventoryCorrectionReview::InventoryCorrectionReview(const ApiService& api, Id ownerId, Json document, Json preview)
    : ImportReviewPage({.title = u"Granska lagerkorrigeringar"_s,
          .notice = u"Korrigeringar ändrar befintliga komponentuppgifter. Kontrollera varje lagerposts före- och "
                    "eftervärden och källor. Ingenting är förvalt."_s,
          .searchLabel = u"Sök lagerpost eller uppgift"_s,
          .chosenNoun = u"korrigeringar"_s}),
      m_api(api.review()),
      m_ownerId(ownerId),
      m_document(std::move(document)),
      m_preview(std::move(preview))
{
}

QStringList InventoryCorrectionReview::readProposals()
{
    // The search texts are returned in the order of m_rows, because proposalCard() looks its row
    // up by the same index.
    m_rows = CorrectionProposal::listOf(m_document, m_preview);
    m_blocked = std::ranges::count(m_rows, u"blocked"_s, &CorrectionProposal::status);
    m_already = std::ranges::count(m_rows, u"already"_s, &CorrectionProposal::status);
    return mapped(m_rows, &CorrectionProposal::searchText);
}

QString InventoryCorrectionReview::countLine() const
{
    // Blocked and already equal rows are part of the total: ten rows with two blocked and one
    // equal, none ticked, give "10 lagerposter · 0 valda · 2 spärrade · 1 redan samma".
    return u"%1 lagerposter · %2 valda · %3 spärrade · %4 redan samma"_s.arg(
        intText(m_rows.size()), intText(chosenCount()), intText(m_blocked), intText(m_already));
}

View InventoryCorrectionReview::proposalCard(qsizetype index)
{
    const CorrectionProposal& proposal = m_rows.at(index);
    const View box = proposalBox(proposal.title(), proposal.token(), proposal.isSelectable())
                         .subtitle(proposal.partNumber() + u" · "_s + statusText(proposal.status()));
    // A proposal with neither reason nor changes gets no details column, and so no empty padding
    // beneath its box.
    Views details;
    if (!proposal.reason().isEmpty())
        details.push_back(text(proposal.reason()).selectable());
    for (const CorrectionProposal::Change& change : proposal.changes())
        details.push_back(changeBlock(change));
    return card(column({box, onlyIf(!details.empty(), column(details).padding({10, 0, 10, 10}))}).gap(4)).padding(6);
}

ConfirmedWrite::Request InventoryCorrectionReview::saveRequest(const QStringList& tokens)
{
    // The tokens are copied into the sending function, so what is sent is the same selection that
    // the question counted.
    return {
        .question = {.title = u"Bekräfta korrigeringar"_s,
            .message = u"Ändra befintliga uppgifter på "_s + intText(tokens.size())
                + u" granskade lagerposter? Ändringarna loggas. Lagerantal, kostnad och plats ändras inte."_s,
            .accept = u"Spara korrigeringar"_s},
        .send = [=, this] { return apply(tokens); },
        .unknownOutcome = u"Korrigeringen kunde inte kvitteras. Läs in filen igen för ny servergranskning. "
                          "Ändringar kan redan ha sparats."_s,
    };
}

Task<QString> InventoryCorrectionReview::apply(QStringList tokens)
{
    // The whole document goes along with the tokens, which pick out the changes to apply.
    const Json receipt = co_await m_api.applyInventoryCorrections(m_ownerId, m_document, tokens);
    const QSet<QString> sent(tokens.cbegin(), tokens.cend());
    // The receipt is held against the sent rows alone; compared with all of m_rows, the rows left
    // unticked would count as expected too. The numbers shown to the user come from this check,
    // not from the number of ticks.
    const auto [lots, fields] = CorrectionProposal::checkReceipt(
        receipt, filtered(m_rows, [&](const CorrectionProposal& row) { return sent.contains(row.token()); }));
    co_return u"Serverkvittens: "_s + intText(lots) + u" korrigerade lagerposter, "_s + intText(fields)
        + u" ändrade fält. Läs in nytt exportunderlag före ytterligare identitetsberoende import."_s;
}

} // namespace dizur
