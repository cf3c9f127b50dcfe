#include "sample/sample_workshop.h"

// The AI's identification of a component: whatever the photos show, it is the same operational amplifier.
namespace dizur::sample {
namespace {

void addRoutes(SampleWorkshop& workshop)
{
    const Json suggestion = Json::parse(R"({"name": "Operationsförstärkare LM358", "part_number": "LM358N",
        "category": "IC", "subtype": "Dubbel", "package": "DIP-8", "mounting_type": "THT", "pin_count": 8,
        "voltage_rating_v": 32.0, "description": "Märkningen är tydlig på ovansidan.", "estimated_new_price": 4.5})");
    workshop.on("POST /api/workshop/identify-component", suggestion);
    workshop.on("POST /api/workshop/identify-component-multi", suggestion);
}

const SampleFeature feature(addRoutes);

} // namespace
} // namespace dizur::sample
