#pragma once

#include "screens/printing/three_d_common.h"
#include "screens/printing/three_d_project_model.h"

namespace dizur {

/// What the sections and the actions of an open project work with. Both outlive every view and task, so copy it freely.
struct ThreeDContext {
    Surface& page;
    ThreeDProjectModel& model;

    const ThreeDIndex& index() const { return model.index(); }
    const BusyFlag& loading() const { return model.loading(); }

    /// "Name · 820 g" for each filament in stock.
    QList<Option<std::optional<Id>>> filamentOptions() const;
    /// "Part · label" for each revision.
    QList<Option<std::optional<Id>>> revisionOptions() const;
};

/// Says that a section has nothing to list.
AnyView nothingListed(Icon glyph, Text message);

} // namespace dizur
