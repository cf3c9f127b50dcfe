#include "widgets/kit/unclear_write.h"

namespace dizur {

QString followedBy(const QString& message, const QString& consequence)
{
    const bool isSentence = message.endsWith(u'.') || message.endsWith(u'!') || message.endsWith(u'?');
    return message + (isSentence ? u" "_s : u". "_s) + consequence;
}

Task<> UnclearWrite::settle(std::optional<Error> failure, Reload reload)
{
    if (!failure) {
        m_unclear = false;
        co_return;
    }
    if (!failure->isOutcomeUnknown())
        throw *failure;
    Error told(followedBy(failure->message(), m_consequence), failure->kind());
    told.setOutcomeUnknown();
    m_unclear = true;
    if (reload)
        co_await failureOf(reload());
    throw told;
}

} // namespace dizur
