#include "models/stock/reference_texts.h"

namespace dizur {

QString matchText(const LibraryReference& entry)
{
    if (entry.match() == u"exact")
        return u"Angiven exakt matchning"_s;
    return entry.match() == u"family" ? u"Familjereferens"_s : u"Möjligt alternativ"_s;
}

QString specificationText(const LibraryReference& entry)
{
    return entry.label() + u": "_s + entry.value() + u' ' + entry.unit();
}

QString datasheetRoleText(bool primary)
{
    return primary ? u"Primärt datablad"_s : u"Kompletterande datablad"_s;
}

} // namespace dizur
