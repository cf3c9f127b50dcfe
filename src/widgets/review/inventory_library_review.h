#pragma once

#include "models/review/library_proposal.h"
#include "services/api/library_api.h"
#include "widgets/review/import_review_page.h"

namespace dizur {

class ApiService;

/// Lets the user choose which of a library document's references to save. `preview` is the server's review of it.
class InventoryLibraryReview : public ImportReviewPage {
public:
    InventoryLibraryReview(const ApiService& api, Id ownerId, Json document, Json preview);

protected:
    QStringList readProposals() override;
    QString searchTerm(const QString& typed) const override { return trim(typed).toLower(); }
    QString countLine() const override;
    View proposalCard(qsizetype index) override;
    ConfirmedWrite::Request saveRequest(const QStringList& tokens) override;
    Task<bool> mayClose() override { return ready(!write().isSending()); }

private:
    Task<> selectGroup(LibraryProposal chosen);
    Task<QString> apply(QStringList tokens);

    LibraryApi m_api;
    Id m_ownerId;
    Json m_document;
    Json m_preview;
    QList<LibraryProposal> m_rows;
};

} // namespace dizur
