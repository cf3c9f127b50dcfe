/*
 * Compares stock items with document links through a shared item key, and uses that key to confirm
 * that a link was made or removed.
 */
#include "models/documents/stock_item_identity.h"

#include "core/lists.h"

namespace dizur {

bool StockItemIdentity::belongsTo(Id owner, const QString& section) const
{
    // The integer test means that itemId(), and the key built from it, can be read afterwards
    // without a type error.
    return m_json["owner_id"] == owner && m_json["section"] == section && m_json["item_id"].isInt();
}

QString StockItemIdentity::searchText() const
{
    return QStringList{name(), partNumber(), intText(itemId())}.join(u' ').toLower();
}

QSet<QString> linkedItemKeys(const TechnicalDocument& document)
{
    const QStringList keys = mapped(filtered(document.links(), &DocumentLink::isCurrent), &DocumentLink::itemKey);
    return {keys.begin(), keys.end()};
}

bool confirmsLink(const TechnicalDocument& reply, const TechnicalDocument& document, const StockItemIdentity& item)
{
    return reply.is(document.version()) && linkedItemKeys(reply).contains(item.itemKey());
}

bool confirmsRemoval(const TechnicalDocument& reply, const TechnicalDocument& document, const DocumentLink& link)
{
    // All links are searched, not just the current ones: a link that is listed but no longer
    // current has not been removed.
    return reply.is(document.version()) && reply.listsItsLinks()
        && !mapped(reply.links(), &DocumentLink::itemKey).contains(link.itemKey());
}

} // namespace dizur
