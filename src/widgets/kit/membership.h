#pragma once

#include "widgets/kit/value.h"

namespace dizur {

/// Whether a QSet or a std::set holds the key, as the state of a checkbox or an expander.
template <class Set>
Bound<bool> membership(Set& set, typename Set::key_type key)
{
    const auto change = [&set, key](bool isMember) {
        if (isMember)
            set.insert(key);
        else if (const auto found = set.find(key); found != set.end())
            set.erase(found);
    };
    return bound([&set, key] { return set.contains(key); }, change);
}

} // namespace dizur
