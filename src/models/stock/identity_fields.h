#pragma once

#include "core/numbers.h"

#include <QStringList>

#include <span>

namespace dizur {

/// One of the fields that say which component a lot holds.
struct IdentityField {
    enum class Kind { Text, SignedReal, Real, Integer };

    QString key;
    QString label;
    Kind kind = Kind::Text;
};

/// The 18 identity fields in the order of forms and requests.
std::span<const IdentityField> identityFields();

/// What a field says beneath its text: invalidNumberMessage() when a number field holds what is no number of its
/// kind (a whole one for Integer, and none below zero but for SignedReal), and nothing for a blank or a text field.
QString identityFieldRefusal(const IdentityField& field, QStringView text);

/// `datasheet_url`, `purchase_url` and `estimated_new_price`.
const QStringList& linkKeys();

/// The keys of the identity fields, then the link keys.
const QStringList& metadataKeys();

/// The server's generation of the stock: a number, a dash and 32 hexadecimal digits.
bool isInventoryEpoch(const QString& text);

} // namespace dizur
