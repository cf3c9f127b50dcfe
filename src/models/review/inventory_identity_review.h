#pragma once

#include "core/json.h"

#include <QHash>

namespace dizur {

/// Reads the file of an outside audit, and refuses any step for which the lot or its status has moved since.
/// A malformed file or reply throws a format error; a lot that needs a new review throws a state error.
class InventoryIdentityReview {
public:
    /// The file's rows, unchanged.
    static JsonList parse(const QString& text, Id ownerId);

    /// The status row of each file row, by lot id.
    static QHash<Id, Json> validateStatus(const Json& reply, Id ownerId, const JsonList& rows);

    /// The state of the lot at the audit, as the status request takes it.
    static Json anchor(const Json& row);

    static bool canOpen(const Json& status);

    /// The state that a correction is bound to: the audit's, or that left by an undone correction.
    static Json correctionAnchor(const Json& row, const Json& statusRow);

    static void checkSameStatus(const Json& row, const Json& earlier, const Json& current);
    static void checkPreview(const Json& anchor, const Json& preview);

    /// "4.7 µF / 25 V".
    static QString valueText(const Json& fields);
};

} // namespace dizur
