#pragma once

#include "core/json.h"

class QDate;

namespace dizur {

/// An https address with a host, and without a user name that could pass for one.
bool isPlainHttpsLink(const QString& address);

/// A purchase link as it stands in its form.
struct PurchaseLinkDraft {
    using Field = QString PurchaseLinkDraft::*;

    QString supplier;
    QString url;
    QString manufacturerPartNumber;
    QString supplierPartNumber;
    QString checkedAt;
    QString description;
    QString match;

    /// From a library entry's reference, or from null for a new link.
    static PurchaseLinkDraft of(const Json& reference);

    /// What is wrong with the field; empty when it may be saved.
    QString validate(Field field, QDate today) const;
    bool isValid(QDate today) const;

    /// As the server takes it.
    Json link() const;
};

} // namespace dizur
