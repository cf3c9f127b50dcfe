#pragma once

#include "core/json.h"

/// The pure checks of the receipt protocol. Bad arguments are argument errors, and bad answers state errors.
namespace dizur {

/// One stock change, as the save journal stored it.
struct JournaledRequest {
    /// "create", "from-component" or "adjust".
    QString operation;
    Id workshopId = 0;
    /// The lot for "adjust"; otherwise the workshop.
    Id targetId = 0;
    /// JSON with a `request_id`. It is sent unchanged, since the server hashes these very bytes.
    QString body;
};

/// One picture of a journaled request.
struct ImageTarget {
    Id workshopId = 0;
    QString requestId;
    /// From 0 to 499.
    qint64 position = 0;
    Id lotId = 0;
    /// The server's hash of the request.
    QString parentSha256;
    QString imageSha256;
    /// At most 20 MiB.
    qint64 size = 0;
};

/// The `status` of a comparison.
namespace receipt_status {
inline const QString matches = u"historical_receipt_matches"_s;
inline const QString missing = u"missing_unknown"_s;
inline const QString mismatch = u"historical_receipt_mismatch"_s;
} // namespace receipt_status

bool isCapability(const Json& answer, Id workshop);
bool isImageCapability(const Json& answer, Id workshop);
bool isLotReceipt(const Json& receipt);

void checkSendable(const JournaledRequest& request, const QString& epoch);
void checkComparable(const JournaledRequest& request, const QString& requestId);
void checkImageTarget(const ImageTarget& target);

/// Each gives the answer unchanged.
Json validateReceiptComparison(const Json& answer, const JournaledRequest& request, const QString& requestId);
Json validateInventoryImageReceipt(const Json& answer, const ImageTarget& target);
Json validateImageComparison(const Json& answer, const ImageTarget& target);

} // namespace dizur
