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
