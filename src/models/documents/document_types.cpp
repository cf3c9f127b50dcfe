/*
 * Keeps one table of type keys and Swedish labels, which both the validity check and the label
 * lookup use.
 */
#include "models/documents/document_types.h"

#include "core/text.h"

namespace dizur {

Choices documentTypes()
{
    // The keys travel in metadata as document_type, so renaming one makes documents with the old
    // key unknown.
    static const Choice types[] = {
        {u"datasheet"_s, u"Datablad"_s},
        {u"manual"_s, u"Bruksanvisning"_s},
        {u"service_manual"_s, u"Servicemanual"_s},
        {u"maintenance"_s, u"Underhållsinstruktion"_s},
        {u"parts_catalog"_s, u"Reservdelskatalog"_s},
        {u"sds"_s, u"Säkerhetsdatablad (SDS)"_s},
        {u"tds"_s, u"Materialdatablad (TDS)"_s},
        {u"calibration"_s, u"Kalibreringsinstruktion"_s},
        {u"certificate"_s, u"Certifikat"_s},
        {u"other"_s, u"Övrigt"_s},
    };
    return types;
}

bool isDocumentType(const QString& key)
{
    return hasChoice(documentTypes(), key);
}

QString documentTypeLabel(const QString& key)
{
    // An unknown key looks like "other" here, although isDocumentType() refuses it.
    return labelOf(documentTypes(), key).value_or(u"Övrigt"_s);
}

} // namespace dizur
