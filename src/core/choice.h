#pragma once

#include <QString>

#include <optional>
#include <span>

namespace dizur {

/// A stored key, and what the user sees of it. Lists of choices are fixed tables in the order in which they are
/// offered.
struct Choice {
    QString key;
    QString label;

    bool operator==(const Choice&) const = default;
};

using Choices = std::span<const Choice>;

/// The label of the choice with `key`, or none when no choice has it.
std::optional<QString> labelOf(Choices choices, const QString& key);

bool hasChoice(Choices choices, const QString& key);

} // namespace dizur
