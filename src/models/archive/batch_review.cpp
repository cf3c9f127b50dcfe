/*
 * Joins each item of a batch with the server's two previews and the live lot by lot id, and
 * decides which proposals may be written and whose datasheets may follow. BatchPreviews::add has
 * to fill the previews before a BatchReview is built, because the constructor copies what it needs
 * into its rows. The later queries read those rows, and datasheetLots also compares them with lots
 * read after the write.
 */
#include "models/archive/batch_review.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {
namespace {

bool isHttps(const QString& link)
{
    return link.startsWith(u"https://");
}

} // namespace

// A lot with both kinds of proposal appears once here, while size() counts it twice.
LotIds Proposals::lots() const
{
    LotIds all = ai;
    all.insert(metadata.begin(), metadata.end());
    return all;
}

// The range algorithm needs both sides sorted, which std::set guarantees. An empty `others` is
// included in anything.
bool Proposals::includes(const Proposals& others) const
{
    return std::ranges::includes(ai, others.ai) && std::ranges::includes(metadata, others.metadata);
}

QString ProposalPreview::statusLabel() const
{
    if (isCandidate())
        return u"Säker"_s;
    if (isAlreadyEqual())
        return u"Redan samma"_s;
    return m_json["status"] == "blocked" ? u"Spärrad"_s : u"Inget förslag"_s;
}

QStringList ProposalPreview::changeLines() const
{
    return mapped(m_json["changes"].objects(), [](const Json& change) -> QString {
        const QString unset = u"Ej angivet"_s;
        return change["field"].text() + u": "_s + change["old"].text(unset) + u" → "_s + change["new"].text(unset);
    });
}

// Rows without an integer lot id are passed over. When a lot occurs twice in the reply, the later
// row replaces the earlier one.
void BatchPreviews::add(ProposalKind kind, const Json& reply)
{
    for (const Json& row : reply["items"].asArray()) {
        if (const auto lot = row["lot_id"].optInt())
            (kind == ProposalKind::AiValue ? ai : metadata).insert(*lot, ProposalPreview(row));
    }
}

BatchReview::BatchReview(const CombinedBatch& batch, const BatchPreviews& previews, const LiveLots& live)
{
    for (const BatchItem& item : batch.items) {
        const Id id = item.lotId();
        // A lot or preview that is not found becomes an empty one here. An empty lot then fails
        // identityOk, since a parsed item has a positive component id.
        const ReviewRow row{item, live.value(id), previews.ai.value(id), previews.metadata.value(id)};
        if (row.ai.isCandidate() && item.hasAiValue() && row.identityOk())
            m_safe.ai.insert(id);
        if (row.metadata.isCandidate() && item.hasMetadata() && row.identityOk())
            m_safe.metadata.insert(id);
        m_rows.append(row);
    }
}

QList<StockLot> BatchReview::alreadyPdfLots() const
{
    // The server's verdict is not enough by itself: the live lot must also hold exactly the
    // proposed link.
    const auto holdsLink = [](const ReviewRow& row) {
        const Json& link = row.item.proposedDatasheetUrl();
        return isHttps(link.text()) && row.metadata.isAlreadyEqual() && row.identityOk()
            && row.lot["datasheet_url"] == link;
    };
    return mapped(filtered(m_rows, holdsLink), &ReviewRow::lot);
}

BatchReview::DatasheetLots BatchReview::datasheetLots(const Proposals& applied, const LiveLots& after) const
{
    DatasheetLots result;
    const LotIds written = applied.lots();
    for (const ReviewRow& row : m_rows) {
        const Id id = row.item.lotId();
        const StockLot now = after.value(id);
        // Identity is tested against the lot as it stands after the write, not against the copy in
        // the row.
        const bool identityOk = row.item.namesLot(now);
        const bool alreadyEqual = identityOk && (row.ai.isAlreadyEqual() || row.metadata.isAlreadyEqual());
        // The proposed link is expected only if this lot's metadata was applied. If an item
        // proposes B over A and only its AI value was applied, the expected link is still A.
        const Json proposed = applied.metadata.contains(id) ? row.item.proposedDatasheetUrl() : Json();
        const QString link = proposed.orElse(row.lot["datasheet_url"]).rowText();
        // Lots that were neither written nor already equal, or that have no HTTPS link, count
        // neither as confirmed nor as skipped.
        if (!(written.contains(id) || alreadyEqual) || !isHttps(link))
            continue;
        if (identityOk && now.datasheetUrl() == link)
            result.confirmed.append(now);
        else
            ++result.skipped;
    }
    return result;
}

} // namespace dizur
