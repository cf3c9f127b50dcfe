/*
 * Words a library reference in Swedish, with referenceTitle() falling back on specificationText()
 * for an entry that is neither a purchase link nor a datasheet.
 */
#include "models/stock/reference_texts.h"

#include "core/text.h"

namespace dizur {

QString matchText(const LibraryReference& entry)
{
    if (entry.match() == u"exact")
        return u"Angiven exakt matchning"_s;
    // Any match other than the two words tested here, an empty one included, reads as a possible
    // alternative.
    return entry.match() == u"family" ? u"Familjereferens"_s : u"Möjligt alternativ"_s;
}

QString specificationText(const LibraryReference& entry)
{
    return entry.label() + u": "_s + entry.value() + u' ' + entry.unit();
}

QString referenceTitle(const LibraryReference& entry, const QString& separator)
{
    if (entry.isPurchaseLink())
        return entry.supplier() + separator + orElse(entry.manufacturerPartNumber(), u"Okänt MPN"_s);
    return entry.isDatasheet() ? u"Datablad: "_s + entry.title() : specificationText(entry);
}

QString datasheetRoleText(bool primary)
{
    return primary ? u"Primärt datablad"_s : u"Kompletterande datablad"_s;
}

} // namespace dizur
