/*
 * Streams a gigabyte down to a file and up again, each within 32 MiB of added memory, then
 * measures the longest stall while 20,000 lots are read. The upload sends the file that the
 * download left in the sandbox, so those two steps must keep their order.
 */
#include "budget.h"
#include "firehose_server.h"
#include "services/api/api_service.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {
namespace {

constexpr qint64 gigabyte = qint64(1) << 30;

} // namespace

TEST(TransferBench, AGigabyteIsStreamed)
{
    const Sandbox sandbox;
    const QString film = sandbox.path("film.mp4");
    FirehoseServer source(gigabyte);
    budget("Memory added by a 1 GB download",
        addedMemoryOf([&] { await(ProjectsApi(source.url()).downloadProjectVideoToFile(1, 1, film)); }), 32, "MiB");
    // A shorter file would let the upload below pass without sending a gigabyte, so the test ends
    // here if the size is wrong.
    ASSERT_EQ(QFileInfo(film).size(), gigabyte);
    FirehoseServer sink(gigabyte);
    budget("Memory added by a 1 GB upload",
        addedMemoryOf([&] { await(ProjectsApi(sink.url()).uploadProjectVideo(1, film)); }), 32, "MiB");
}

TEST(TransferBench, ALargeStockIsReadWithoutStallingTheUi)
{
    const Sandbox sandbox;
    StandInServer server;
    Json lot = LotFields{.name = "Motstånd 4,7 kΩ", .valueNumber = 4.7, .notes = "Från ett nätaggregat"}.description();
    server.on("GET /**", JsonList(20'000, lot.set("id", 1)));
    QList<StockLot> lots;
    budget("Longest stall while 20,000 lots are read",
        longestStallOf([&] { lots = await(ApiService(server.url()).stock().listInventory(7)); }), 16);
}

} // namespace dizur
