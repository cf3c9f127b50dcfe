#pragma once

#include "core/json.h"
#include "core/timestamp.h"

namespace dizur {

/// How far a group download or a synchronisation has come.
struct DocumentSyncCounts {
    int pdf = 0;
    int failed = 0;
    int text = 0;
    int missingText = 0;
    int revisions = 0;
    int missingRevisions = 0;

    bool isWithinLimits() const;
    /// Nothing failed, and every PDF has its page text and its revisions.
    bool isComplete() const;
    QString statusText() const;

    bool operator==(const DocumentSyncCounts&) const = default;
};

enum class DocumentSyncState { Running, Complete, Partial, Cancelled, Stopped };

/// What is remembered of the latest synchronisation.
struct DocumentSyncReport {
    Timestamp started;
    /// Nothing exactly while it is running.
    std::optional<Timestamp> finished;
    DocumentSyncState state = DocumentSyncState::Running;
    /// The end of the latest complete pass, which may be an earlier one.
    std::optional<Timestamp> lastSuccess;
    DocumentSyncCounts counts;

    /// Nothing for anything but a whole and consistent report.
    static std::optional<DocumentSyncReport> fromJson(const Json& json);
    Json toJson() const;
};

} // namespace dizur
