#pragma once

#include "screens/printing/three_d_context.h"

namespace dizur {

/// Books a print's filament against the stock, or corrects the total if it is booked. It is sent once, never again.
Task<> recordFilament(ThreeDContext context, ThreeDPrint print);

} // namespace dizur
