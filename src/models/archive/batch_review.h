#pragma once

#include "models/archive/combined_batch.h"
#include "models/stock/stock_lot.h"

#include <QHash>

#include <set>

namespace dizur {

/// Iterates in ascending order, which is how ids are sent.
using LotIds = std::set<Id>;
using LiveLots = QHash<Id, StockLot>;

enum class ProposalKind { AiValue, Metadata };

/// Some of a batch's proposals, by the lots that they are for.
struct Proposals {
    LotIds ai;
    LotIds metadata;

    LotIds& of(ProposalKind kind) { return kind == ProposalKind::AiValue ? ai : metadata; }
    const LotIds& of(ProposalKind kind) const { return kind == ProposalKind::AiValue ? ai : metadata; }
    qsizetype size() const { return std::ssize(ai) + std::ssize(metadata); }
    /// Those with a proposal of either kind.
    LotIds lots() const;
    bool includes(const Proposals& others) const;
};

/// The server's verdict on one proposal. Empty where it gave none.
class ProposalPreview : public Record {
public:
    using Record::Record;

    bool exists() const { return m_json.isObject(); }
    bool isCandidate() const { return m_json["status"] == "candidate"; }
    bool isAlreadyEqual() const { return m_json["status"] == "already"; }
    QString statusLabel() const;
    QString reason() const { return m_json["reason"].text(); }
    /// "package: Ej angivet → TO-92" for each field.
    QStringList changeLines() const;
};

struct BatchPreviews {
    QHash<Id, ProposalPreview> ai;
    QHash<Id, ProposalPreview> metadata;

    /// Enters the rows of a preview's reply. Throws when it has no list of them.
    void add(ProposalKind kind, const Json& reply);
};

/// One item of a batch, beside what the server says of its lot.
struct ReviewRow {
    BatchItem item;
    /// Empty when the lot no longer exists.
    StockLot lot;
    ProposalPreview ai;
    ProposalPreview metadata;

    bool identityOk() const { return item.namesLot(lot); }
    bool operator==(const ReviewRow&) const = default;
};

/// A batch held against the server at one moment. It never changes: a new reading makes a new one.
class BatchReview {
public:
    BatchReview(const CombinedBatch& batch, const BatchPreviews& previews, const LiveLots& live);

    /// In the batch's order.
    const QList<ReviewRow>& rows() const { return m_rows; }
    /// The candidates whose lots still have the identity that the export showed.
    const Proposals& safe() const { return m_safe; }

    /// The lots that already hold the HTTPS datasheet link that is proposed for them.
    QList<StockLot> alreadyPdfLots() const;

    struct DatasheetLots {
        QList<StockLot> confirmed;
        /// Lots whose identity or link was not the expected one.
        qsizetype skipped = 0;
    };
    /// The lots whose datasheets are to be queued once `applied` has been written, as they stand in `after`.
    DatasheetLots datasheetLots(const Proposals& applied, const LiveLots& after) const;

private:
    QList<ReviewRow> m_rows;
    Proposals m_safe;
};

} // namespace dizur
