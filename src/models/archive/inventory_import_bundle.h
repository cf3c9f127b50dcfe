#pragma once

#include "core/json.h"

namespace dizur {

constexpr qint64 maxImportFileBytes = 4 << 20;
constexpr qsizetype maxImportItems = 500;

enum class ImportKind { Unknown, Package, CombinedBatch, Library, Corrections };

/// By the document's `format` alone.
ImportKind importKindOf(const Json& document);

/// A package: up to 16 import documents that were made from one export.
class InventoryImportBundle {
public:
    /// Throws a format error for the first fault.
    static InventoryImportBundle parse(const Json& package, Id ownerId);

    /// In the package's order, exactly as they stood in it.
    const JsonList& documents() const { return m_documents; }

private:
    explicit InventoryImportBundle(JsonList documents) : m_documents(std::move(documents)) {}

    JsonList m_documents;
};

} // namespace dizur
