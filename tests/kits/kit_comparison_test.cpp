/*
 * Checks how a kit part is matched against stock lots, and what the result says about quantity and
 * place. Each check goes through compare(), which parses the shared stock text afresh and runs a
 * single part against the eleven lots, so the cases don't influence one another. Candidates are
 * compared as ordered lists of ids, so a change in ranking fails as surely as a change in
 * matching.
 */
#include "core/lists.h"
#include "models/kits/kit_comparison.h"
#include "support/testing.h"

namespace dizur {
namespace {

const char* const stock = R"([
    {"id": 1, "name": "A", "category": "Motstånd", "value_number": 10, "value_unit": "k\u2126", "quantity": 2},
    {"id": 2, "name": "B", "subtype": "Resistor", "value_number": "10000,0", "value_unit": " OHM", "quantity": 5,
     "location": "Låda 1"},
    {"id": 3, "name": "Motstånd 10 k\u03a9", "value_number": 3, "value_unit": "st"},
    {"id": 4, "name": "C", "category": "Motstånd", "value_number": 10.2, "value_unit": "k\u03a9"},
    {"id": 5, "name": "Spole", "value_number": 10, "value_unit": "k\u03a9"},
    {"id": 6, "name": "D", "category": "Motstånd", "value_number": 1, "value_unit": "M\u03a9"},
    {"id": 7, "name": "E", "category": "Motstånd", "value_number": 1, "value_unit": "m\u03a9"},
    {"id": 8, "name": "Lysdiod", "subtype": "Röd"},
    {"id": 9, "name": "Grön", "category": "LED"},
    {"id": 10, "name": "Timer", "part_number": "NE-555"},
    {"id": 11, "name": "?"}])";

ComparedPart compare(const QString& name, int needed = 1)
{
    const KitPart part(Json::object({{"name", name}, {"qty", needed}}));
    return compareWithStock({part}, records<StockLot>(Json::parse(stock).items())).first();
}

TEST(KitComparison, CandidatesByNameResistanceAndColour)
{
    // Lots 1, 2 and 3 each come to 10 000 ohm: by 10 × 1000, by "10000,0" ohm and by the text in
    // the name. "10 kohm" alone finds none of them, since nothing in it says resistor.
    const std::pair<const char*, QList<Id>> cases[] = {
        {"10k ohm resistor", {2, 1, 3}},
        {"Motstånd 10,2 K\u2126", {4}},
        {"Motstånd 1 MOhm", {6}},
        {"Motstånd 1 mohm", {7}},
        {"10 kohm", {}},
        {"Röd LED 5 mm", {8}},
        {"LED 5 mm", {8, 9}},
        {"LEDning", {}},
        {"ne 555", {10}},
        {"TIMER!", {10}},
        {"--", {}},
    };
    for (const auto& [name, lots] : cases)
        EXPECT_EQ(mapped(compare(name).candidates, &StockLot::id), lots) << name;
}

TEST(KitComparison, TheCandidatesQuantitiesAddUp)
{
    // The candidates give 5 + 2 = 7, as lot 3 states no quantity. Needing 7 is met, needing 8 is
    // not.
    EXPECT_EQ(compare("10k ohm resistor", 7).stockText(), "Möjlig lagerträff: 7 st · kontrollera specifikation");
    EXPECT_EQ(compare("10k ohm resistor", 8).stockText(), "Otillräckligt antal: 7 av 8 st");
    EXPECT_EQ(compare("10k ohm resistor").locationText(), "Plats: Låda 1 (+2 lagerposter)");
    EXPECT_EQ(compare("Timer").locationText(), "Plats: Okänd plats");
}

} // namespace
} // namespace dizur
