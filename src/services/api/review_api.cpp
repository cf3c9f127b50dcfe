/*
 * Reads, suggests, corrects and dismisses AI values of stock lots, and handles batches,
 * corrections and duplicates for a whole workshop. Larger changes come as a preview and an apply
 * call, and nothing is remembered between them, so the caller hands the batch over again. Calls
 * that act on one AI value name the lot in the path and check the answer against `lot_id`. Most
 * failures are given the state kind, but the three duplicate calls leave the kind at its default.
 */
#include "services/api/review_api.h"

namespace dizur {

Task<std::optional<AiValue>> ReviewApi::getInventoryAiValue(Id lot) const
{
    const Json value = co_await get("/api/inventory/{}/ai-value", {lot})
                           .answersFor(lot, "lot_id")
                           .fallback(u"Kunde inte läsa AI-värdet"_s, Error::Kind::State)
                           .json();
    // A null answer means that the lot has no AI value, which is a normal result and no error.
    // That is why the answer is read as plain JSON and not as a record.
    co_return value.isNull() ? std::nullopt : std::optional(AiValue(value.asObject()));
}

Task<QList<AiValue>> ReviewApi::listInventoryAiValues(Id workshop) const
{
    constexpr qsizetype pageSize = 1000;
    const ApiRequest request = get("/api/workshops/{}/inventory/ai-values", {workshop})
                                   .query("limit", pageSize)
                                   .fallback(u"Kunde inte läsa AI-tolkade värden"_s, Error::Kind::State);
    QList<AiValue> values;
    // The bound is tested before each page and not after, so with full pages the last request has
    // offset 100,000. A short page there still gives a result of up to 100,999 values, while a
    // full one ends in the error below.
    while (values.size() <= 100'000) {
        // Each page starts from a fresh copy of the request, so it carries one offset and not
        // those of earlier pages too. The offset is the number of values read so far: 2,300 values
        // are read at 0, 1000 and 2000.
        const QList<AiValue> page = co_await ApiRequest(request).query("offset", values.size()).recordList<AiValue>();
        values += page;
        // A page that is not full is taken as the last. With exactly 2,000 values a third, empty
        // page ends the loop. This relies on the server filling pages of 1000, since a smaller cap
        // there would look like the end.
        if (page.size() < pageSize)
            co_return values;
    }
    throw Error::state(u"För många AI-värden för denna klient"_s);
}

Task<AiValue> ReviewApi::suggestInventoryAiValue(Id lot, Id component, const QString& marking) const
{
    // The marking is always sent with the statement that the marking standard applies, so a caller
    // should not use this for markings where that does not hold.
    return post("/api/inventory/{}/ai-value/suggest", {lot})
        .body({{"component_id", component}, {"marking", marking}, {"marking_standard_applies", true}})
        .answersFor(lot, "lot_id")
        .fallback(u"Kunde inte skapa tolkningsförslag"_s, Error::Kind::State)
        .record<AiValue>();
}

Task<AiValue> ReviewApi::correctInventoryAiValue(Id lot, const AiValueCorrection& correction) const
{
    // The revision the caller last saw goes along with the new value, so the server can tell a
    // correction built on outdated data. The number is sent as text, exactly as given.
    return put("/api/inventory/{}/ai-value", {lot})
        .body({{"component_id", correction.componentId}, {"expected_revision", correction.expectedRevision},
            {"kind", correction.kind}, {"number", correction.number}, {"unit", correction.unit}})
        .answersFor(lot, "lot_id")
        .fallback(u"Kunde inte rätta AI-värdet"_s, Error::Kind::State)
        .record<AiValue>();
}

Task<AiValue> ReviewApi::dismissInventoryAiValue(Id lot, Id component, qint64 expectedRevision) const
{
    // Sends no value, just the component and the expected revision, which must be the one the
    // caller has seen.
    return post("/api/inventory/{}/ai-value/dismiss", {lot})
        .body({{"component_id", component}, {"expected_revision", expectedRevision}})
        .answersFor(lot, "lot_id")
        .fallback(u"Kunde inte avfärda AI-värdet"_s, Error::Kind::State)
        .record<AiValue>();
}

Task<Json> ReviewApi::previewInventoryAiBatch(Id workshop, const Json& batch) const
{
    return post("/api/workshops/{}/inventory/ai-values/batch-preview", {workshop})
        .body(batch)
        .fallback(u"Kunde inte granska AI-kompletteringen"_s, Error::Kind::State)
        .object();
}

Task<Json> ReviewApi::applyInventoryAiBatch(Id workshop, const Json& batch, const QList<Id>& approvedLots) const
{
    // The whole batch is sent again together with the approved lots. An empty approval list is not
    // stopped here and goes out as an empty array.
    return post("/api/workshops/{}/inventory/ai-values/batch-apply", {workshop})
        .body({{"batch", batch}, {"approved_lot_ids", Json::arrayOf(approvedLots)}})
        .fallback(u"Kunde inte importera AI-värdena"_s, Error::Kind::State)
        .object();
}

Task<Json> ReviewApi::previewInventoryMetadataBatch(Id workshop, const Json& batch) const
{
    return post("/api/workshops/{}/inventory/metadata/batch-preview", {workshop})
        .body(batch)
        .fallback(u"Kunde inte förhandsgranska metadata"_s, Error::Kind::State)
        .object();
}

Task<Json> ReviewApi::applyInventoryMetadataBatch(Id workshop, const Json& batch, const QList<Id>& approvedLots) const
{
    return post("/api/workshops/{}/inventory/metadata/batch-apply", {workshop})
        .body({{"batch", batch}, {"approved_lot_ids", Json::arrayOf(approvedLots)}})
        .fallback(u"Metadataimporten avvisades"_s, Error::Kind::State)
        .object();
}

Task<Json> ReviewApi::previewInventoryCorrections(Id workshop, const QString& jsonText) const
{
    // The preview sends the text as it was given, while applyInventoryCorrections() takes parsed
    // JSON and nests it under `batch`.
    return post("/api/workshops/{}/inventory/corrections/preview", {workshop})
        .jsonText(jsonText)
        .fallback(u"Korrigeringsgranskning misslyckades"_s, Error::Kind::State)
        .object();
}

Task<Json> ReviewApi::applyInventoryCorrections(Id workshop, const Json& batch, const QStringList& tokens) const
{
    // The confirmation is always true, so the caller must have the user's consent before calling.
    return post("/api/workshops/{}/inventory/corrections/apply", {workshop})
        .body({{"batch", batch}, {"tokens", Json::arrayOf(tokens)}, {"confirmed", true}})
        .fallback(u"Korrigeringen avvisades"_s, Error::Kind::State)
        .object();
}

Task<Json> ReviewApi::scanInventoryDuplicates(Id workshop) const
{
    return get("/api/workshops/{}/inventory/duplicates", {workshop})
        .fallback(u"Kunde inte kontrollera dubbletter"_s)
        .object();
}

Task<Json> ReviewApi::mergeInventoryComponents(
    Id workshop, Id target, const QList<Id>& sources, const Json& expectedRevisions) const
{
    // The target is the component that the sources are merged into. The revisions are passed on as
    // given, without being matched against the ids here.
    return post("/api/workshops/{}/inventory/merge-components", {workshop})
        .body({{"target_component_id", target}, {"source_component_ids", Json::arrayOf(sources)},
            {"expected_revisions", expectedRevisions}})
        .fallback(u"Kunde inte slå ihop dubbletterna"_s)
        .object();
}

Task<> ReviewApi::markInventoryDuplicatesSeparate(Id workshop, Id componentA, Id componentB) const
{
    // Can record just the decision that two components are separate. Joining them goes through
    // mergeInventoryComponents().
    return post("/api/workshops/{}/inventory/duplicate-decisions", {workshop})
        .body({{"component_a_id", componentA}, {"component_b_id", componentB}, {"decision", "separate"}})
        .fallback(u"Kunde inte spara dubblettbeslutet"_s)
        .done();
}

Task<Json> ReviewApi::inventoryIdentityReviewStatus(Id workshop, const JsonList& rows) const
{
    // A status is asked for with POST because the rows travel in the body. This is the one call
    // here that sets its own timeout.
    return post("/api/workshops/{}/inventory/identity-review/status", {workshop})
        .body({{"rows", rows}})
        .timeout(45s)
        .fallback(u"Identitetsgranskningen kunde inte läsas"_s, Error::Kind::State)
        .object();
}

} // namespace dizur
