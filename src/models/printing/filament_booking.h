#pragma once

#include "models/printing/three_d_print.h"

namespace dizur {

/// A print's first withdrawal of filament, or a correction of its total, as it is typed.
struct FilamentBooking {
    /// A correction if the print is booked already.
    explicit FilamentBooking(const ThreeDPrint& print);

    /// What the correction would do to the stock.
    QString preview() const;
    /// Throws unless it is complete and the grams are such that the server can book them.
    double checkedGrams() const;

    /// What the field of the grams, called `label`, says beneath itself: nothing while it is blank or can be booked,
    /// "Ogiltigt tal: <label>." for a text that is no number or is below zero, and otherwise why it cannot be booked.
    QString gramsRefusal(const QString& label) const;
    /// What the reason says beneath itself once a press has been refused: nothing for a correction's reason of three
    /// characters or more.
    QString reasonRefusal() const;

    Id printId;
    bool isCorrection;
    std::optional<double> bookedGrams;
    /// Lets the server recognise a request that is sent again after a token refresh.
    QString requestId;

    std::optional<Id> consumableId;
    QString grams;
    QString reason;
};

/// Says whether the journal and the stock moved by exactly what a correction to `total` should move them.
/// `before` and `after` are the print's filament history, and `receipt` is the answer to the correction.
QString correctionVerdict(double total, const Json& before, const Json& receipt, const Json& after);

} // namespace dizur
