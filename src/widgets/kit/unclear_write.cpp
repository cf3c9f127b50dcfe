#include "widgets/kit/unclear_write.h"

#include "core/text.h"

namespace dizur {

Task<> UnclearWrite::settle(std::optional<Error> failure, Reload reload)
{
    if (!failure) {
        m_unclear = false;
        co_return;
    }
    if (!failure->isOutcomeUnknown())
        throw *failure;
    Error told(joinSentences(failure->message(), m_consequence), failure->kind());
    told.setOutcomeUnknown();
    m_unclear = true;
    if (reload)
        co_await failureOf(reload());
    throw told;
}

} // namespace dizur
