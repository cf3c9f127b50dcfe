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

View entryRow(const LibraryReference& entry)
{
    RowView result = listRow(titleOf(entry)).below(caption(detailsOf(entry)).size(13).selectable()).padding({0, 4});
    if (entry.identityChanged())
        return result.leading(icon(Icon::WarningAmber).color(Tone::Warning));
    if (entry.isPurchaseLink() && entry.isFavorite())
        return result.leading(icon(Icon::Star).color(Tone::Primary));
    return result;
}

View entryRows(const QList<LibraryReference>& entries)
{
    if (entries.isEmpty())
        return text(u"Inga synkade referenser"_s).muted();
    Views rows;
    for (const LibraryReference& entry : entries) {
        if (entry.reference().isObject())
            rows.push_back(entryRow(entry));
    }
    return column(rows);
}

} // namespace

AnyView offlineLibraryCard(const QList<LibraryReference>& entries)
{
    const auto header = listRow(u"Tekniskt referensbibliotek – offline"_s)
                            .subtitle(u"Läskopia. Referensuppgifter, inte egna mätningar."_s);
    return view(expander(header, [entries] { return entryRows(entries); }).asCard());
}

} // namespace dizur
