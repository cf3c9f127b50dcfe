#include "budget.h"
#include "services/api/api_service.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace dizur {
namespace {

constexpr qint64 gigabyte = qint64(1) << 30;
constexpr qint64 chunkSize = 256 * 1024;

/// Swallows or produces a gigabyte for one request. The stand-in server would keep it all in memory.
class FirehoseServer : public QTcpServer {
public:
    FirehoseServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, [this] {
            m_socket = nextPendingConnection();
            m_socket->setReadBufferSize(chunkSize);
            connect(m_socket, &QTcpSocket::readyRead, [this] { receive(); });
            connect(m_socket, &QTcpSocket::bytesWritten, [this] { pour(); });
        });
    }

    ProjectsApi api() const { return ProjectsApi("http://127.0.0.1:" + intText(serverPort())); }

private:
    void receive()
    {
        const QByteArray bytes = m_socket->readAll();
        if (m_received == 0 && bytes.startsWith("GET")) {
            m_toSend = gigabyte;
            m_socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(gigabyte) + "\r\n\r\n");
        }
        m_received += bytes.size();
        if (m_received > gigabyte && bytes.endsWith('\n'))
            m_socket->write(ServerAnswer::ok().onTheWire());
    }

    void pour()
    {
        for (; m_toSend > 0 && m_socket->bytesToWrite() < chunkSize; m_toSend -= chunkSize)
            m_socket->write(QByteArray(chunkSize, 'x'));
    }

    QTcpSocket* m_socket = nullptr;
    qint64 m_received = 0;
    qint64 m_toSend = 0;
};

} // namespace

TEST(TransferBench, AGigabyteIsStreamed)
{
    const Sandbox sandbox;
    const QString film = sandbox.path("film.mp4");
    FirehoseServer source;
    budget("Memory added by a 1 GB download",
        addedMemoryOf([&] { await(source.api().downloadProjectVideoToFile(1, 1, film)); }), 32, "MiB");
    ASSERT_EQ(QFileInfo(film).size(), gigabyte);
    FirehoseServer sink;
    budget("Memory added by a 1 GB upload", addedMemoryOf([&] { await(sink.api().uploadProjectVideo(1, film)); }), 32,
        "MiB");
}

TEST(TransferBench, ALargeStockIsReadWithoutStallingTheUi)
{
    const Sandbox sandbox;
    StandInServer server;
    Json lot = LotFields{.name = "Motstånd 4,7 kΩ", .valueNumber = 4.7, .notes = "Från ett nätaggregat"}.description();
    server.on("GET /**", JsonList(20'000, lot.set("id", 1)));
    QList<StockLot> lots;
    budget("Longest stall while 20,000 lots are read",
        longestStallOf([&] { lots = await(ApiService(server.url()).stock().listInventory(7)); }), 50);
}

} // namespace dizur
