#pragma once

#include "screens/printing/three_d_context.h"

/// None of these changes the stock or a source file.
namespace dizur {

/// Creates one, or edits `existing`.
Task<> editFinalResult(ThreeDContext context, std::optional<ThreeDFinalResult> existing = {});

/// Creates a final result first if the project has none, and asks which if it has several.
Task<> usePrintInFinalResult(ThreeDContext context, ThreeDPrint print);

Task<> chooseFinalReference(ThreeDContext context, ThreeDFinalResult result, ThreeDReferenceKind kind);
Task<> removeFinalReference(ThreeDContext context, ThreeDFinalResult result, ThreeDReference reference);

Icon referenceIcon(ThreeDReferenceKind kind);

} // namespace dizur
