#pragma once

#include "core/text.h"

namespace dizur {

/// A server address without the blanks around it and the slashes after it, which make no other server of it.
inline QString bareAddress(const QString& address)
{
    QString bare = trim(address);
    while (bare.endsWith(u'/'))
        bare.chop(1);
    return bare;
}

} // namespace dizur
