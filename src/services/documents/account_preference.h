#pragma once

#include "core/json.h"
#include "services/documents/is_current.h"

namespace dizur {

/// A state error once the account that asked for a change is gone.
void requireSameAccount(const IsCurrent& isCurrent);

/// The JSON that a preference holds as text; null when it is missing, malformed or longer than `maxLength`.
Json jsonPreference(const QString& key, std::optional<qsizetype> maxLength = {});

} // namespace dizur
