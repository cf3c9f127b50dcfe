/*
 * Builds the markers, links and labels that are drawn over a board photo. Both entry points choose
 * the points and a projection, and project() does the rest for either view. A projection may give
 * no position, and such a point is left out. Links rely on the positions collected while the
 * points are placed, so the points must come first.
 */
#include "models/pcb/pcb_markers.h"

#include "core/lists.h"
#include "core/text.h"
#include "models/pcb/pcb_alignment.h"
#include "models/pcb/quick_search.h"

namespace dizur {

namespace {

// During a quick search only its reference point is marked. If the search or that point is not
// found the list is empty; the board's other points do not take its place.
QList<PcbPoint> markedPoints(const PcbMarkerSource& source)
{
    if (source.quickScanId) {
        const auto scan = source.board.quickScan(*source.quickScanId);
        const auto reference = scan ? source.board.point(scan->referencePointId()) : std::nullopt;
        return reference ? QList{*reference} : QList<PcbPoint>();
    }
    // A highlighted point shows even when markers are switched off, but not when its side is
    // hidden.
    return filtered(source.board.points(), [&](const PcbPoint& point) {
        return source.display.pointVisible(point)
            && (source.display.markers || source.highlightedIds.contains(point.id()));
    });
}

QList<MeasurementLink> linksBetween(const QHash<QString, QPointF>& positions, const QList<PcbMeasurement>& readings)
{
    // Counted over all readings, because the loop below sees just the latest of each pair. Three
    // readings between the same two points give one link, with a star after the unit.
    QHash<QString, int> counts;
    for (const PcbMeasurement& reading : readings)
        ++counts[pcbPairKey(reading.pointA(), reading.pointB())];

    QList<MeasurementLink> links;
    for (const PcbMeasurement& reading : latestPcbReadings(readings)) {
        const QString a = reading.pointA();
        const QString b = reading.pointB();
        // Only points that were placed have a position, so hiding a point also removes its links.
        if (!positions.contains(a) || !positions.contains(b))
            continue;
        const QString repeated = counts.value(pcbPairKey(a, b)) > 1 ? u"*"_s : QString();
        links.append(
            {positions.value(a), positions.value(b), reading.value() + u' ' + reading.unit() + repeated, a, b});
    }
    return links;
}

// Continuity is cut down to P for a beep and a dash for any other value; the other methods show
// their reading.
QString targetLabel(const PcbMeasurement& latest)
{
    if (latest.method() == pcb::continuity)
        return latest.value() == pcb::beep ? u"P"_s : u"–"_s;
    return displayPcbReading(latest);
}

QList<QuickScanMarker> quickPaintTargets(const PcbMarkerSource& source, const PcbProjection& projection)
{
    const auto scan = source.quickScanId ? source.board.quickScan(*source.quickScanId) : std::nullopt;
    if (!scan)
        return {};
    const auto latest = latestQuickReadings(source.board, *scan);
    QList<QuickScanMarker> markers;
    for (const PcbPoint& target : scan->targets()) {
        const auto reading = latest.constFind(target.id());
        const bool tested = reading != latest.cend();
        // Untested targets are drawn whatever the display setting says; testedTargets only decides
        // about those that have a reading.
        if (const auto position = projection(target); position && (source.display.testedTargets || !tested))
            markers.append({*position, target.name(u"S"_s), tested ? targetLabel(*reading) : u"·"_s, tested});
    }
    return markers;
}

PcbMarkers project(const PcbMarkerSource& source, const QList<PcbPoint>& points, const PcbProjection& projection)
{
    PcbMarkers markers{.targets = quickPaintTargets(source, projection)};
    QHash<QString, QPointF> positions;
    for (const PcbPoint& point : points) {
        const auto position = projection(point);
        if (!position)
            continue;
        const bool highlighted = source.highlightedIds.contains(point.id());
        // Highlighting brings out the name even when names are switched off.
        const QString label = highlighted || source.display.names ? trim(point.name({})) : QString();
        markers.points.append({*position, label, point.side().value_or(PcbSide::Front), highlighted});
        positions.insert(point.id(), *position);
    }
    // Values stay hidden while a tool is active. Readings of quick searches are not linked, as
    // only the regular ones are passed on.
    if (source.display.values && !source.toolActive)
        markers.links = linksBetween(positions, source.board.regularMeasurements());
    // A pick without a name is called A while the list is still empty and B after that.
    for (const PcbPoint& pick : source.pending) {
        if (const auto position = projection(pick))
            markers.pending.append({*position, pick.name(markers.pending.isEmpty() ? u"A"_s : u"B"_s)});
    }
    return markers;
}

} // namespace

// A point without a side is visible under every setting. What is neither front nor back follows
// throughPoints.
bool PcbDisplay::pointVisible(const PcbPoint& point) const
{
    const auto side = point.side();
    return !side || (side == PcbSide::Front ? frontPoints : side == PcbSide::Back ? backPoints : throughPoints);
}

PcbMarkers PcbMarkers::onPhoto(const PcbMarkerSource& source, PcbSide photo)
{
    // On a single photo the side filter also holds for the reference point of a quick search.
    const auto visible = [&](const PcbPoint& point) { return source.display.pointVisible(point); };
    return project(source, filtered(markedPoints(source), visible), photoProjection(photo));
}

// No further side filter here, so the reference point of a quick search stays visible even when
// points on its side are hidden.
PcbMarkers PcbMarkers::onOverlay(const PcbMarkerSource& source)
{
    return project(source, markedPoints(source), PcbAlignment::fromBoard(source.board).projection());
}

} // namespace dizur
