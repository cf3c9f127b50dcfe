/*
 * Declares the calls that judge and mend stock data, from the AI value of a single lot to batches
 * for a whole workshop. Single-value changes give back the value as an AiValue, while batch and
 * duplicate calls mostly give plain JSON.
 */
#pragma once

#include "models/stock/ai_value.h"
#include "services/api/api_request.h"

namespace dizur {

// The input of correctInventoryAiValue(), which sends every field. One left at its default goes
// out as 0 or an empty string and is not skipped.
struct AiValueCorrection {
    Id componentId = 0;
    qint64 expectedRevision = 0;
    QString kind;
    QString number;
    QString unit;
};

/// The quality of the stock data: AI values, imported batches and corrections, and duplicates.
class ReviewApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    // Empty when the lot has no AI value, while a failed read throws.
    Task<std::optional<AiValue>> getInventoryAiValue(Id lot) const;
    /// Reads every page.
    Task<QList<AiValue>> listInventoryAiValues(Id workshop) const;
    Task<AiValue> suggestInventoryAiValue(Id lot, Id component, const QString& marking) const;
    Task<AiValue> correctInventoryAiValue(Id lot, const AiValueCorrection& correction) const;
    Task<AiValue> dismissInventoryAiValue(Id lot, Id component, qint64 expectedRevision) const;

    // The previews take no approvals. The matching apply call needs the same batch and the ids of
    // the lots that were approved.
    Task<Json> previewInventoryAiBatch(Id workshop, const Json& batch) const;
    Task<Json> applyInventoryAiBatch(Id workshop, const Json& batch, const QList<Id>& approvedLots) const;
    Task<Json> previewInventoryMetadataBatch(Id workshop, const Json& batch) const;
    Task<Json> applyInventoryMetadataBatch(Id workshop, const Json& batch, const QList<Id>& approvedLots) const;
    Task<Json> previewInventoryCorrections(Id workshop, const QString& jsonText) const;
    Task<Json> applyInventoryCorrections(Id workshop, const Json& batch, const QStringList& tokens) const;

    Task<Json> scanInventoryDuplicates(Id workshop) const;
    Task<Json> mergeInventoryComponents(
        Id workshop, Id target, const QList<Id>& sources, const Json& expectedRevisions) const;
    // The two ids are sent in the order given, without sorting or comparing them.
    Task<> markInventoryDuplicatesSeparate(Id workshop, Id componentA, Id componentB) const;
    Task<Json> inventoryIdentityReviewStatus(Id workshop, const JsonList& rows) const;
};

} // namespace dizur
