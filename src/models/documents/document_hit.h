#pragma once

#include "models/documents/technical_document.h"

namespace dizur {

/// A page that a content search found, on the server or offline.
struct DocumentHit {
    DocumentVersion version;
    QString title;
    qint64 page = 0;
    QString excerpt;
    bool needsOcr = false;

    bool operator==(const DocumentHit&) const = default;
};

/// One page of the server's answer to a content search.
struct DocumentHitPage {
    QList<DocumentHit> hits;
    std::optional<qint64> nextOffset;

    /// Throws a format error for the whole page when the paging or any one hit is wrong.
    static DocumentHitPage parse(const Json& answer, qint64 offset);
};

struct LocalSearchResult {
    static constexpr int maxHits = 100;

    QList<DocumentHit> hits;
    /// Matching pages, those beyond the hits included.
    qint64 total = 0;
    /// Those of the local documents that have page text.
    qint64 indexedDocuments = 0;
    qint64 localDocuments = 0;
};

} // namespace dizur
