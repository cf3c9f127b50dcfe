#pragma once

#include "core/json.h"
#include "core/numbers.h"

namespace dizur {

/// One of the things that can be done with a find.
struct FindAction {
    QString key;
    QString menuItem;
    QString label;
};

const QList<FindAction>& findActions();

/// A component that the analysis of a find points out.
class FindComponent : public Record {
public:
    using Record::Record;

    /// The name and the part number.
    QString title() const;
    QString whyInteresting() const { return m_json["why_interesting"].text(); }
};

/// A second-hand object that has been analysed at Kvarnlo and sent to the workshop. Absent texts are empty.
class SecondHandFind : public Record {
public:
    using Record::Record;

    Id id() const { return m_json["id"].optTruncated().value_or(0); }
    QString title() const;
    QString placeName() const { return m_json["source_place_name"].text(); }
    QString placeAddress() const { return m_json["source_place_address"].text(); }
    QString quickSummary() const { return m_json["quick_summary"].text(); }
    QString fullAnalysis() const { return m_json["full_analysis"].text(); }

    /// Counts the entries that cannot be shown too.
    qsizetype proposalCount() const { return m_json["components"].items().size(); }
    QList<FindComponent> components() const { return records<FindComponent>(m_json["components"].objects()); }

    QString publicId() const { return m_json["source_public_id"].text(); }
    /// None unless the public id can be used to ask for them.
    QList<Id> imageIds() const;

    bool isDecided() const { return !m_json["action"].isNull(); }
    QString actionLabel() const;
    /// The project that a decision made of it.
    std::optional<Id> linkedProjectId() const { return m_json["linked_project_id"].optTruncated(); }
};

} // namespace dizur
