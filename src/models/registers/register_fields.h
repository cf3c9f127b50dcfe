#pragma once

#include "core/json.h"

namespace dizur {

/// What is stored when a tool is added or edited.
struct ToolFields {
    QString name;
    std::optional<QString> category;
    std::optional<QString> manufacturer;
    std::optional<QString> model;
    qint64 quantity = 1;
    std::optional<Id> locationId;
    std::optional<QString> notes;

    Json toJson() const;
};

/// The same for a consumable or a material.
struct SupplyFields {
    QString name;
    std::optional<QString> category;
    double quantity = 0;
    QString unit;
    double reorderLevel = 0;
    bool stockAlertEnabled = false;
    std::optional<Id> locationId;
    std::optional<QString> notes;
    std::optional<QString> purchaseUrl;

    Json toJson() const;
};

} // namespace dizur
