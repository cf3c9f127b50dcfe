#include "services/api/server_reachability.h"

namespace dizur {
namespace {

std::optional<bool> reachable;

} // namespace

std::optional<bool> serverReachable()
{
    return reachable;
}

void setServerReachable(std::optional<bool> value)
{
    reachable = value;
}

} // namespace dizur
