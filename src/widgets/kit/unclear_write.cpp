#include "widgets/kit/unclear_write.h"

#include "widgets/kit/dialog.h"

namespace dizur {

QString followedBy(const QString& message, const QString& consequence)
{
    const bool isSentence = message.endsWith(u'.') || message.endsWith(u'!') || message.endsWith(u'?');
    return message + (isSentence ? u" "_s : u". "_s) + consequence;
}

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
    Error told(followedBy(failure->message(), m_consequence), failure->kind());
    told.setOutcomeUnknown();
    m_unclear = told;
    if (reload)
        co_await failureOf(reload());
    throw told;
}

} // namespace dizur
