#pragma once

#include "models/registers/register_fields.h"
#include "models/registers/register_item.h"

namespace dizur {

/// A quantity as the cards and the form show it: at most two decimals.
QString amountText(double amount);

/// A register item as it stands in the form, as typed.
struct RegisterDraft {
    /// How a text that was left empty is stored.
    enum class Empty { AsNull, AsText };

    static RegisterDraft of(RegisterKind kind, const RegisterItem& item);

    /// Throws what the form tells the user about values that cannot be saved.
    void validate() const;
    /// Whether the quantity can be saved: a whole number of 0 or more for a tool, else an amount of 0 or more.
    bool hasValidQuantity() const;
    /// Whether the alert level can be saved: an amount of 0 or more while the alert is on.
    bool hasValidAlertLevel() const;
    /// For a valid draft.
    ToolFields toolFields(Empty empty) const;
    SupplyFields supplyFields(Empty empty) const;
    /// What the user changed in the form, laid over `current`, the item as stored now: another computer may have
    /// changed it since the form was filled from `stored`. A field left as it was shown takes the stored value, so
    /// that saving does not put back what the form happened to show.
    RegisterDraft rebasedOn(const RegisterItem& current) const;

    RegisterKind kind = RegisterKind::Tool;
    /// The item that is edited; nothing for a new one.
    std::optional<RegisterItem> stored;

    QString name;
    QString category;
    QString manufacturer;
    QString model;
    QString quantity = u"1"_s;
    QString unit = u"st"_s;
    bool alertEnabled = false;
    QString alertLevel = u"1"_s;
    std::optional<Id> locationId;
    QString purchaseUrl;
    QString notes;
    /// For a tool counted up: the quantity saved is the stored one plus this, whatever `quantity` says.
    std::optional<qint64> addedQuantity;
};

} // namespace dizur
