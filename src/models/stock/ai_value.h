#pragma once

#include "core/json.h"

#include <QHash>

namespace dizur {

/// A lot's nominal value as a machine read it from the marking. Never a measurement, and never the lot's own value.
class AiValue : public Record {
public:
    using Record::Record;

    std::optional<Id> lotId() const { return m_json["lot_id"].optTruncated(); }
    QString status() const { return m_json["status"].text(); }
    bool isDismissed() const { return status() == u"dismissed"; }
    bool isCorrected() const { return status() == u"corrected"; }
    /// "resistance" or "capacitance".
    QString kind() const { return m_json["kind"].text(); }
    bool isResistance() const { return kind() == u"resistance"; }
    QString displayNumber() const { return m_json["display_number"].rowText(); }
    QString displayUnit() const { return m_json["display_unit"].rowText(); }
    /// In ohm or farad.
    std::optional<double> valueSi() const { return m_json["value_si"].parsedNumber(); }
    QString rawMarking() const { return m_json["raw_marking"].rowText(); }
    QString evidenceOrigin() const { return m_json["evidence_origin"].rowText(); }
    std::optional<qint64> revision() const { return m_json["revision"].optTruncated(); }

    /// "4.7 kΩ".
    QString label() const;
};

/// The AI values of a workshop by lot. Of two records for one lot the later holds.
class AiValues {
public:
    AiValues() = default;
    explicit AiValues(const QList<AiValue>& values);

    /// Nothing when the lot has none, or a dismissed one.
    std::optional<AiValue> active(std::optional<Id> lotId) const;

private:
    QHash<Id, AiValue> m_byLot;
};

} // namespace dizur
