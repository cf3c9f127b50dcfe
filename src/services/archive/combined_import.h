#pragma once

#include "models/archive/inventory_import_bundle.h"
#include "services/archive/batch_images.h"
#include "services/archive/batch_server.h"

namespace dizur {

/// The import of AI-made completions: reads a file, sends each kind of document on its way, and holds a combined batch
/// while it is reviewed and applied. One action runs at a time.
class CombinedImport {
public:
    /// What it needs of its screen. Each task ends when the user has closed what it opened.
    class Prompts {
    public:
        struct Approval {
            QString title;
            QString message;
            QString accept; ///< empty when there is nothing to approve
            QString cancel = u"Avbryt"_s;
        };

        virtual Task<bool> approve(Approval approval) = 0;
        virtual Task<> reviewPackage(InventoryImportBundle bundle) = 0;
        virtual Task<> reviewCorrections(Json document, Json preview) = 0;
        virtual Task<> reviewLibrary(Json document, Json preview) = 0;

    protected:
        ~Prompts() = default;
    };

    CombinedImport(const TaskOwner& owner, Prompts& prompts, const AppSettings& settings);

    bool isBusy() const { return bool(m_busy); }
    bool hasAccount() const { return m_hasAccount; }
    const QString& status() const { return m_status; }
    const QString& error() const { return m_error; }
    const QString& receipt() const { return m_receipt; }

    /// Lets the user pick a file, and reads it.
    Task<> read();
    /// The server is sent `originalRaw` where there is one.
    Task<> readDocument(Json document, std::optional<QString> originalRaw = {});

    bool hasBatch() const { return m_inReview.has_value(); }
    /// An error bars the batch until its file has been read again.
    bool isBatchOpen() const { return hasBatch() && !isBusy() && m_error.isEmpty(); }
    QList<ReviewRow> rows() const { return m_inReview ? m_inReview->review.rows() : QList<ReviewRow>(); }
    const Proposals& safe() const;
    /// Always among the safe ones.
    const Proposals& selected() const { return m_selected; }
    void setSelected(ProposalKind kind, Id lot, bool selected);
    void markAll();
    void clear();
    BatchImages images() const { return m_inReview.value().images; }

    bool canApply() const { return isBatchOpen() && m_selected.size() > 0; }
    Task<> apply();

    /// These two report in the status alone, so they never bar an apply.
    Task<> recoverPdfQueue();
    Task<> queueAllLibraryPdfJobs();

private:
    struct InReview {
        CombinedBatch batch;
        BatchReview review;
        BatchImages images;
    };

    Task<> route(Json document, std::optional<QString> originalRaw);
    Task<> requireOnline() const;
    void dropBatch();

    Prompts& m_prompts;
    BatchServer m_server;
    bool m_hasAccount;
    BusyFlag m_busy;
    QString m_status;
    QString m_error;
    QString m_receipt;
    std::optional<InReview> m_inReview;
    Proposals m_selected;
};

} // namespace dizur
