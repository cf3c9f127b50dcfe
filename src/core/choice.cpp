/*
 * Finds choices by exact, case-sensitive key, searching from the front, so the first of several
 * equal keys gives the label.
 */
#include "core/choice.h"

#include <algorithm>

namespace dizur {

std::optional<QString> labelOf(Choices choices, const QString& key)
{
    const auto found = std::ranges::find(choices, key, &Choice::key);
    return found == choices.end() ? std::nullopt : std::optional(found->label);
}

bool hasChoice(Choices choices, const QString& key)
{
    return std::ranges::find(choices, key, &Choice::key) != choices.end();
}

} // namespace dizur
