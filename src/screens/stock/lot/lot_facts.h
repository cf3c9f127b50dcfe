#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

class LotModel;

/// All that is known about the lot: where it came from, its fields, its documents and where to buy more.
View lotFacts(Surface& page, const LotModel& model);

/// Opens a lot's datasheet or purchase link in the browser, or says in a snack bar that it could not.
void openLink(Surface& page, const QString& address);

/// The button that explains what a package is.
View packageHelpButton(Surface& opener);

} // namespace dizur
