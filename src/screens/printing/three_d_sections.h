#pragma once

#include "screens/printing/three_d_context.h"

/// The five sections of a project. Those with a long list give only what stands above it; its rows are built by
/// sectionRow() as they come into sight.
namespace dizur {

View journalSection(ThreeDContext context);
View sectionRow(ThreeDContext context, const ThreeDEvent& event);

View allPrintsSection(ThreeDContext context);
View sectionRow(ThreeDContext context, const ThreeDPlacedPrint& entry);
/// One print, with its booking and its buttons.
View printJournalTile(ThreeDContext context, const ThreeDPrint& print);

View partsSection(ThreeDContext context);
View revisionCard(ThreeDContext context, const ThreeDRevision& revision);
/// Scrolls to the card of the focus revision, if that is shown.
void revealFocusedRevision(ThreeDContext context);

inline constexpr int galleryTileWidth = 222;
View gallerySection(ThreeDContext context);
View sectionRow(ThreeDContext context, const ThreeDPhoto& photo);
View galleryFooter(ThreeDContext context);

View finalResultsSection(ThreeDContext context);

} // namespace dizur
