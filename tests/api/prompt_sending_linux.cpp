/*
 * Checks through the kernel's socket options that the client's connections to the test server have
 * TCP_NODELAY set. A small GET opens a connection, and a POST of at least 100,000 bytes then has
 * to reuse it. The helper finds the sockets through Linux's /proc.
 */
#include "api_test.h"
#include "services/api/http_client.h"

#include <QDir>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace dizur {
namespace {

/// Whether each of this process's TCP connections to `port` sends at once.
QList<bool> promptnessOfConnectionsTo(quint16 port)
{
    QList<bool> result;
    // A socket's entry is a link to no real path, and QDir lists such links only with
    // QDir::System.
    for (const QString& name : QDir(u"/proc/self/fd"_s).entryList(QDir::System | QDir::Files)) {
        const int descriptor = name.toInt();
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        // Descriptors that are not connected sockets fail here and are skipped. A connection
        // accepted on `port` has the client's port as its peer, so only the connecting end
        // matches.
        if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET
            || ntohs(peer.sin_port) != port)
            continue;
        int prompt = 0;
        size = sizeof prompt;
        getsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &prompt, &size);
        result.append(prompt != 0);
    }
    return result;
}

using PromptSending = ApiTest;

TEST_F(PromptSending, EveryConnectionSendsEachBlockWithoutWaitingForTheServersAcknowledgement)
{
    const quint16 port = quint16(QUrl(server.url()).port());
    server.on("GET /api/projects", JsonList());
    await(api.projects().listProjects(7));
    // One element means exactly one open connection, and that it sends at once.
    EXPECT_EQ(promptnessOfConnectionsTo(port), QList{true});

    QByteArray body;
    for (int i = 0; body.size() < 100'000; ++i)
        body += QByteArray::number(i) + ',';
    server.on("POST /api/batch", ServerAnswer::ok());
    const HttpAnswer answer = await(
        HttpClient::send({.verb = "POST", .url = QUrl(server.url() + u"/api/batch"_s), .body = {{.bytes = body}}}));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(server.last().body == body);
    // The connection that the listing left idle carried the body.
    EXPECT_EQ(promptnessOfConnectionsTo(port), QList{true});
}

} // namespace
} // namespace dizur
