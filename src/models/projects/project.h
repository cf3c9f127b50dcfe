#pragma once

#include "core/choice.h"
#include "core/json.h"

namespace dizur {

/// A repair or build project. Texts are as stored, and empty when absent.
class Project : public Record {
public:
    using Record::Record;

    /// 0 when there is none.
    Id id() const { return optId().value_or(0); }
    std::optional<Id> optId() const { return m_json["id"].optTruncated(); }
    QString title() const { return m_json["title"].text(); }
    /// The trimmed title, or "Projekt 12" when it is blank.
    QString displayTitle() const;
    QString goal() const { return m_json["goal"].text(); }
    QString notes() const { return m_json["notes"].text(); }
    QString createdAt() const { return m_json["created_at"].text(); }
    QString updatedAt() const { return m_json["updated_at"].text(); }
    QString aiSummary() const { return m_json["ai_summary"].text(); }
    std::optional<Id> lastAiSyncLogId() const { return m_json["last_ai_sync_log_id"].optTruncated(); }

    QString status() const { return m_json["status"].text(u"active"_s); }
    bool isDone() const { return status() == u"done"; }
    /// An unknown status reads as an active one.
    QString statusLabel() const;

    QString type() const { return m_json["project_type"].text(u"repair"_s); }
    bool is3dPrint() const { return type() == u"3d_print"; }
};

/// In the order in which forms offer them; the first is the default.
Choices projectStatuses();
Choices projectTypes();

} // namespace dizur
