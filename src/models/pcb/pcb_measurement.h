#pragma once

#include "core/json.h"
#include "core/timestamp.h"

namespace dizur {

/// Measuring methods and operating conditions, as they are both shown and stored.
namespace pcb {
inline const QString dcVoltage = u"DC-spänning"_s;
inline const QString acVoltage = u"AC-spänning"_s;
inline const QString resistance = u"Resistans"_s;
inline const QString continuity = u"Kontinuitet"_s;
inline const QString diodeTest = u"Diodtest"_s;
inline const QString poweredOn = u"Påslagen"_s;
inline const QString poweredOff = u"Avstängd / frånkopplad"_s;
inline const QString beep = u"Pip"_s;
inline const QString noBeep = u"Inget pip"_s;
} // namespace pcb

/// What the user enters for a measurement between the points A and B.
struct PcbReadingInput {
    QString value;
    QString unit = u"V"_s;
    QString method = pcb::dcVoltage;
    QString power = pcb::poweredOn;
    QString note;
    /// The red probe was on B.
    bool probesSwapped = false;

    static QStringList methods();
    static QStringList units();
    static QStringList powerStates();

    /// Also picks the unit that the method implies.
    void chooseMethod(const QString& chosen);
    /// The method is one for dead circuits, and the circuit is live.
    bool isUnsafe() const;
    bool hasNumber() const { return parseDecimal(value).has_value(); }
};

/// One reading between two points of a board.
class PcbMeasurement : public Record {
public:
    using Record::Record;

    static PcbMeasurement create(const QString& a, const QString& b, const PcbReadingInput& input, Timestamp now);

    QString id() const { return m_json["id"].text(); }
    QString pointA() const { return m_json["a"].text(); }
    /// For a quick reading whose target is not permanent: "quick:" and the target's id.
    QString pointB() const { return m_json["b"].text(); }
    bool hasBothPoints() const { return !m_json["a"].isNull() && !m_json["b"].isNull(); }
    std::optional<QString> redPointId() const { return m_json["probeRedPointId"].optString(); }
    std::optional<QString> blackPointId() const { return m_json["probeBlackPointId"].optString(); }

    QString value(const QString& whenMissing = {}) const { return m_json["value"].text(whenMissing); }
    QString unit() const { return m_json["unit"].text(); }
    std::optional<double> valueOhms() const { return m_json["valueOhms"].optNumber(); }
    QString method(const QString& whenMissing = {}) const { return m_json["type"].text(whenMissing); }
    QString power() const { return m_json["power"].text(); }
    QString note() const { return m_json["note"].text(); }
    QString time(const QString& whenMissing = {}) const { return m_json["time"].text(whenMissing); }

    QString quickScanId() const { return m_json["quickScanId"].text(); }
    QString quickTargetId() const { return m_json["quickTargetId"].text(); }
    /// Quick readings stay out of the regular views until their target is made permanent.
    bool isRegular() const { return m_json["quickScanId"].isNull() || m_json["visibleInRegular"].isTrue(); }
};

/// The same for A–B as for B–A.
QString pcbPairKey(const QString& a, const QString& b);

/// The latest reading of each pair, in the order in which the pairs first occur. Equal or unreadable times go to the
/// reading that was stored later.
QList<PcbMeasurement> latestPcbReadings(const QList<PcbMeasurement>& measurements);

/// The readings of one pair, newest first; those with an unreadable time come last.
QList<PcbMeasurement> pcbPairHistory(const QList<PcbMeasurement>& measurements, const QString& a, const QString& b);

/// "0,80 V", "4,7 kΩ".
QString displayPcbReading(const PcbMeasurement& reading);

} // namespace dizur
