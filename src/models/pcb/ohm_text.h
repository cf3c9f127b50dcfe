#pragma once

#include <QString>

#include <optional>

namespace dizur {

/// The ohms of a typed resistance such as "470", "4,7k" or "2.2 MΩ". M is mega and m is milli.
std::optional<double> parseQuickOhms(const QString& text);

/// "4,7 kΩ", "50 mΩ".
QString formatQuickOhms(double ohms);

} // namespace dizur
