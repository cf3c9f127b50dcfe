/*
 * Builds one offline stock from a small handwritten copy and checks what a reader of it sees:
 * location paths, quantity texts, images, location search and filters. Both tests share the
 * sample, so a change to one lot can move results in both. A filter gives row indexes, which the
 * second test turns back into item names through the same overview.
 */
#include "models/offline/offline_stock.h"

#include "core/lists.h"
#include "support/testing.h"

namespace dizur {
namespace {

OfflineStock sampleStock()
{
    const OfflineInventorySnapshot snapshot(R"({
        "sections": {
            "components": [
                {"id": 1, "component_id": 11, "name": "Motstånd", "value_number": 4700.0, "value_unit": "Ω",
                 "quantity": 5, "location_id": 2, "thumbnail_image_id": 8},
                {"id": 2, "component_id": 12, "name": "Okänd", "quantity": 0, "location_id": 99, "location": "Golvet"},
                {"id": 3, "component_id": 13, "name": "Flyttad", "quantity": 9, "location_id": 3}],
            "tools": [{"id": 1, "name": "Pincett", "quantity": 2}],
            "consumables": [
                {"id": 1, "name": "Tenn", "quantity": 0.5, "unit": "kg", "stock_alert_enabled": 1, "reorder_level": 1},
                {"id": 2, "name": "Fluss", "quantity": 1, "stock_alert_enabled": 0, "reorder_level": 1}],
            "materials": [{"id": 1, "name": "Plåt"}]},
        "locations": [{"id": 1, "name": "Skåp"}, {"id": 2, "name": "Låda", "parent_id": 1},
                      {"id": 3, "name": "A", "parent_id": 4}, {"id": 4, "name": "B", "parent_id": 3}],
        "images": {"components:1": [7, 8]},
        "ai_values_v1": [
            {"lot_id": 2, "component_id": 12, "display_number": 100, "display_unit": "nF", "raw_marking": "104"},
            {"lot_id": 2, "component_id": 12, "status": "dismissed"},
            {"lot_id": 3, "component_id": 77, "display_number": 1, "display_unit": "nF"}]})"_json);
    using enum StockSection;
    // Lot 1 gets 4 withdrawn and 1 deposited on top of the copy. Materials is not among the
    // sections, so Plåt becomes no row.
    return {snapshot, {Components, Tools, Consumables}, {{1, {.withdrawn = 4, .deposited = 1}}}, 7};
}

TEST(OfflineStock, RowsShowPathsAndPreliminaryQuantities)
{
    const OfflineStock stock = sampleStock();
    const QList<OfflineStockRow>& rows = stock.overview().rows;
    // Location 99 is not in the list, so the lot's own text is shown instead. Locations 3 and 4
    // are each other's parent, and the path must end once both are named.
    EXPECT_EQ(mapped(rows.first(3), &OfflineStockRow::locationPath), (QStringList{"Skåp → Låda", "Golvet", "B → A"}));
    EXPECT_EQ(mapped(rows, &OfflineStockRow::quantityText),
        (QStringList{"2\n(preliminärt, −4 / +1)", "0", "9", "2", "0.5 kg", "1"}));
    // The text above shows 5 − 4 + 1 = 2, but a preliminary deposit cannot be withdrawn from: 5 −
    // 4 = 1.
    EXPECT_EQ(rows[0].availableQuantity(), 1);
    EXPECT_EQ(rows[0].imageId, 8);
    EXPECT_EQ(mapped(stock.findLocations("skåp"), &OfflineLocationRow::path), (QStringList{"Skåp", "Skåp → Låda"}));
}

TEST(OfflineStock, FiltersSeeValuesLevelsAndImages)
{
    const OfflineStock stock = sampleStock();
    // 100 nF equals 0,1 µF, and the dismissed value for lot 2 does not hide the first one. The
    // value for lot 3 names component 77 while the lot has 13, so Flyttad still lacks a value.
    // Fluss is at its reorder level but has its alert off, so it is not low.
    const std::pair<StockFilter, QString> cases[] = {
        {{.text = "4,7 kΩ"}, "Motstånd"},
        {{.text = "104"}, "Okänd"},
        {{.electricValue = "0,1 µF"}, "Okänd"},
        {{.location = "Skåp → Låda"}, "Motstånd"},
        {{.image = ImageFilter::With}, "Motstånd"},
        {{.stock = LevelFilter::Low}, "Motstånd Pincett Tenn"},
        {{.stock = LevelFilter::Out}, "Okänd"},
        {{.valueOrigin = ValueOrigin::Missing}, "Flyttad"},
    };
    for (const auto& [filter, expected] : cases) {
        const auto nameAt = [&](qsizetype index) { return stock.overview().rows[index].item.name(); };
        EXPECT_EQ(mapped(findHits(stock.overview().search, filter), nameAt).join(' '), expected);
    }
}

} // namespace
} // namespace dizur
