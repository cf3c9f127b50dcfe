#pragma once

#include "models/intake/intake_draft.h"
#include "models/stock/location.h"
#include "widgets/kit/surface.h"
#include "widgets/kit/view.h"

namespace dizur {

/// What the cards of a list intake share. All of it belongs to the screen, which outlives them.
struct DraftCardContext {
    Surface& screen;
    IntakeDraft& draft;
    const QList<Location>& locations;
    const BusyFlag& busy;
};

/// The row at `index` of the draft: a form while it is unsaved, and a short receipt afterwards.
View draftCard(const DraftCardContext& context, const DraftRow& row, qsizetype index);

} // namespace dizur
