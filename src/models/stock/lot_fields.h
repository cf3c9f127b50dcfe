#pragma once

#include "core/json.h"

namespace dizur {

/// What is stored when a lot is added or edited. Its quantity changes only by bookings.
struct LotFields {
    QString name;
    std::optional<QString> partNumber;
    std::optional<QString> category;
    std::optional<QString> subtype;
    std::optional<QString> manufacturer;
    std::optional<QString> package;
    std::optional<QString> mountingType;
    std::optional<double> valueNumber;
    std::optional<QString> valueUnit;
    std::optional<double> tolerancePercent;
    std::optional<double> voltageRating;
    std::optional<double> powerRating;
    std::optional<QString> dielectric;
    std::optional<QString> polarity;
    std::optional<qint64> pinCount;
    std::optional<double> pitchMm;
    std::optional<QString> gender;
    std::optional<QString> notes;
    std::optional<QString> datasheetUrl;
    std::optional<QString> purchaseUrl;
    std::optional<Id> locationId;
    std::optional<double> estimatedNewPrice;

    /// From a lot, or from anything else with a lot's keys. Texts are taken as they stand.
    static LotFields of(const Json& lot);

    /// The members from `name` to `purchase_url`, in the server's order.
    Json description() const;

    /// What the user changed from `shown`, laid over `current`, the lot as stored now: another computer may have
    /// changed it since the form was filled. A member left as it was shown takes the stored value.
    LotFields rebasedOn(const LotFields& shown, const LotFields& current) const;
};

/// What is not given stays as it is.
struct LocationChange {
    std::optional<QString> name;
    /// Nothing is the top level. It counts only with `setParent`.
    std::optional<Id> parentId;
    bool setParent = false;
};

} // namespace dizur
