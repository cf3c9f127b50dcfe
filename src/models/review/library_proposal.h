#pragma once

#include "models/stock/library_reference.h"

namespace dizur {

/// A reference that an imported document proposes for a stock item, as the server's preview judges it.
class LibraryProposal : public Record {
public:
    using Record::Record;

    /// The rows of a preview; a type error when one lacks its token, its reference or the evidence for that.
    static QList<LibraryProposal> listOf(const Json& preview);

    QString token() const { return m_json["token"].text(); }
    QString status() const { return m_json["status"].text(); }
    bool needsReview() const { return m_json["status"] == "review"; }
    QString itemId() const { return m_json["item_id"].text(); }
    bool isForSameItemAs(const LibraryProposal& other) const;
    /// What would be stored.
    LibraryReference reference() const;

    QString title() const;
    /// All that there is to judge it by, for a list in which the item is already named.
    QString description() const;
    QString searchText() const;
};

} // namespace dizur
