#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

class LotModel;

/// "Redigera komponent". The form stays open, with all that was typed, until it is saved or cancelled.
Task<> editLot(Surface& page, LotModel& model);

} // namespace dizur
