#pragma once

#include "models/stock/lot_fields.h"

namespace dizur {

/// A lot's fields as they stand in a form, as typed.
struct LotDraft {
    using Field = QString LotDraft::*;

    QString name;
    QString partNumber;
    QString category;
    QString subtype;
    QString manufacturer;
    QString package;
    QString mountingType;
    QString valueNumber;
    QString valueUnit;
    QString tolerancePercent;
    QString voltageRating;
    QString powerRating;
    QString dielectric;
    QString polarity;
    QString pinCount;
    QString pitchMm;
    QString gender;
    QString notes;
    QString datasheetUrl;
    QString purchaseUrl;
    QString estimatedNewPrice;
    std::optional<Id> locationId;

    /// From a lot, or from anything else with a lot's keys, such as an AI's suggestion.
    static LotDraft of(const Json& lot);

    /// What the add and edit forms call the field.
    static QString label(Field field);

    /// True for a number field whose text is neither blank nor a number, or is below zero where only the value may be.
    bool isMistyped(Field field) const;
    bool hasMistypedNumber() const;
    /// The first of the form's fields that isMistyped(), which fields() refuses.
    std::optional<Field> firstMistyped() const;

    /// What to save. Throws "Ogiltigt tal: …" for a mistyped number, which would otherwise erase the stored one.
    LotFields fields() const;

    /// The same while the user is still typing: a mistyped number counts as none.
    LotFields fieldsSoFar() const;

    bool operator==(const LotDraft&) const = default;
};

} // namespace dizur
