#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dizur {

/// A stored value, and what the user sees of it.
struct DiagnosticChoice {
    QString value;
    QString label;
};

/// The first is the default.
using DiagnosticChoices = QList<DiagnosticChoice>;

const DiagnosticChoices& sessionStatuses();
const DiagnosticChoices& planStatuses();
const DiagnosticChoices& stepStatuses();
const DiagnosticChoices& actionTypes();

std::optional<QString> labelAmong(const DiagnosticChoices& choices, const QString& value);

} // namespace dizur
