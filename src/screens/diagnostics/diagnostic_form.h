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

    static DiagnosticForm forStep(const QString& title, const Json& initial);

    bool lacksRequired(const Json& entered) const { return entered[fields.first().key].text().isEmpty(); }
};

/// The trimmed texts under their keys, and last the choice; nothing when it is cancelled. It checks nothing. With
/// `store`, what was entered is stored before the dialog closes: a failure stays in it, with all that was typed.
Task<std::optional<Json>> fillIn(
    Surface& opener, DiagnosticForm form, std::function<Task<>(const Json& entered)> store = {});

} // namespace dizur
