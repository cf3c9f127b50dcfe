#pragma once

#include "core/json.h"

namespace dizur {

/// A stock movement that was booked to a project.
class ConsumptionRow : public Record {
public:
    using Record::Record;

    /// Negative for units taken, positive for units returned.
    qint64 delta() const { return m_json["quantity_delta"].optTruncated().value_or(0); }
    bool isTaken() const { return delta() < 0; }
    /// The units moved, in either direction.
    qint64 quantity() const;
    std::optional<Id> lotId() const { return m_json["lot_id"].optTruncated(); }
    /// In kronor, of all the units moved; nothing when the purchase cost is unknown.
    std::optional<double> cost() const;
    QString name(const QString& whenMissing = u"Komponent"_s) const;

    /// Up to three lines: what and where, the part number, and the time.
    QString details() const;
    /// The movement and its time, as they were received.
    QString offlineDetails() const;
};

struct ConsumptionSummary {
    static ConsumptionSummary of(const QList<ConsumptionRow>& rows);

    /// What was taken, less what was returned.
    double knownCost = 0;
    /// Units taken at an unknown cost. Returns do not reduce it.
    qint64 unitsWithoutCost = 0;
};

/// The units of the lot that the rows took and have not returned, and so all that may still go back to it.
qint64 unitsStillOut(const QList<ConsumptionRow>& rows, Id lot);

/// The summary of the rows and the units still out of each lot, worked out in one pass: a project may hold many rows.
struct ConsumptionTotals {
    static ConsumptionTotals of(const QList<ConsumptionRow>& rows);

    ConsumptionSummary summary;
    /// As unitsStillOut(), by lot.
    QHash<Id, qint64> stillOut;
};

/// "12,50 kr"
QString formatSek(double amount);

} // namespace dizur
