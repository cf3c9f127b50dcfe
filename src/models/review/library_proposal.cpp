/*
 * Turns the server's preview of an import into proposals, and each proposal into the texts by
 * which a list shows and finds it. The shape of the rows is checked once, in listOf; title and
 * description then get their wording through the LibraryReference that reference builds.
 */
#include "models/review/library_proposal.h"

#include "core/text.h"
#include "models/stock/reference_texts.h"

namespace dizur {

QList<LibraryProposal> LibraryProposal::listOf(const Json& preview)
{
    const JsonList& rows = preview["items"].asObjects();
    for (const Json& row : rows) {
        // The results are dropped on purpose: the calls are there to throw when a value has the
        // wrong type.
        row["token"].asString();
        row["proposed"]["evidence"].asObject();
    }
    return records<LibraryProposal>(rows);
}

bool LibraryProposal::isForSameItemAs(const LibraryProposal& other) const
{
    return m_json["item_id"] == other["item_id"] && m_json["section"] == other["section"];
}

LibraryReference LibraryProposal::reference() const
{
    // The kind stands on the row and the content under proposed, so the two are joined here into
    // one reference.
    return LibraryReference(Json::object({{"kind", m_json["kind"]}, {"reference", m_json["proposed"]}}));
}

QString LibraryProposal::title() const
{
    return m_json["identity"]["source_name"].orElse(m_json["section"]).text() + u" · #"_s + itemId() + u" – "_s
        + trimEnd(referenceTitle(reference(), u" – "_s));
}

QString LibraryProposal::description() const
{
    const LibraryReference item = reference();
    const QString dot = u" · "_s;
    // A purchase link is known by the supplier's part number, other references by the
    // manufacturer's.
    const QString partNumber = item.isPurchaseLink() ? item.supplierPartNumber() : item.manufacturerPartNumber();
    const QString summary = item.isPurchaseLink() || item.isDatasheet()
        ? joinNonEmpty({referenceTitle(item), partNumber}, dot)
        : joinNonEmpty({referenceTitle(item), item.conditions()}, u" ");
    return summary + u"\nAngiven matchning: "_s + item.match() + dot + item.checkedAt() + u'\n'
        + item.evidenceDescription() + u'\n' + item.evidenceUrl();
}

QString LibraryProposal::searchText() const
{
    const Json& proposed = m_json["proposed"];
    const QStringList parts{m_json["identity"]["source_name"].text(), m_json["section"].text(), itemId(),
        proposed["label"].orElse(proposed["title"]).text(), proposed["supplier"].text(),
        proposed["manufacturer_part_number"].text()};
    // The text is in lower case, so a search term has to be lowered before it is compared.
    return parts.join(u' ').toLower();
}

} // namespace dizur
