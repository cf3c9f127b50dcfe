#pragma once

#include "core/text.h"

namespace dizur {

/// What ties together all AI turns for as long as a project is open.
struct AiSession {
    const QString id = newUuid();
};

} // namespace dizur
