#pragma once

#include "models/review/correction_proposal.h"
#include "services/api/review_api.h"
#include "widgets/review/import_review_page.h"

namespace dizur {

class ApiService;

/// Lets the user choose which of a correction document's changes to apply. `preview` is the server's review of it.
class InventoryCorrectionReview : public ImportReviewPage {
public:
    InventoryCorrectionReview(const ApiService& api, Id ownerId, Json document, Json preview);

protected:
    QStringList readProposals() override;
    QString countLine() const override;
    View proposalCard(qsizetype index) override;
    ConfirmedWrite::Request saveRequest(const QStringList& tokens) override;

private:
    Task<QString> apply(QStringList tokens);

    ReviewApi m_api;
    Id m_ownerId;
    Json m_document;
    Json m_preview;
    QList<CorrectionProposal> m_rows;
    qsizetype m_blocked = 0;
    qsizetype m_already = 0;
};

} // namespace dizur
