#pragma once

#include "core/json.h"
#include "models/diagnostics/diagnostic_choices.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The one dialog behind every editor of the diagnostic workspace.
struct DiagnosticForm {
    struct Field {
        QString key;
        QString label;
        bool multiline = false;
    };

    QString title;
    /// The first is the required one.
    QList<Field> fields;
    /// A record whose values fill it in.
    Json initial;
    /// With any, it ends with the drop-down "Status".
    Choices choices;
    QString choiceKey = u"status"_s;

    /// What the dialog says, staying open with all that was typed, when the required field is blank.
    QString whenEmpty;

    static DiagnosticForm forStep(const QString& title, const Json& initial, QString whenEmpty);
};

/// The trimmed texts under their keys, and last the choice; nothing when it is cancelled. It is not accepted while
/// the required field is blank. With `store`, what was entered is stored before the dialog closes: a failure stays in
/// it, with all that was typed.
Task<std::optional<Json>> fillIn(
    Surface& opener, DiagnosticForm form, std::function<Task<>(const Json& entered)> store = {});

} // namespace dizur
