#include "budget.h"
#include "large_stock.h"
#include "services/api/api_service.h"
#include "support/gzip_body.h"
#include "support/pouring_server.h"
#include "support/stand_in_server.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

namespace dizur {
namespace {

constexpr qint64 mebibyte = 1 << 20;
constexpr int lotCount = 100'000;

/// A lot with every field that the stock list gives filled as a busy workshop fills it.
Json fullLot(const StockLot& lot)
{
    return lot.json()
        .with("description", QString(u"Metallfilmsmotstånd för allmänt bruk, tålig mot värme och fukt. "_s).repeated(3))
        .with("notes", QString(u"Plockad ur en kasserad förstärkare; mätt och sorterad. "_s).repeated(5))
        .with("manufacturer_part_number", "MFR-" + intText(lot.id() * 13) + "-AB")
        .with("supplier", "Komponentgrossisten i Norden AB")
        .with("supplier_part_number", "KG-" + intText(lot.id() * 17))
        .with("datasheet_url", "https://datablad.exempel.se/komponenter/" + intText(lot.id()) + "/datablad.pdf")
        .with("purchase_url", "https://butik.exempel.se/produkt/" + intText(lot.id()) + "?kampanj=verkstad")
        .with("image_path", "/data/bilder/lager/" + intText(lot.id()) + "/foto_framsida.jpg")
        .with("thumbnail_image_id", lot.id())
        .with("unit_cost", 0.35)
        .with("estimated_new_price", 1.2)
        .with("power_rating_w", 0.25)
        .with("dielectric", "X7R")
        .with("pin_count", 2)
        .with("raw_marking", "472J")
        .with("favorite", false)
        .with("created_at", "2026-03-14T09:26:53.589793Z")
        .with("checked_at", "2026-11-02T16:05:11.000000Z");
}

} // namespace

// The largest answer that Dizur holds in memory: the whole stock, at the most lots that a workshop keeps.
TEST(AnswerBench, TheLargestRealAnswerIsReadWellWithinTheBound)
{
    const LargeStock stock(lotCount);
    Json rows = Json::array();
    for (const StockLot& lot : stock.lots)
        rows.append(fullLot(lot));
    const qint64 size = rows.toUtf8().size();
    budget("Size of the stock list of 100,000 fully filled lots", double(size) / mebibyte, 512.0 / 3, "MiB");

    StandInServer server;
    server.on("GET /**", rows);
    rows = Json();
    QList<StockLot> lots;
    budget("Memory added while 100,000 fully filled lots are read",
        addedMemoryOf([&] { lots = await(ApiService(server.url()).stock().listInventory(7)); }), 1536, "MiB");
    ASSERT_EQ(lots.size(), lotCount);
    destroyInBackground(std::move(lots));
    server.forgetRequests();
}

// Packed, a list of zeros arrives small and unpacks within the bound for what is held, and every two of its bytes
// would be a value: what the reader builds is bounded, not only what arrived.
TEST(AnswerBench, APackedListOfZerosIsRefusedBeforeItsValuesTakeTheMemory)
{
    StandInServer server;
    server.on("GET /zeros",
        ServerAnswer::bytes(gzipped("[", "0,", 32 * mebibyte, "0]"), "application/json")
            .withHeader("Content-Encoding", "gzip"));
    QString told;
    const double memory =
        addedMemoryOf([&] { told = errorOf(ApiRequest(server.url(), "GET", "/zeros").anonymous().json()).message(); });
    budget("Memory added while a gzip answer that unpacks to a list of zeros of 64 MiB is refused", memory, 512, "MiB");
    std::printf("     %s\n", qPrintable(told));
    server.forgetRequests();
}

TEST(AnswerBench, AnAnswerWithoutAnEndIsRefusedAtItsBound)
{
    // A gigabyte, named by no length.
    PouringServer endless("", QByteArray(mebibyte, 'x'), 1024);
    double stall = 0;
    const auto refuse = [&] {
        stall = longestStallOf([&] { errorOf(ApiRequest(endless.url(), "GET", "/").anonymous().json()); });
    };
    budget("Memory added while an answer of 1 GiB without a length is refused", addedMemoryOf(refuse), 640, "MiB");
    budget("Longest stall while an answer of 1 GiB without a length is refused", stall, 16);
}

TEST(AnswerBench, UnpackingLeavesTheUiThreadFree)
{
    StandInServer server;
    const QByteArray lot = fullLot(LargeStock(1).lots.first()).toUtf8() + ',';
    const qint64 lots = 200 * mebibyte / lot.size();
    server.on("GET /stock",
        ServerAnswer::bytes(gzipped("[", lot, lots, "1]"), "application/json").withHeader("Content-Encoding", "gzip"));
    QByteArray body;
    budget("Longest stall while a 200 MB gzip answer is unpacked",
        longestStallOf([&] { body = await(ApiRequest(server.url(), "GET", "/stock").anonymous().bytes()); }), 16);
    ASSERT_EQ(body.size(), lots * lot.size() + 3);

    server.on("GET /bomb",
        ServerAnswer::bytes(gzipped("", QByteArray(mebibyte, ' '), 1024), "application/json")
            .withHeader("Content-Encoding", "gzip"));
    QString refusal;
    budget("Longest stall while a 1 MB gzip answer that unpacks to 1 GiB is refused", longestStallOf([&] {
        refusal = errorOf(ApiRequest(server.url(), "GET", "/bomb").anonymous().bytes()).message();
    }),
        16);
    std::printf("     %s\n", qPrintable(refusal));
}

// A refusal is read for the sentence that tells why; however long the server makes it, the window goes on.
TEST(AnswerBench, ALongRefusalLeavesTheUiThreadFree)
{
    const auto packed = [](const QByteArray& body, int status, const QByteArray& type = "application/json") {
        return ServerAnswer::bytes(body, type, status).withHeader("Content-Encoding", "gzip");
    };
    // Unpacked, a list of reasons, as a server gives for the fields that it refused.
    const QByteArray reason = R"("Fältet måste vara ett heltal.",)";
    const auto reasons = [&](qint64 bytes) { return gzipped(R"({"detail": [)", reason, bytes / reason.size(), "1]}"); };
    StandInServer server;
    ApiService api(server.url());
    QString told;

    server.on("POST /api/inventory/1/adjust", packed(reasons(500 * mebibyte), 400));
    double stall = 0;
    const double memory = addedMemoryOf(
        [&] { stall = longestStallOf([&] { told = errorOf(api.stock().adjustInventory(1, 1)).message(); }); });
    budget("Longest stall while a 400 whose gzip body unpacks to 500 MiB of JSON is refused", stall, 16);
    budget("Memory added while a 400 whose gzip body unpacks to 500 MiB of JSON is refused", memory, 64, "MiB");
    std::printf("     %s\n", qPrintable(told.left(100)));

    server.on("POST /api/inventory/1/adjust", packed(reasons(100'000'000), 400));
    budget("Longest stall while a 400 whose gzip body unpacks to 100 MB of JSON is refused",
        longestStallOf([&] { told = errorOf(api.stock().adjustInventory(1, 1)).message(); }), 16);

    // The login's refusal is also searched for the password.
    server.on("POST /api/auth/login", packed(reasons(100'000'000), 401));
    budget("Longest stall while a login's 401 whose gzip body unpacks to 100 MB of JSON is refused",
        longestStallOf([&] { told = errorOf(api.login("maja", "lodkolv")).message(); }), 16);

    const QByteArray latin1 = QString(u"Fältet måste vara ett heltal. "_s).toLatin1();
    server.on("POST /api/inventory/1/adjust",
        packed(gzipped("{\"detail\": \"", latin1, 200'000'000 / latin1.size(), "\"}"), 400,
            "text/plain; charset=iso-8859-1"));
    budget("Longest stall while a 400 whose gzip body unpacks to 200 MB of Latin-1 text is refused",
        longestStallOf([&] { told = errorOf(api.stock().adjustInventory(1, 1)).message(); }), 16);
    std::printf("     %s\n", qPrintable(told.left(100)));

    // The longest that is read for its words, a mebibyte less a little.
    server.on("POST /api/inventory/1/adjust", packed(reasons(mebibyte - 64), 400));
    budget("Longest stall while a 400 of a list of reasons of 1 MiB is read for its words",
        longestStallOf([&] { told = errorOf(api.stock().adjustInventory(1, 1)).message(); }), 16);
    std::printf("     %s…\n", qPrintable(told.left(60)));
    told = {};
    server.forgetRequests();
}

// A 401 is read, like any refusal, for its sentence: past its first mebibyte the connection is closed, and no more of
// it arrives. The server pours on a thread of its own, so that its writing is not counted as the window's.
TEST(AnswerBench, ALongLoginRefusalNotPackedLeavesTheUiThreadFree)
{
    PouringServer pouring(R"({"detail": ")", QByteArray(mebibyte, 'x'), 120, "\"}");
    pouring.setStatus(401);
    QThread serving;
    pouring.moveToThread(&serving);
    serving.start();
    const auto stop = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &pouring, [&] { pouring.moveToThread(QCoreApplication::instance()->thread()); },
            Qt::BlockingQueuedConnection);
        serving.quit();
        serving.wait();
    });
    ApiService api(pouring.url());
    QString told;
    double stall = 0;
    const double memory =
        addedMemoryOf([&] { stall = longestStallOf([&] { told = errorOf(api.login("maja", "lodkolv")).message(); }); });
    budget("Longest stall while a login's 401 of 120 MiB, not packed, is refused", stall, 16);
    budget("Memory added while a login's 401 of 120 MiB, not packed, is refused", memory, 32, "MiB");
    std::printf("     %s\n", qPrintable(told));
}

// Freeing hundreds of megabytes takes longer than a frame, so what is dropped of a large answer once it has been
// joined, unpacked or parsed is freed on a worker.
TEST(AnswerBench, ALargeAnswerIsDroppedWithoutHoldingUpTheUiThread)
{
    const QByteArray lot = fullLot(LargeStock(1).lots.first()).toUtf8();
    PouringServer stock("[", lot + ',', lotCount - 1, lot + ']');
    QList<StockLot> lots;
    budget("Longest stall while 100,000 fully filled lots are read and their answer dropped",
        longestStallOf([&] { lots = await(ApiService(stock.url()).stock().listInventory(7)); }), 16);
    ASSERT_EQ(lots.size(), lotCount);
    destroyInBackground(std::move(lots));

    // Just under the bound, in texts of 4 KiB, which are quick to parse.
    const QByteArray text = '"' + QByteArray(4093, 'x') + "\",";
    const qint64 texts = (511 * mebibyte) / text.size();
    PouringServer largest("[", text, texts, "1]");
    Json answer;
    budget("Longest stall while an answer of 511 MiB is read and dropped",
        longestStallOf([&] { answer = await(ApiRequest(largest.url(), "GET", "/").anonymous().json()); }), 16);
    ASSERT_EQ(answer.items().size(), texts + 1);
    destroyInBackground(std::move(answer));
}

} // namespace dizur
