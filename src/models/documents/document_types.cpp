#include "models/documents/document_types.h"

#include "core/text.h"

namespace dizur {
namespace {

const DocumentType* findType(const QString& key)
{
    const auto found = std::ranges::find(documentTypes(), key, &DocumentType::key);
    return found == documentTypes().end() ? nullptr : &*found;
}

} // namespace

const QList<DocumentType>& documentTypes()
{
    static const QList<DocumentType> types{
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
    return findType(key) != nullptr;
}

QString documentTypeLabel(const QString& key)
{
    const DocumentType* type = findType(key);
    return type ? type->label : u"Övrigt"_s;
}

} // namespace dizur
