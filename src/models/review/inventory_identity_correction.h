#pragma once

#include "core/json.h"

#include <QMap>

namespace dizur {

/// Checks the server's replies while one lot gets a corrected identity. Every refusal is a format error.
class InventoryIdentityCorrection {
public:
    /// The text of each of the 18 identity fields, by key.
    using Form = QMap<QString, QString>;

    /// The preview, unchanged.
    static Json validatePreview(const Json& preview, Id lotId, Id componentId);

    /// The result, unchanged. After a refusal the server may have applied the correction: never retry by itself.
    static Json validateResult(const Json& result, const Json& preview, const Json& sentMetadata);

    /// The 21 values to send. A corrected identity starts without links and price.
    static Json metadata(const Form& form);

    /// "split" or "single", of a preview or a result.
    static QString mode(const Json& reply) { return reply["mode"].text(u"split"_s); }
};

} // namespace dizur
