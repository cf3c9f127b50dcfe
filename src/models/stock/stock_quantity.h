#pragma once

#include <QString>

#include <limits>

namespace dizur {

/// The most pieces that one lot can hold: its count is a 32-bit integer in the local file and on the server.
inline constexpr qint64 maxStockQuantity = std::numeric_limits<qint32>::max();

/// "En lagerpost rymmer högst 2 147 483 647."
QString stockLimitMessage();

/// Whether the text is a whole number, with no sign or a plus, larger than maxStockQuantity (also beyond qint64).
bool exceedsStockLimit(QStringView typed);

/// Whether the trimmed text is a whole number from `least` to maxStockQuantity.
bool isPieceCount(QStringView typed, qint64 least);

/// What a field for a number of pieces says beneath its text: nothing for a blank or what isPieceCount() accepts,
/// stockLimitMessage() for too many, and otherwise "Skriv ett heltal, <least> eller mer.".
QString pieceCountRefusal(QStringView typed, qint64 least);

} // namespace dizur
