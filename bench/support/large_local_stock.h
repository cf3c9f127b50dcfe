#pragma once

#include "core/database.h"
#include "large_stock.h"
#include "services/local/local_database.h"

namespace dizur {

/// Writes the locations and the lots into the sandbox's local file, with 500 pieces in each lot.
inline void fillLocalFile(const LargeStock& stock)
{
    Database::Transaction transaction(localDatabase());
    for (Json place : stock.locations) {
        place.remove("path");
        localDatabase().insert("locations", place.with("created_at", "2025"));
    }
    for (Json lot : stock.lots) {
        lot.set("package_name", lot["package"]).set("created_at", "2025").set("quantity", 500);
        for (const char* key : {"package", "component_id", "location"})
            lot.remove(key);
        localDatabase().insert("inventory", lot);
    }
    transaction.commit();
}

} // namespace dizur
