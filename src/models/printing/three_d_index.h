#pragma once

#include "models/printing/three_d_final_result.h"
#include "models/printing/three_d_gallery.h"
#include "models/printing/three_d_journal.h"

namespace dizur {

struct ThreeDPlacedPrint {
    ThreeDPrint print;
    ThreeDOrigin origin;

    ThreeDCreated created() const { return print.created(); }
    bool operator==(const ThreeDPlacedPrint&) const = default;
};

/// A file or a print that a final result can refer to.
struct ThreeDCandidate {
    ThreeDReferenceKind kind = ThreeDReferenceKind::File;
    Id id = 0;
    QString label;
    ThreeDOrigin origin;
    QString searchText;
    ThreeDImage image; ///< of a photo

    bool operator==(const ThreeDCandidate&) const = default;
};

/// A loaded project, and all that is derived from one walk over its tree. Lists are in the record's order unless said.
struct ThreeDIndex {
    ThreeDIndex() = default;
    /// Throws a type error for a malformed record.
    ThreeDIndex(ThreeDProject project, QList<ThreeDFinalResult> finalResults, const QList<ThreeDNote>& notes);

    std::optional<ThreeDOrigin> findRevision(std::optional<Id> id) const;
    QList<ThreeDCandidate> candidatesOf(ThreeDReferenceKind kind) const;

    ThreeDProject project;
    QList<ThreeDFinalResult> finalResults;
    QList<ThreeDLink> links;
    QList<ThreeDPart> parts;
    QList<ThreeDOrigin> revisions;
    QList<ThreeDPhoto> photos;
    QList<ThreeDCandidate> candidates;
    QList<ThreeDPlacedPrint> prints; ///< the newest first
    QList<ThreeDEvent> events;       ///< the latest first
    qsizetype bookedPrints = 0;
    QSet<Id> usedPrintIds;
    QSet<Id> finalPhotoIds;

private:
    void addRevision(const ThreeDRevision& revision, const ThreeDOrigin& origin);
    void addReference(const ThreeDReference& reference);
};

} // namespace dizur
