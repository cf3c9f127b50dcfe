/*
 * Rebuilds the confirmed lots from their stored JSON text, and drops them all when a single value
 * is no number.
 */
#include "models/bom/saved_bom.h"

namespace dizur {

MatchOverrides MatchOverrides::decode(const QString& text)
{
    const Json stored = Json::tryParse(text.toUtf8()).value_or(Json());
    MatchOverrides overrides;
    for (const auto& [key, lot] : stored.members()) {
        if (!lot.isNumber())
            return {};
        overrides.confirm(key, *lot.optTruncated());
    }
    return overrides;
}

} // namespace dizur
