#pragma once

#include "core/json.h"

namespace dizur {

/// What a combined batch proposes for one lot.
class BatchItem : public Record {
public:
    using Record::Record;

    Id lotId() const { return m_json["lot_id"].asInt(); }
    bool hasAiValue() const { return m_json["ai_value"].size() > 0; }
    bool hasMetadata() const;
    /// "4.7 kΩ"
    QString aiValueText() const;
    /// Null when no link is proposed.
    const Json& proposedDatasheetUrl() const { return m_json["proposed"]["datasheet_url"]; }

    /// Whether the lot still has the component, the name and the part number that it had in the export.
    bool namesLot(const Json& lot) const;
};

/// A checked batch of AI values and metadata, and the documents that the server takes it as.
struct CombinedBatch {
    /// Throws a format error for the first fault, and for a document of any other kind.
    static CombinedBatch parse(const Json& document, Id ownerId);

    Json source;
    QList<BatchItem> items;
    std::optional<Json> aiDocument;
    /// Of at most 100 items each.
    JsonList metadataDocuments;
};

} // namespace dizur
