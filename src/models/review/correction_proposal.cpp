/*
 * Joins the rows of the server's preview to the items of the imported document by lot id, and
 * turns each pair into texts for display and search. The row supplies status, token and changes;
 * the document supplies names and evidence. After sending, the receipt is compared with the
 * proposals that were sent, using the same lot keys as the join.
 */
#include "models/review/correction_proposal.h"

#include "core/lists.h"
#include "core/text.h"

#include <QHash>
#include <QSet>

namespace dizur {
namespace {

QString display(const Json& value)
{
    return orElse(value.text(), u"(tomt)"_s);
}

QString fieldLabel(const QString& field)
{
    static const QHash<QString, QString> labels{{u"name"_s, u"Namn"_s}, {u"category"_s, u"Kategori"_s},
        {u"part_number"_s, u"Artikelnummer"_s}, {u"notes"_s, u"Beskrivning"_s}};
    // A field without a label is shown under its own key.
    return labels.value(field, field);
}

QString sourceText(const Json& evidence)
{
    return u"Källa ("_s + evidence["checked_at"].text() + u"): "_s + evidence["description"].text() + u'\n'
        + evidence["url"].text();
}

/// Equal for equal lot ids, 5 and 5.0 included; an integer stays exact, however large.
QString lotKey(const Json& lotId)
{
    // Integers do not pass through a double, which would merge neighbouring ids above 2^53.
    if (lotId.isInt())
        return intText(lotId.asInt());
    return lotId.isNumber() ? numberText(lotId.asNumber()) : lotId.encode();
}

} // namespace

QList<CorrectionProposal> CorrectionProposal::listOf(const Json& document, const Json& preview)
{
    QHash<QString, Json> sources;
    // When the document names a lot twice, the later item replaces the earlier one.
    for (const Json& item : document["items"].asObjects())
        sources.insert(lotKey(item["lot_id"]), item);
    return mapped(preview["items"].asObjects(), [&](const Json& row) {
        // Called for its type check alone: absent changes pass as an empty list, while anything
        // else that is not a list of objects throws.
        row["changes"].orElse(Json::array()).asObjects();
        return CorrectionProposal(row, sources.value(lotKey(row["lot_id"])));
    });
}

std::pair<qsizetype, qsizetype> CorrectionProposal::checkReceipt(
    const Json& receipt, const QList<CorrectionProposal>& sent)
{
    // Proposals for the same lot count as one lot, but the fields of each are added up.
    QSet<QString> lots;
    qsizetype fields = 0;
    for (const CorrectionProposal& proposal : sent) {
        lots.insert(lotKey(proposal.m_row["lot_id"]));
        fields += proposal.m_row["changes"].size();
    }
    const QStringList applied = mapped(receipt["applied_lot_ids"].items(), lotKey);
    // The sizes are compared before the sets because a set would hide a repeated id: a receipt of
    // 5 and 5 for the single lot 5 has size 2 against 1 and is refused.
    if (applied.size() != lots.size() || QSet(applied.begin(), applied.end()) != lots
        || receipt["fields_audited"] != fields)
        throw Error::format(u"Serverns kvittens avviker från begäran."_s);
    return {lots.size(), fields};
}

bool CorrectionProposal::isSelectable() const
{
    // A proposal without its document item cannot be selected, even if the server put it up for
    // review with a token.
    return status() == u"review" && m_row["token"].isString() && m_row["changes"].size() > 0 && !m_source.isNull();
}

QString CorrectionProposal::title() const
{
    return u'#' + m_row["lot_id"].text() + u' ' + display(m_source["source_name"]);
}

QString CorrectionProposal::partNumber() const
{
    return display(m_source["source_part_number"]);
}

QList<CorrectionProposal::Change> CorrectionProposal::changes() const
{
    return mapped(m_row["changes"].items(), [this](const Json& change) {
        // Evidence belongs to a change when both name the same field, so one change may list
        // several sources or none.
        const auto supports = [&](const Json& evidence) { return evidence["field"] == change["field"]; };
        return Change{fieldLabel(change["field"].text()), display(change["old"]), display(change["new"]),
            mapped(filtered(m_source["evidence"].items(), supports), sourceText)};
    });
}

QString CorrectionProposal::searchText() const
{
    QStringList parts{m_row["lot_id"].text(), m_source["source_name"].text(), m_source["source_part_number"].text()};
    for (const Json& change : m_row["changes"].items())
        parts << change["field"].text() << change["old"].text() << change["new"].text();
    return (parts << reason()).join(u' ').toLower();
}

} // namespace dizur
