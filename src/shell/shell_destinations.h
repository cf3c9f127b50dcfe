#pragma once

#include "widgets/navigation/destinations.h"

namespace dizur {

/// In force for as long as it lives.
class ShellDestinations : public Destinations {
public:
    Task<bool> open(Surface& opener, AppSettings settings, Destination destination) override;
    View embed(const AppSettings& settings, const Embedded& part) override;

private:
    Replacement m_inForce{*this};
};

} // namespace dizur
