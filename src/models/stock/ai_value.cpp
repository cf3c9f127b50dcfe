/*
 * Indexes machine-read values by lot so that active can look one up, and joins number and unit
 * into a label.
 */
#include "models/stock/ai_value.h"

#include "core/text.h"

namespace dizur {

QString AiValue::label() const
{
    return trim(displayNumber() + u' ' + displayUnit());
}

AiValues::AiValues(const QList<AiValue>& values)
{
    for (const AiValue& value : values) {
        // Values without a lot id are left out; insert replaces an earlier one.
        if (const auto lotId = value.lotId())
            m_byLot.insert(*lotId, value);
    }
}

std::optional<AiValue> AiValues::active(std::optional<Id> lotId) const
{
    const auto found = lotId ? m_byLot.constFind(*lotId) : m_byLot.cend();
    if (found == m_byLot.cend() || found->isDismissed())
        return std::nullopt;
    return *found;
}

} // namespace dizur
