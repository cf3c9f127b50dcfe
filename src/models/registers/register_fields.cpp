/*
 * Packs a tool's or a supply's stored fields into a JSON object with snake-case keys.
 */
#include "models/registers/register_fields.h"

namespace dizur {

Json ToolFields::toJson() const
{
    // Each member is handed over under its key, an unset optional included, so no field is skipped
    // here.
    return Json::object({{"name", name}, {"category", category}, {"manufacturer", manufacturer}, {"model", model},
        {"quantity", quantity}, {"location_id", locationId}, {"notes", notes}});
}

Json SupplyFields::toJson() const
{
    return Json::object({{"name", name}, {"category", category}, {"quantity", quantity}, {"unit", unit},
        {"reorder_level", reorderLevel}, {"stock_alert_enabled", stockAlertEnabled}, {"location_id", locationId},
        {"notes", notes}, {"purchase_url", purchaseUrl}});
}

} // namespace dizur
