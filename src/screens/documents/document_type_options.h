/*
 * Turns the document types into options for a dropdown.
 */
#pragma once

#include "models/documents/document_types.h"
#include "widgets/kit/value.h"

namespace dizur {

inline QList<Option<QString>> documentTypeOptions()
{
    return choiceOptions(documentTypes());
}

} // namespace dizur
