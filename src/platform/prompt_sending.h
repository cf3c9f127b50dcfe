#pragma once

#include <QtGlobal>

namespace dizur {

/// Has this process's TCP connections to `port` send each write at once, rather than hold back what does not fill a
/// segment until the peer has acknowledged what went before. A server acknowledges late on purpose, by 40 ms or more,
/// so without this each request body that Qt writes in several blocks waits that long. The bytes sent stay the same.
/// Qt's HTTP stack has no setting for it, so the connections are found among the process's own; where the system
/// gives no way to find them, this does nothing.
void sendPromptlyTo(quint16 port);

} // namespace dizur
