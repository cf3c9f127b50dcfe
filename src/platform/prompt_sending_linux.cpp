/*
 * Walks the descriptors that Linux lists for this process and sets TCP_NODELAY on the stream
 * sockets whose peer has the given port. The option belongs to a socket, so connections opened
 * after a call are not covered by it.
 */
#include "platform/prompt_sending.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/socket.h>

#include <cstdlib>

namespace dizur {
namespace {

// Empty for a socket with no peer, such as one that listens or is still connecting, and for
// families other than IPv4 and IPv6.
std::optional<quint16> peerPortOf(int descriptor)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return std::nullopt;
    if (peer.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    if (peer.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
    return std::nullopt;
}

} // namespace

void sendPromptlyTo(quint16 port)
{
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return;
    // A descriptor that another thread closes meanwhile, or that is no socket, only fails these calls.
    while (const dirent* entry = readdir(descriptors)) {
        const int descriptor = std::atoi(entry->d_name);
        int type = 0;
        socklen_t size = sizeof type;
        // The names "." and ".." must be skipped first, as atoi() would make them descriptor 0. An
        // empty peer port differs from any number, so local stream sockets are passed over too.
        if (entry->d_name[0] == '.' || getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &size) != 0
            || type != SOCK_STREAM || peerPortOf(descriptor) != port)
            continue;
        const int on = 1;
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    closedir(descriptors);
}

} // namespace dizur
