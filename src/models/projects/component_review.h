#pragma once

#include "core/json.h"

namespace dizur {

/// What the AI takes a photographed component to be, with the three texts that the user may correct.
struct ComponentReview {
    static ComponentReview of(const Json& proposal);

    /// The text of the journal entry.
    QString summary(qsizetype photoCount) const;
    /// Whether the user has changed one of the three texts from what the proposal gave.
    bool isCorrected() const;

    Json proposal;
    QString name;
    QString partNumber;
    QString note;
};

} // namespace dizur
