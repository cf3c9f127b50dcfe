/*
 * Generates a stock of a chosen size: 3,000 locations, the lots, and two library references for
 * each lot. Everything is derived from the id by division and remainder, with nothing random, so
 * the same count gives the same stock in each run. Locations come first because a lot carries the
 * id and path of one, and a lot comes before the references that repeat its name and part number.
 */
#include "large_stock.h"

namespace dizur {

namespace {

constexpr int locationCount = 3000;

// Goes round the texts as the number grows. The list must not be empty, nor the number negative.
QString pick(const QStringList& texts, int number)
{
    return texts[number % texts.size()];
}

Location location(int id)
{
    const QString name = (id <= 30 ? "Skåp " : "Låda ") + intText(id);
    // The first 30 are cabinets at the top level, and the rest are drawers in them: 31 lies in
    // cabinet 31 % 30 + 1 = 2 and has the path "Skåp 2 / Låda 31".
    const Json parent = id <= 30 ? Json() : Json(id % 30 + 1);
    const QString path = parent.isNull() ? name : "Skåp " + parent.text() + " / " + name;
    return Location(Json::object({{"id", id}, {"name", name}, {"parent_id", parent}, {"path", path}}));
}

StockLot lot(int id, const Location& place)
{
    const QString category = pick({"Motstånd", "Kondensator", "Motstånd", "Transistor", "Kondensator", "IC"}, id);
    // Divided by six because the categories repeat every six ids. With the id itself, each
    // "Motstånd" would have an even number and so the unit Ω.
    const QString unit = category == "Motstånd" ? pick({"Ω", "kΩ"}, id / 6) : pick({"nF", "µF"}, id / 6);
    const bool passive = category == "Motstånd" || category == "Kondensator";
    // Lot 14 is a "Motstånd" of 4.7 Ω: 14 % 11 = 3 picks the value and 14 / 6 = 2 the unit. Eleven
    // and six share no factor, so each category meets all the values.
    const double value = std::array{1.0, 2.2, 3.3, 4.7, 10.0, 22.0, 47.0, 100.0, 220.0, 470.0, 4700.0}[size_t(id % 11)];
    return StockLot(Json::object({
        {"id", id},
        {"component_id", id},
        {"location_id", place.id()},
        {"location", place.path()},
        {"name", category + " ur sortiment " + intText(id)},
        {"part_number", "XQ" + intText(id * 7) + "B"},
        {"category", category},
        {"subtype", pick({"Standard", "Precision", "Lågbrus"}, id / 7)},
        {"manufacturer", pick({"Exempel AB", "Provfabriken"}, id / 5)},
        {"package", pick({"0805", "0603", "1206", "TO-92", "SOT-23"}, id)},
        {"mounting_type", pick({"SMD", "THT"}, id / 3)},
        {"value_number", passive ? Json(value) : Json()},
        {"value_unit", passive ? Json(unit) : Json()},
        {"voltage_rating_v", 25.0 * (id % 4 + 1)},
        {"tolerance_percent", 1.0},
        {"quantity", id % 40},
    }));
}

LibraryReference specification(const StockLot& lot, const char* label, Json value, const char* unit)
{
    const Json item = Json::object({{"section", "components"}, {"item_id", lot.id()}});
    Json identity = item.with("owner_id", LargeStock::owner).with("component_id", lot.componentId());
    identity.set("source_name", lot.name()).set("source_part_number", lot.partNumber());
    const Json reference = Json::object(
        {{"label", label}, {"value", value}, {"unit", unit}, {"evidence", Json::object({{"match", "exact"}})}});
    return LibraryReference(item.with("kind", "specification")
            .with("identity_changed", false)
            .with("identity", identity)
            .with("reference", reference));
}

} // namespace

LargeStock::LargeStock(int lotCount)
{
    for (int id = 1; id <= locationCount; ++id)
        locations.append(location(id));
    for (int id = 1; id <= lotCount; ++id) {
        // The list counts from 0, so lot 1 lies in location 2, and lot 3000 in location 1.
        lots.append(lot(id, locations[id % locationCount]));
        references.append(specification(lots.last(), "Effekt", 0.25, "W"));
        references.append(specification(lots.last(), "Högsta ström", id % 900, "mA"));
    }
}

} // namespace dizur
