/*
 * Defines the stock's sections and the conversions between a section, its key and its label.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace dizur {

enum class StockSection { Components, Tools, Consumables, Materials };

// sectionFromKey() searches this list, so a section left out is never found.
inline constexpr std::array stockSections{
    StockSection::Components, StockSection::Tools, StockSection::Consumables, StockSection::Materials};

/// "components", "tools", "consumables" or "materials".
QString sectionKey(StockSection section);
QString sectionLabel(StockSection section);
std::optional<StockSection> sectionFromKey(const QString& key);

} // namespace dizur
