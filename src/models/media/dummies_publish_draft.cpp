/*
 * Supplies the fixed Swedish category names for publishing, built on the first call and then
 * handed out by reference to the same list.
 */
#include "models/media/dummies_publish_draft.h"

#include "core/text.h"

namespace dizur {

const QStringList& dummiesCategories()
{
    static const QStringList categories = {
        u"Grunder"_s,
        u"Felsökning"_s,
        u"Mätning"_s,
        u"Reläer, knappar och brytare"_s,
        u"Felaktiga komponenter"_s,
        u"Lödning och kretskort"_s,
        u"Verktyg och arbetssätt"_s,
        u"Säkerhet"_s,
        u"Övrigt"_s,
    };
    return categories;
}

} // namespace dizur
