#pragma once

#include "core/json.h"

namespace dizur {

/// One of two components that the server suspects of being the same.
class DuplicateSide : public Record {
public:
    using Record::Record;

    /// These two throw a type error when the server left them out.
    Id componentId() const { return m_json["component_id"].asTruncated(); }
    QString mergeRevision() const { return m_json["merge_revision"].asString(); }

    QString label() const;
    QString totalText() const;
    /// A line for each lot.
    QString locationsText() const;
};

struct DuplicatePair {
    DuplicateSide a;
    DuplicateSide b;
    bool exact = false;
    /// "12-40", whichever side has which id.
    QString key;
    QString score;
    QString reasons;

    /// What a merge must find unchanged.
    Json expectedRevisions() const;

    bool operator==(const DuplicatePair&) const = default;
};

struct DuplicateScan {
    /// A type error when a pair's side has no component id.
    static DuplicateScan of(const Json& reply);

    QList<DuplicatePair> exact;
    QList<DuplicatePair> possible;
    QString ignoredCount;
};

/// Whether some component is in more than one of the pairs.
bool overlap(const QList<DuplicatePair>& pairs);

} // namespace dizur
