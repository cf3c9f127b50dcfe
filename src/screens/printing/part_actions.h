#pragma once

#include "screens/printing/three_d_context.h"

/// What builds a project up. A form stays open, with all that was typed, until the server has taken it.
namespace dizur {

Task<> addPart(ThreeDContext context);
Task<> addRevision(ThreeDContext context, Id part);
Task<> linkProject(ThreeDContext context);

Task<> uploadFile(ThreeDContext context, Id revision);
Task<> downloadFile(ThreeDContext context, ThreeDFile file);

/// Neither touches the stock.
Task<> addPrint(ThreeDContext context, Id revision);
Task<> addTest(ThreeDContext context, Id revision);

} // namespace dizur
