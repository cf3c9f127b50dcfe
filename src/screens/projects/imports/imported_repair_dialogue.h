#pragma once

#include "widgets/kit/dynamic.h"

#include <map>

namespace dizur {

/// An imported conversation: a few lines of it, who said what, or its source text.
class ImportedRepairDialogue : public Box {
public:
    /// Kept outside the view, which a list drops when it is out of sight.
    struct State {
        bool expanded = false;
        bool showSource = false;
    };
    /// By journal entry.
    using States = std::map<std::optional<qint64>, State>;

    ImportedRepairDialogue(const QString& source, State& state);
};

} // namespace dizur
