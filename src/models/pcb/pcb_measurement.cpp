/*
 * Builds measurement records from what the user entered, and picks, orders and formats stored
 * readings. Lookups by pair go through one direction-free key, so a reading counts for A–B
 * whichever point was stored as A. Times are parsed before they are compared, and an unreadable
 * time never drops a reading.
 */
#include "models/pcb/pcb_measurement.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/pcb/ohm_text.h"

namespace dizur {

namespace {

// False as soon as either time is unreadable, so latestPcbReadings() then lets the reading stored
// later win.
bool isEarlier(const PcbMeasurement& reading, const PcbMeasurement& other)
{
    const auto time = Timestamp::parse(reading.time());
    const auto otherTime = Timestamp::parse(other.time());
    return time && otherTime && *time < *otherTime;
}

} // namespace

QStringList PcbReadingInput::methods()
{
    return {pcb::dcVoltage, pcb::acVoltage, pcb::resistance, pcb::continuity, pcb::diodeTest, u"Annat"_s};
}

QStringList PcbReadingInput::units()
{
    return {u"V"_s, u"mV"_s, u"Ω"_s, u"kΩ"_s, u"MΩ"_s, u"mA"_s, u"A"_s, u"annan"_s};
}

QStringList PcbReadingInput::powerStates()
{
    return {pcb::poweredOn, pcb::poweredOff, u"Standby"_s, u"Okänt"_s};
}

// Continuity, diode test and "Annat" leave the unit as it was.
void PcbReadingInput::chooseMethod(const QString& chosen)
{
    method = chosen;
    if (method == pcb::resistance)
        unit = u"Ω"_s;
    else if (method == pcb::dcVoltage || method == pcb::acVoltage)
        unit = u"V"_s;
}

bool PcbReadingInput::isUnsafe() const
{
    return power == pcb::poweredOn
        && (method == pcb::resistance || method == pcb::continuity || method == pcb::diodeTest);
}

// `a` and `b` are stored in the order given; only the probe keys follow probesSwapped. No
// valueOhms is set, so displayPcbReading() shows the value as it was typed.
PcbMeasurement PcbMeasurement::create(const QString& a, const QString& b, const PcbReadingInput& input, Timestamp now)
{
    return PcbMeasurement(Json::object({
        {"id", newUuid()},
        {"a", a},
        {"b", b},
        {"probeRedPointId", input.probesSwapped ? b : a},
        {"probeBlackPointId", input.probesSwapped ? a : b},
        {"probeDirectionRecorded", true},
        {"value", trim(input.value)},
        {"unit", input.unit},
        {"type", input.method},
        {"power", input.power},
        {"note", trim(input.note)},
        {"time", now.iso()},
    }));
}

// The ids "p7" and "p2" give "p2|p7" in either order.
QString pcbPairKey(const QString& a, const QString& b)
{
    return std::min(a, b) + u'|' + std::max(a, b);
}

QList<PcbMeasurement> latestPcbReadings(const QList<PcbMeasurement>& measurements)
{
    QList<PcbMeasurement> latest;
    // Indexes into `latest`, so that a newer reading replaces the older one in place and the pair
    // keeps its position.
    QHash<QString, qsizetype> places;
    for (const PcbMeasurement& reading : measurements) {
        if (!reading.hasBothPoints())
            continue;
        const QString key = pcbPairKey(reading.pointA(), reading.pointB());
        if (const auto place = places.constFind(key); place == places.cend()) {
            places.insert(key, latest.size());
            latest.append(reading);
        } else if (!isEarlier(reading, latest.at(*place))) {
            latest[*place] = reading;
        }
    }
    return latest;
}

QList<PcbMeasurement> pcbPairHistory(const QList<PcbMeasurement>& measurements, const QString& a, const QString& b)
{
    const QString key = pcbPairKey(a, b);
    auto history = filtered(
        measurements, [&](const PcbMeasurement& each) { return pcbPairKey(each.pointA(), each.pointB()) == key; });
    // An unreadable time is an empty optional, which sorts before every real time, so the reversal
    // puts it last.
    sortBy(history, [](const PcbMeasurement& reading) { return Timestamp::parse(reading.time()); });
    std::ranges::reverse(history);
    return history;
}

QString displayPcbReading(const PcbMeasurement& reading)
{
    // Quick resistance readings carry valueOhms. For others, the trim removes the space that an
    // empty unit leaves.
    if (const auto ohms = reading.valueOhms(); ohms && reading.method() == pcb::resistance && reading.unit() == u"Ω")
        return formatQuickOhms(*ohms);
    return trim(QString(reading.value(u"–"_s) + u' ' + reading.unit()));
}

} // namespace dizur
