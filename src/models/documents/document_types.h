#pragma once

#include <QList>
#include <QString>

namespace dizur {

struct DocumentType {
    QString key;
    QString label;
};

/// The ten types, in the order in which they are shown.
const QList<DocumentType>& documentTypes();

bool isDocumentType(const QString& key);

/// "Övrigt" for an unknown key.
QString documentTypeLabel(const QString& key);

} // namespace dizur
