/*
 * Sorts an ended change into success, a known failure and an unknown outcome; only the last reads
 * the stored count again.
 */
#include "widgets/stock/count_change.h"

#include "core/text.h"

namespace dizur {

Task<bool> reportCountChange(TaskOwner& owner, std::optional<Error> failure, Reload reload, FailureText describe)
{
    if (!failure)
        co_return true;
    if (!failure->isOutcomeUnknown()) {
        owner.showMessage(describe ? describe(*failure) : failure->message());
        co_return false;
    }
    // Shown before the reload, so that the warning does not wait for it.
    owner.showMessage(joinSentences(failure->message(), u"Ändringen kan redan vara bokförd – kontrollera saldot."_s));
    co_await reload();
    co_return false;
}

} // namespace dizur
