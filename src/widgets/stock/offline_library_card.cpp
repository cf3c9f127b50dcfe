/*
 * Turns a list of library references into a folding card with one text row for each reference
 * shown. The expander is handed a function that builds the rows, which drops entries whose
 * reference is not an object and then asks for each remaining entry's title, details and mark. The
 * title's form depends on the kind of entry, and a changed identity adds a warning to both the
 * details and the mark.
 */
#include "widgets/stock/offline_library_card.h"

#include "models/stock/reference_texts.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

QString titleOf(const LibraryReference& entry)
{
    if (entry.isPurchaseLink())
        return entry.supplier() + u" · "_s + entry.manufacturerPartNumber();
    if (entry.isDatasheet())
        return u"Databladslänk: "_s + entry.title() + u" (ej lokal PDF)"_s;
    return specificationText(entry);
}

QString detailsOf(const LibraryReference& entry)
{
    const QString warning = u"VARNING: lageridentitet ändrad – använd inte som aktuell uppgift"_s;
    return joinNonEmpty(
        {entry.identityChanged() ? warning : QString(), matchText(entry), entry.checkedAt(),
            orElse(entry.conditions(), entry.supplierPartNumber()), entry.evidenceDescription(), entry.evidenceUrl()},
        u"\n");
}

std::optional<Icon> markOf(const LibraryReference& entry)
{
    // This is tested before the star, so a favourite purchase link whose identity has changed
    // shows the warning.
    if (entry.identityChanged())
        return Icon::WarningAmber;
    if (entry.isPurchaseLink() && entry.isFavorite())
        return Icon::Star;
    return std::nullopt;
}

/// `indented` keeps an unmarked title in line with the marked ones above and below it.
View entryRow(const LibraryReference& entry, bool indented)
{
    RowView result = listRow(titleOf(entry)).below(caption(detailsOf(entry)).size(13).selectable()).padding({0, 4});
    if (const auto mark = markOf(entry))
        return result.leading(icon(*mark).color(*mark == Icon::Star ? Tone::Primary : Tone::Warning));
    return indented ? result.leading(space(24)) : result;
}

View entryRows(const QList<LibraryReference>& entries)
{
    if (entries.isEmpty())
        return text(u"Inga synkade referenser"_s).muted();
    QList<LibraryReference> shown;
    for (const LibraryReference& entry : entries) {
        if (entry.reference().isObject())
            shown.append(entry);
    }
    // One mark among the entries shown is enough to indent the unmarked titles; with no mark at
    // all, none is indented.
    const bool anyMarked = std::ranges::any_of(shown, [](const auto& entry) { return markOf(entry).has_value(); });
    Views rows;
    for (const LibraryReference& entry : shown)
        rows.push_back(entryRow(entry, anyMarked));
    return column(rows);
}

} // namespace

AnyView offlineLibraryCard(const QList<LibraryReference>& entries)
{
    const auto header = listRow(u"Tekniskt referensbibliotek – offline"_s)
                            .subtitle(u"Läskopia. Referensuppgifter, inte egna mätningar."_s);
    // The list is captured by value, since the function may run after the caller's list is gone.
    return view(expander(header, [entries] { return entryRows(entries); }).asCard());
}

} // namespace dizur
