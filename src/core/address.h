#pragma once

#include <QString>

namespace dizur {

/// A server address that a path can be appended to. Only one slash is removed.
inline QString withoutTrailingSlash(const QString& address)
{
    return address.endsWith(u'/') ? address.chopped(1) : address;
}

} // namespace dizur
