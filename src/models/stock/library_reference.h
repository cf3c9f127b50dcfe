#pragma once

#include "core/json.h"

namespace dizur {

/// An entry of the technical reference library: a specification, a datasheet link or a purchase link of one item.
class LibraryReference : public Record {
public:
    using Record::Record;

    Id id() const { return m_json["id"].optTruncated().value_or(0); }
    /// A stock section's key.
    QString section() const { return m_json["section"].text(); }
    std::optional<Id> itemId() const { return m_json["item_id"].optTruncated(); }
    QString kind() const { return m_json["kind"].text(); }
    bool isSpecification() const { return kind() == u"specification"; }
    bool isDatasheet() const { return kind() == u"datasheet"; }
    bool isPurchaseLink() const { return kind() == u"purchase_link"; }
    bool isFavorite() const { return m_json["source"]["favorite"].isTrue(); }

    /// The item as it was when the reference was attached.
    const Json& identity() const { return m_json["identity"]; }
    /// True unless the record says in so many words that the item is unchanged.
    bool identityChanged() const { return !m_json["identity_changed"].isFalse(); }
    [[nodiscard]] LibraryReference withIdentityChanged(bool changed) const
    {
        return LibraryReference(m_json.with("identity_changed", changed));
    }

    const Json& reference() const { return m_json["reference"]; }
    QString label() const { return reference()["label"].text(); }
    QString value() const { return reference()["value"].text(); }
    QString unit() const { return reference()["unit"].text(); }
    QString conditions() const { return reference()["conditions"].text(); }
    QString title() const { return reference()["title"].text(); }
    QString supplier() const { return reference()["supplier"].text(); }
    QString supplierPartNumber() const { return reference()["supplier_part_number"].text(); }
    QString manufacturerPartNumber() const { return reference()["manufacturer_part_number"].text(); }

    const Json& evidence() const { return reference()["evidence"]; }
    /// "exact", "family" or something weaker.
    QString match() const { return evidence()["match"].text(); }
    QString checkedAt() const { return evidence()["checked_at"].text(); }
    QString evidenceDescription() const { return evidence()["description"].text(); }
    QString evidenceUrl() const { return evidence()["url"].text(); }
};

} // namespace dizur
