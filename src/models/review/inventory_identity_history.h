#pragma once

#include "core/json.h"

namespace dizur {

/// Checks a lot's correction history, the preview of an undo and its result. Each gives the reply back unchanged,
/// or throws a format error.
class InventoryIdentityHistory {
public:
    static Json history(const Json& reply, Id lotId, Id componentId);

    /// `historyReply` is the whole history, which is checked again.
    static Json preview(const Json& reply, const Json& historyReply);

    /// After a refusal the server may have performed the undo: never retry by itself.
    static Json result(const Json& reply, const Json& undoPreview);

    /// The 21 metadata keys.
    static const QStringList& keys();
};

} // namespace dizur
