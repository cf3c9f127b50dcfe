#pragma once

#include "core/timestamp.h"
#include "models/diagnostics/pcb_link.h"

// In all of these, `fields` is what the user entered: an object of texts, in the order in which they are stored.
// Adding to a list that is missing creates it; adding to something that is no list fails.
namespace dizur {

/// A value that was typed by hand.
class ManualReading : public Record {
public:
    using Record::Record;

    QString value() const { return m_json["value"].text(); }
    QString unit() const { return m_json["unit"].text(); }
    QString note() const { return m_json["note"].text(); }
    QString recordedAt() const { return m_json["recordedAt"].text(); }
};

class PerformedAction : public Record {
public:
    using Record::Record;

    QString text() const { return m_json["text"].text(); }
    QString type() const { return m_json["type"].text(); }
    QString at() const { return m_json["at"].text(); }
};

/// The points of one board that a step is about.
struct StepPoints {
    QString boardId;
    QSet<QString> pointIds;
};

/// What to measure and what to expect, with the results: typed readings, or links to measurements on a board.
class MeasuringStep : public Record {
public:
    using Record::Record;

    static MeasuringStep create(const Json& fields);
    void edit(const Json& fields) { m_json.merge(fields); }

    QString id() const { return m_json["id"].text(); }
    QString title() const { return m_json["title"].text(u"Mätning"_s); }
    QString method() const { return m_json["method"].text(); }
    QString expected() const { return m_json["expected"].text(); }
    QString unit() const { return m_json["unit"].text(); }
    QString conditions() const { return m_json["conditions"].text(); }
    QString notes() const { return m_json["notes"].text(); }

    QString status() const { return m_json["status"].text(); }
    void setStatus(const QString& status) { m_json.set("status", status); }
    void markDone() { setStatus(u"done"_s); }

    QList<ManualReading> manualReadings() const;
    /// Also marks the step as done.
    void addReading(const Json& fields, Timestamp now);

    /// Where it is planned to be measured.
    std::optional<PcbTarget> target() const;
    void setTarget(const PcbTarget& target) { m_json.set("pcbTarget", target); }

    /// The single link of older records comes first.
    QList<PcbLink> links() const;
    void setLinks(const QList<PcbLink>& links);

    /// Its planned and measured points on the preferred board, or else on the first board that has any.
    std::optional<StepPoints> points(const QString& preferredBoardId = {}) const;
};

class MeasurementPlan : public Record {
public:
    using Record::Record;

    static MeasurementPlan create(const Json& fields);
    void edit(const Json& fields) { m_json.merge(fields); }

    QString id() const { return m_json["id"].text(); }
    QString title(const QString& whenMissing = {}) const { return m_json["title"].text(whenMissing); }
    QString status() const { return m_json["status"].text(); }

    /// Oldest first.
    QList<MeasuringStep> steps() const { return records<MeasuringStep>(m_json["steps"].objects()); }
    /// Replaces the step with the same id, or adds this one.
    void putStep(const MeasuringStep& step);
};

struct StepAddress {
    QString planId;
    QString stepId;

    bool operator==(const StepAddress&) const = default;
};

/// One troubleshooting session of a project: the symptom, the measurement plans, and what has been done.
class DiagnosticSession : public Record {
public:
    using Record::Record;

    static DiagnosticSession create(const Json& fields);
    void edit(const Json& fields) { m_json.merge(fields); }

    QString id() const { return m_json["id"].text(); }
    QString title(const QString& whenMissing = {}) const { return m_json["title"].text(whenMissing); }
    QString symptom() const { return m_json["symptom"].text(); }
    QString notes() const { return m_json["notes"].text(); }
    QString status() const { return m_json["status"].text(); }

    /// Oldest first.
    QList<MeasurementPlan> plans() const { return records<MeasurementPlan>(m_json["plans"].objects()); }
    std::optional<MeasurementPlan> findPlan(const QString& id) const;
    /// Replaces the plan with the same id, or adds this one.
    void putPlan(const MeasurementPlan& plan);

    std::optional<MeasuringStep> findStep(const StepAddress& address) const;
    /// These two fail when the step, or the plan, is not there.
    MeasuringStep step(const StepAddress& address) const;
    [[nodiscard]] DiagnosticSession withStep(const QString& planId, const MeasuringStep& step) const;

    /// Oldest first.
    QList<PerformedAction> actions() const { return records<PerformedAction>(m_json["actions"].objects()); }
    void addAction(const Json& fields, Timestamp now);
};

/// A session as this computer stores it.
class SessionFile : public Record {
public:
    using Record::Record;

    static SessionFile of(qint64 revision, bool dirty, const DiagnosticSession& session);
    /// Fails unless it has the shape of one.
    static SessionFile checked(const Json& json);

    /// The server's revision that it is based on; 0 when the server has never accepted it.
    qint64 revision() const { return m_json["revision"].optInt().value_or(0); }
    /// It holds changes that have not been uploaded.
    bool isDirty() const { return m_json["dirty"].isTrue(); }
    DiagnosticSession session() const { return DiagnosticSession(m_json["session"]); }

    [[nodiscard]] SessionFile rebased(qint64 revision, bool dirty) const;
};

} // namespace dizur
