/*
 * Runs a quick search, in which many targets are measured against one locked reference point. A
 * click becomes a target, a result becomes a reading tagged with the ids of scan and target, and a
 * promotion ties the target and its readings to a saved point. Scans are passed by value and
 * changed as copies, so a change reaches the board only through putQuickScan(). Input is checked
 * before the board is touched.
 */
#include "models/pcb/quick_search.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/pcb/ohm_text.h"

namespace dizur {

namespace {

// Gives the keys that depend on the method, or throws. Continuity keeps the text without a unit.
// Resistance is normalised to ohms, so "4,7k" gives a valueOhms of 4700 and stays readable in
// originalInput. Other methods are stored in volts, and only the diode test demands a number here.
Json valueKeys(const QString& method, const QString& input)
{
    if (input.isEmpty())
        throw Error(u"Ange ett resultat för denna punkt."_s);
    if (method == pcb::continuity)
        return Json::object({{"value", input}, {"unit", ""}});
    if (method == pcb::resistance) {
        const auto ohms = parseQuickOhms(input);
        if (!ohms) {
            throw Error(
                u"Ogiltigt motstånd. Exempel: 470, 1k, 4,7k eller 2.2M. Kom ihåg att M = mega och m = milli."_s);
        }
        return Json::object(
            {{"value", realText(*ohms)}, {"unit", "Ω"}, {"valueOhms", *ohms}, {"originalInput", input}});
    }
    if (method == pcb::diodeTest && !parseDecimal(input))
        throw Error(u"Ange ett numeriskt diodvärde."_s);
    return Json::object({{"value", input}, {"unit", "V"}});
}

PcbMeasurement quickReading(const QuickScan& scan, const PcbPoint& target, const QString& input, Timestamp now)
{
    Json reading = Json::object({{"id", newUuid()}, {"a", scan.referencePointId()}, {"b", u"quick:"_s + target.id()}});
    // A target that is already promoted gets readings that are regular from the start, with the
    // same keys that promoteQuickTarget() adds to older ones. This relies on the caller passing
    // the target as last returned, with its promotedPointId.
    if (const QString pointId = target.promotedPointId(); !pointId.isEmpty())
        reading.set("b", pointId).set("visibleInRegular", true).set("probeRedPointId", pointId);
    reading.set("quickScanId", scan.id()).set("quickTargetId", target.id());
    reading.merge(valueKeys(scan.method(), trim(input)));
    reading.merge(Json::object({
        {"type", scan.method()},
        {"power", pcb::poweredOff},
        {"probeBlackPointId", scan.referencePointId()},
        {"probeRedTargetId", target.id()},
        {"time", now.iso()},
        {"note", u"Snabbsökning: "_s + scan.name()},
    }));
    return PcbMeasurement(reading);
}

QString addPermanentPoint(PcbBoard& board, const PcbPoint& target, const QString& name)
{
    const PcbPoint point = target.permanentCopy(name);
    board.addPoint(point);
    return point.id();
}

} // namespace

PcbPoint quickTargetAt(const QuickScan& scan, const PcbPoint& place, QSizeF tolerance)
{
    const QList<PcbPoint> targets = scan.targets();
    // Sides must be equal, so a click for a through-hole never picks a front target, even at the
    // same place. For through-holes the front positions are compared.
    const auto onSameSide = [side = place.side()](const PcbPoint& target) {
        return target.side() == side ? std::optional(target.position()) : std::nullopt;
    };
    if (const auto hit = nearestPcbPoint(targets, {place.position(), tolerance}, onSameSide))
        return *hit;
    // With three targets stored, the new one is called S4.
    return place.withId(newUuid()).withName(u"S"_s + intText(targets.size() + 1));
}

void recordQuickResult(
    PcbBoard& board, QuickScan scan, const PcbPoint& target, const std::optional<QString>& input, Timestamp now)
{
    // The reading is built, and bad input refused, before addMeasurement() runs. No input at all
    // stores just the target, while an empty text is refused.
    if (input)
        board.addMeasurement(quickReading(scan, target, *input, now));
    // A target that the scan already has is not written again, so its stored version stays as it
    // is.
    if (!scan.target(target.id())) {
        scan.putTarget(target);
        board.putQuickScan(scan);
    }
}

QList<PcbMeasurement> quickReadings(const PcbBoard& board, const QuickScan& scan)
{
    return filtered(
        board.measurements(), [id = scan.id()](const PcbMeasurement& reading) { return reading.quickScanId() == id; });
}

QList<PcbMeasurement> quickHistory(const PcbBoard& board, const QuickScan& scan, const QString& targetId)
{
    auto history = filtered(
        quickReadings(board, scan), [&](const PcbMeasurement& reading) { return reading.quickTargetId() == targetId; });
    // Compares the time texts as stored, unlike pcbPairHistory(), so the order by time depends on
    // all of them having the same ISO form.
    sortBy(history, [](const PcbMeasurement& reading) { return reading.time(); });
    std::ranges::reverse(history);
    return history;
}

QHash<QString, PcbMeasurement> latestQuickReadings(const PcbBoard& board, const QuickScan& scan)
{
    QHash<QString, PcbMeasurement> latest;
    for (const PcbMeasurement& reading : quickReadings(board, scan)) {
        // The lookup inserts a blank entry for a target seen for the first time, and the first
        // reading replaces it. With `>=`, the reading stored later wins between equal times.
        if (PcbMeasurement& kept = latest[reading.quickTargetId()]; reading.time() >= kept.time())
            kept = reading;
    }
    return latest;
}

void checkPromotion(const PcbBoard& board, const QuickScan& scan, const QuickPromotion& promotion)
{
    if (!promotion.pointId.isEmpty()) {
        if (promotion.pointId == scan.referencePointId())
            throw Error(u"Sökpunkten och den låsta referenspunkten kan inte vara samma punkt."_s);
        return;
    }
    const QString name = trim(promotion.name);
    // The empty fallback matters: without it, unnamed points would count as named "Mätpunkt" and
    // block that name.
    const auto isNamesake = [&](const PcbPoint& point) { return compareLowerCase(point.name({}), name) == 0; };
    if (name.isEmpty() || std::ranges::any_of(board.points(), isNamesake))
        throw Error(u"Punktnamnet måste vara unikt och får inte vara tomt."_s);
}

PcbPoint promoteQuickTarget(PcbBoard& board, QuickScan scan, const PcbPoint& target, const QuickPromotion& promotion)
{
    // Must come first, since addPermanentPoint() below already changes the board.
    checkPromotion(board, scan, promotion);
    const bool isNew = promotion.pointId.isEmpty();
    const QString pointId = isNew ? addPermanentPoint(board, target, trim(promotion.name)) : promotion.pointId;

    // Prefers the scan's stored version of the target, so that the caller's copy does not
    // overwrite it.
    const PcbPoint promoted = scan.target(target.id()).value_or(target).withPromotion(pointId);
    scan.putTarget(promoted);
    board.putQuickScan(scan);

    const Json regularKeys = Json::object({{"b", pointId}, {"probeRedPointId", pointId},
        {"probeBlackPointId", scan.referencePointId()}, {"visibleInRegular", true}});
    // Moves the target's earlier readings from "quick:…" to the saved point, so they pair with the
    // reference point in regular views. The scan and target ids remain, so quickHistory() still
    // finds them.
    board.changeMeasurements([&](const PcbMeasurement& reading) {
        const bool ofTarget = reading.quickScanId() == scan.id() && reading.quickTargetId() == target.id();
        return ofTarget ? PcbMeasurement(Json(reading.json()).merge(regularKeys)) : reading;
    });
    return promoted;
}

} // namespace dizur
