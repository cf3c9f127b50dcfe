/*
 * Forwards a navigation request to the current Destinations service; the system default has no
 * screens and throws.
 */
#include "widgets/navigation/destinations.h"

namespace dizur {

Destinations& Destinations::system()
{
    throw std::logic_error("no shell is running");
}

Task<bool> go(Surface& opener, const AppSettings& settings, Destination destination)
{
    return Destinations::get().open(opener, settings, std::move(destination));
}

} // namespace dizur
