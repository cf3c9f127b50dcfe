/*
 * Checks the Markdown list of the stock at three levels: rendered from rows written here, built
 * from an offline copy with queued changes, and saved through the exporter. The earlier tests call
 * the rendering functions directly with fixed input; the last one signs in to a sample workshop,
 * walks the exporter past its refusals and reads the written file back. The copy and the rendering
 * share one fixed time, so a single second decides whether an acknowledged change counts.
 */
#include "models/archive/inventory_source_export.h"
#include "models/archive/offline_source_file.h"
#include "models/stock/lot_identity.h"
#include "sample/sample_stock.h"
#include "services/api/api_service.h"
#include "services/archive/inventory_export_coordinator.h"
#include "services/offline/offline_inventory_cache.h"
#include "services/offline/stock_outbox.h"
#include "support/sandbox.h"

namespace dizur {
namespace {

const Timestamp noon = *Timestamp::parse("2025-03-09T12:00:00Z");

QString render(const QList<InventorySourceItem>& items)
{
    return InventorySourceExport::render(noon, items, {}, 0, 0);
}

QStringList headingsAndRows(const QString& markdown)
{
    // Keeps the section headings and the rows whose first cell starts with a digit, so a table's
    // title and separator rows drop out.
    return markdown.split(u'\n').filter(QRegularExpression(R"(^(## |\| \d))"));
}

TEST(SourceFile, OrdersItsRowsAndKeepsEachInItsCells)
{
    const QString markdown = render({
        {.id = "1", .section = "#Annat", .name = "a|b\\c\r\n  <d>"},
        {.id = "9", .section = "Material", .name = "A", .quantity = 0.25, .unit = "m"},
        {.id = "2", .section = "Material", .name = "b", .quantity = 0},
        {.id = "10", .section = "Material", .name = "a", .quantity = 5, .pendingDelta = -2, .acknowledgedDelta = 4},
        {.id = "2", .section = "Verktyg", .name = "Tång", .pendingDelta = 3},
    });
    // Id 2 may stand in two sections. Row 10 forecasts 5 - 2 + 4 = 7, while a row without a
    // quantity gets no forecast, even with +3 pending. A line break with its indent becomes one
    // space, and the pipe and the backslash are escaped so that the text stays in its cell.
    EXPECT_EQ(headingsAndRows(markdown).join(u'\n'), R"(## Verktyg (1 poster)
| 2 | Tång | — | — | — | Ej registrerat | +3 | +0 | Ej registrerat | — | — | — |
## Material (3 poster)
| 10 | a | — | — | — | 5 | -2 | +4 | 7 | — | — | — |
| 9 | A | — | — | — | 0.25 | +0 | +0 | 0.25 | m | — | — |
| 2 | b | — | — | — | 0 | +0 | +0 | 0 | — | — | — |
## \#Annat (1 poster)
| 1 | a\|b\\c &lt;d&gt; | — | — | — | Ej registrerat | +0 | +0 | Ej registrerat | — | — | — |)");
    EXPECT_TRUE(render({}).endsWith("ofullständigt API-anrop.\n"));
}

TEST(SourceFile, RefusesRowsThatCannotBeTold)
{
    const InventorySourceItem row{.id = "1", .section = "Verktyg", .name = "Tång"};
    EXPECT_EQ(errorOf([&] { render({row, row}); }).message(), "Lagerexport: dubbelt id i sektionen Verktyg.");
    EXPECT_EQ(errorOf([] { render({{.id = "1", .section = "Verktyg", .name = " "}}); }).message(),
        "Lagerexport: id, benämning och sektion måste finnas.");
}

TEST(SourceFile, ForecastsOnlyWhatTheCopyLacks)
{
    OfflineInventorySnapshot::Contents contents;
    contents.syncedAt = noon;
    contents.rows[StockSection::Components] = {R"({"id": 1, "name": "Diod", "quantity": 20, "location": "Låda"})"_json};
    contents.rows[StockSection::Tools] = {R"({"id": 1, "name": "Tång", "model": "T1", "quantity": 1})"_json};
    // Forecast of lot 1: the pending 3 and the deposit of 5 give +2, the acknowledged 4 is one
    // second newer than the copy and gives -4, and 20 + 2 - 4 = 18. The 9 was acknowledged at the
    // very time of the copy and is taken as already in it.
    const auto withdrawals = records<QueuedChange>(R"([
        {"lot_id": 1, "quantity": 3, "state": "pending"},
        {"lot_id": 1, "quantity": 4, "state": "acknowledged", "updated_at": "2025-03-09T12:00:01Z"},
        {"lot_id": 1, "quantity": 9, "state": "acknowledged", "updated_at": "2025-03-09T12:00:00Z"}])"_json.items());
    const QueuedChange deposit(R"({"lot_id": 1, "quantity": 5, "state": "review"})"_json);

    const QString markdown = offlineSourceFile(OfflineInventorySnapshot::of(contents), withdrawals, {deposit}, noon);
    EXPECT_EQ(headingsAndRows(markdown).value(1), "| 1 | Diod | — | — | — | 20 | +2 | -4 | 18 | st | Låda | — |");
    // Tool 1 shares its number with lot 1, but the lot's changes leave it alone.
    EXPECT_EQ(headingsAndRows(markdown).value(3), "| 1 | Tång | T1 | — | — | 1 | +0 | +0 | 1 | st | — | — |");
    // The pending withdrawal and the deposit are counted; the acknowledged changes are not.
    EXPECT_TRUE(markdown.contains("2 transaktioner (varav 1 kräver granskning)"));
}

TEST(SourceFile, IsSavedOfflineOnceTheWholeStockHasBeenCopied)
{
    Sandbox sandbox;
    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
    const OfflineInventoryCache cache(settings);
    const InventoryExportCoordinator exporter(settings);
    const auto refusal = [&] { return errorOf(exporter.exportOffline()).message(); };

    EXPECT_EQ(refusal(), "Lageroffline är inte aktiverat.");
    cache.setEnabled(true);
    cache.setSelectedSections({StockSection::Tools});
    EXPECT_TRUE(refusal().startsWith("Export av hela lagret kräver"));
    cache.setSelectedSections(allStockSections());
    EXPECT_EQ(refusal(), "Ingen fullständig lokal lagerkopia finns.");
    // Copies one section while all are selected, so a copy exists but is not whole.
    await(cache.prepare(ApiService(settings), {StockSection::Tools}, {.refreshImages = false}));
    EXPECT_TRUE(refusal().startsWith("Offlinekopian saknar verifierad hämtning"));
    await(cache.prepare(ApiService(settings), allStockSections(), {.refreshImages = false}));

    // From here the export has to manage with the local copy and the outbox.
    workshop.stop();
    OfflineInventoryOutbox(settings).record(
        {offlineInventoryIdentity(sample::lot(workshop, 8)), "Timerkrets NE555", 8, "Reparation", 2, 9});
    sandbox.pickers.willCancel();
    EXPECT_FALSE(await(exporter.exportOffline()));
    sandbox.pickers.willPick(sandbox.path("lager.md"));
    const QString markdown = readFile(await(exporter.exportOffline()).value());
    EXPECT_EQ(headingsAndRows(markdown).filter("NE555"),
        QStringList{
            "| 8 | Timerkrets NE555 | NE555P | — | IC | 9 | -2 | +0 | 7 | st | Skåp A → Låda 2 → Fack 3 | — |"});
}

} // namespace
} // namespace dizur
