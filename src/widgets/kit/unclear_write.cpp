#include "widgets/kit/unclear_write.h"

#include "core/text.h"
#include "widgets/kit/dialog.h"

namespace dizur {

Task<> UnclearWrite::askBeforeRepeating(Surface& asker)
{
    if (!m_unclear)
        co_return;
    const bool again = co_await confirm(asker, u"Spara igen?"_s,
        u"Det förra försöket kan redan vara sparat. Kontrollera listan först: sparas det igen kan det finnas två."_s,
        u"Spara igen"_s);
    if (!again)
        throw *m_unclear;
}

Task<> UnclearWrite::settle(std::optional<Error> failure, Reload reload)
{
    if (!failure) {
        m_unclear.reset();
        co_return;
    }
    if (!failure->isOutcomeUnknown())
        throw *failure;
    Error told(joinSentences(failure->message(), m_consequence), failure->kind());
    told.setOutcomeUnknown();
    m_unclear = told;
    if (reload)
        co_await failureOf(reload());
    throw told;
}

} // namespace dizur
