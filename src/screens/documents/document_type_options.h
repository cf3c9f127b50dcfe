#pragma once

#include "core/lists.h"
#include "models/documents/document_types.h"
#include "widgets/kit/value.h"

namespace dizur {

inline QList<Option<QString>> documentTypeOptions()
{
    return mapped(documentTypes(), [](const DocumentType& type) { return Option<QString>{type.key, type.label}; });
}

} // namespace dizur
