/*
 * Shows a notice and one card for each document in the package. A tap opens the import screen with
 * that document, and nothing is passed back here, so the list does not show which parts have been
 * saved.
 */
#include "screens/archive/bundle_review.h"

#include "screens/archive/inventory_combined_import_screen.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// Any kind other than the first two is shown as corrections.
std::pair<QString, Icon> lookOf(ImportKind kind)
{
    if (kind == ImportKind::CombinedBatch)
        return {u"Metadata, AI-värden och PDF-kö"_s, Icon::AutoAwesome};
    if (kind == ImportKind::Library)
        return {u"Tekniska referenser och inköpslänkar"_s, Icon::MenuBook};
    return {u"Korrigeringar"_s, Icon::Edit};
}

} // namespace

BundleReview::BundleReview(AppSettings settings, const InventoryImportBundle& bundle) : m_settings(std::move(settings))
{
    setTitle(u"Samlat lagerpaket"_s);
    const View notice = banner(Tone::SurfaceHigh, Icon::InfoOutline,
        u"En fil, separata granskningssteg. Öppna varje del och kontrollera serverkvittot där. Delarna sparas "
        "oberoende; ingen gemensam rollback. Öppna på nytt för färsk servergranskning. Att återvända hit betyder inte "
        "att något sparats."_s);
    // The index counts from 0 and the label from 1, so the first part reads "Del 1".
    const View parts =
        forEach(bundle.documents(), [this](const Json& part, qsizetype index) { return partCard(part, index); });
    setBody(scrollable(column({notice, parts}).gap(16)).contentWidth(760));
}

View BundleReview::partCard(const Json& part, qsizetype index)
{
    const auto [label, glyph] = lookOf(importKindOf(part));
    // The handler keeps its own copy of the part, and each tap builds a new screen from it, with
    // no state left from an earlier visit.
    return listRow(u"Del "_s + intText(index + 1) + u": "_s + label)
        .subtitle(intText(part["items"].size()) + u" lagerposter"_s)
        .leading(glyph)
        .trailing(Icon::ChevronRight)
        .asCard()
        .onTap([this, part] { return open<InventoryCombinedImportScreen>(m_settings, part); });
}

} // namespace dizur
