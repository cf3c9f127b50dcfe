#include "platform/prompt_sending.h"

namespace dizur {

// Windows has no documented way to find the sockets that Qt opened, so they keep the system's way of sending.
void sendPromptlyTo(quint16) {}

} // namespace dizur
