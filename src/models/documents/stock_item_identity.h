#pragma once

#include "models/documents/technical_document.h"

namespace dizur {

/// A stock item that a document can be linked to. It goes back to the server whole, as proof of what the user saw.
class StockItemIdentity : public Record {
public:
    using Record::Record;

    bool belongsTo(Id owner, const QString& section) const;

    QString section() const { return m_json["section"].text(); }
    Id itemId() const { return m_json["item_id"].asInt(); }
    QString name() const { return m_json["source_name"].text(); }
    QString partNumber() const { return m_json["source_part_number"].text(); }

    /// The same as DocumentLink::itemKey().
    QString itemKey() const { return section() + u':' + intText(itemId()); }
    /// Lower-cased.
    QString searchText() const;
};

/// The items that a document has a current link to. A link that needs review does not count.
QSet<QString> linkedItemKeys(const TechnicalDocument& document);

/// Whether `reply` is the same version of the document, now with or without the link.
bool confirmsLink(const TechnicalDocument& reply, const TechnicalDocument& document, const StockItemIdentity& item);
bool confirmsRemoval(const TechnicalDocument& reply, const TechnicalDocument& document, const DocumentLink& link);

} // namespace dizur
