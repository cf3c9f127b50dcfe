/*
 * Checks the rules beneath the board screen without any window: reading and showing ohms, ordering
 * measurements, picking points, choosing markers and running quick searches. Apart from the ohm
 * cases, the tests share one fixture board, so a change to its coordinates, times or order shifts
 * expected values in several of them. measuredBoard() builds it anew on each call, which lets a
 * test change its own and compare it with an untouched one.
 */
#include "core/lists.h"
#include "models/pcb/ohm_text.h"
#include "models/pcb/pcb_markers.h"
#include "models/pcb/quick_search.h"
#include "support/testing.h"

namespace dizur {

namespace {

const Timestamp noon = *Timestamp::parse("2025-03-09T12:00:00");

QString keysOf(const Json& json)
{
    return json.keys().join(u' ');
}

PcbBoard measuredBoard()
{
    // The back is mirrored, so q is at x 0.3 on the front and 1 - 0.3 = 0.7 on the back. Times are
    // out of order, one is unreadable and the last measurement lacks a second point, so list
    // position and age give different answers.
    return PcbBoard(R"({"points": [
        {"id": "p", "name": "GND", "side": "front", "x": 0.1, "y": 0.1},
        {"id": "q", "name": "V1", "side": "both", "x": 0.3, "y": 0.3, "backX": 0.7, "backY": 0.3},
        {"id": "r", "name": "TP03", "side": "back", "x": 0.2, "y": 0.6}],
      "measurements": [
        {"a": "p", "b": "q", "value": "1", "unit": "V", "time": "2025-03-09T11:00:00.000"},
        {"a": "q", "b": "r", "value": "2", "unit": "V", "time": "2025-03-09T11:00:00.000"},
        {"a": "q", "b": "p", "value": "3", "unit": "V", "time": "okänd"},
        {"a": "p", "b": "q", "value": "4", "unit": "V", "time": "2025-03-09T12:00:00.000"},
        {"a": "q", "b": "p", "value": "5", "unit": "V", "time": "2025-03-09T10:00:00.000"},
        {"a": "p", "value": "6"}]})"_json);
}

} // namespace

TEST(OhmText, ReadsAndShowsResistances)
{
    // Case tells M from m, while k and K are alike. The unit is chosen before rounding, so
    // 999.99999 shows as 1000 Ω and not 1 kΩ. 400 nines overflow a double and are refused.
    const std::pair<QString, QString> cases[] = {{"0,47k", "470 Ω"}, {"4,7k", "4,7 kΩ"}, {"2.2M", "2,2 MΩ"},
        {"2.2m", "2,2 mΩ"}, {" 1 kohm ", "1 kΩ"}, {"+.5 K", "500 Ω"}, {"470. Ω", "470 Ω"}, {"0", "0 Ω"},
        {"0,47µ", "0,47 µΩ"}, {"999.99999", "1000 Ω"}, {"1000M", "1000 MΩ"}, {"12,34567", "12,346 Ω"}, {"1 KOhm", ""},
        {"4k7", ""}, {"-5", ""}, {"1e3", ""}, {"", ""}, {QString(400, u'9'), ""}};
    for (const auto& [input, shown] : cases) {
        const auto ohms = parseQuickOhms(input);
        EXPECT_EQ(ohms ? formatQuickOhms(*ohms) : QString(), shown) << input;
    }
}

TEST(PcbReadings, APairIsTheSameInBothDirections)
{
    const auto values = [](const QList<PcbMeasurement>& list) { return mapped(list, displayPcbReading).join(u','); };
    const auto all = measuredBoard().measurements();
    EXPECT_EQ(values(latestPcbReadings(all)), "4 V,2 V");
    // An unreadable time counts differently in the two functions. Here 3 V, later in the list,
    // wins over 1 V from 11:00, yet the history below runs from the newest and puts it last.
    EXPECT_EQ(values(latestPcbReadings(all.first(3))), "3 V,2 V");
    EXPECT_EQ(values(pcbPairHistory(all, "q", "p")), "4 V,1 V,5 V,3 V");
}

TEST(PcbReadings, AMeasurementSavesItsNewPointsInTheStoredKeyOrder)
{
    PcbBoard board = measuredBoard();
    const auto reading = board.measureBetween(PcbPoint::place(PcbSide::Back, {0.5, 0.5}).withApproximatePosition(),
        PcbPoint::throughHole({0.1, 0.2}, {0.9, 0.2}).withName("B"), {.value = " 0,80 ", .probesSwapped = true}, noon);
    EXPECT_EQ(board.point(reading.pointA())->name(), "TP04");
    // The name "B" does not stick: both new points continue from TP03.
    EXPECT_EQ(board.point(reading.pointB())->name(), "TP05");
    EXPECT_EQ(keysOf(board.points().at(3)), "side x y approximate name id");
    EXPECT_EQ(keysOf(reading),
        "id a b probeRedPointId probeBlackPointId probeDirectionRecorded value unit type power note time");
    // Swapped probes put red on the second point.
    EXPECT_EQ(reading.redPointId(), reading.pointB());
    EXPECT_EQ(reading.value(), "0,80");

    // V3 although no point is called V2: the board by now has two points through both sides, V1
    // and TP05.
    EXPECT_EQ(board.addSharedVia({0.4, 0.4}, {0.6, 0.4}), "V3");
    EXPECT_EQ(keysOf(board.points().last()), "id side name x y backX backY");
}

TEST(PcbReadings, AClickPicksTheNearestPointOfThatPhotoWithinTheTolerance)
{
    const auto pick = [](PcbSide photo, QPointF at, QSizeF tolerance) {
        return nearestPcbPoint(measuredBoard().points(), {at, tolerance}, photoProjection(photo))
            .value_or(PcbPoint())
            .id();
    };
    EXPECT_EQ(pick(PcbSide::Front, {0.25, 0.25}, {0.5, 0.5}), "q");
    EXPECT_EQ(pick(PcbSide::Back, {0.7, 0.31}, {0.01, 0.02}), "q");
    // Each axis has its own tolerance: y is off by 0.03 against 0.02, and the wider x limit does
    // not help. Below, p is on the front only, and zero tolerance picks nothing even on an exact
    // hit.
    EXPECT_EQ(pick(PcbSide::Back, {0.7, 0.33}, {0.04, 0.02}), "");
    EXPECT_EQ(pick(PcbSide::Back, {0.1, 0.1}, {0.02, 0.02}), "");
    EXPECT_EQ(pick(PcbSide::Front, {0.1, 0.1}, {0, 0}), "");
}

TEST(PcbMarkers, FollowTheSwitchesAndTheView)
{
    PcbMarkerSource source{.board = measuredBoard()};
    const auto links = [](const PcbMarkers& markers) { return mapped(markers.links, &MeasurementLink::label); };
    EXPECT_EQ(links(PcbMarkers::onPhoto(source, PcbSide::Front)), QStringList{"4 V*"});
    EXPECT_EQ(PcbMarkers::onPhoto(source, PcbSide::Back).links.at(0).start, QPointF(0.7, 0.3));
    // The overlay is laid out as the front, so r at x 0.2 on the back lands at 1 - 0.2 = 0.8.
    EXPECT_EQ(PcbMarkers::onOverlay(source).links.at(1).end, QPointF(0.8, 0.6));

    source.display = {.markers = false, .names = false};
    // Highlighted points keep marker and name with both switches off, and so does the link between
    // them.
    source.highlightedIds = {"q", "r"};
    EXPECT_EQ(mapped(PcbMarkers::onOverlay(source).points, &PointMarker::label), (QStringList{"V1", "TP03"}));
    EXPECT_EQ(links(PcbMarkers::onOverlay(source)), QStringList{"2 V"});

    source.display = {.throughPoints = false};
    // q is still highlighted, yet hiding through points wins: 3 - 1 = 2.
    EXPECT_EQ(PcbMarkers::onOverlay(source).points.size(), 2);
    source = {.board = measuredBoard(), .toolActive = true};
    EXPECT_TRUE(PcbMarkers::onOverlay(source).links.isEmpty());
}

TEST(QuickSearch, RefusesBadInputWithoutChangingTheBoard)
{
    PcbBoard board = measuredBoard();
    const auto ohms = QuickScan::create("", "p", pcb::resistance, noon);
    const auto diode = QuickScan::create("", "p", pcb::diodeTest, noon);
    const PcbPoint target = quickTargetAt(ohms, PcbPoint::place(PcbSide::Front, {0.5, 0.5}), {0.01, 0.01});
    const auto record = [&](const QuickScan& scan, const QString& input) {
        return errorOf([&] { recordQuickResult(board, scan, target, input, noon); }).message();
    };
    const auto promote = [&](const QuickPromotion& promotion) {
        return errorOf([&] { promoteQuickTarget(board, ohms, target, promotion); }).message();
    };
    EXPECT_EQ(record(ohms, " "), "Ange ett resultat för denna punkt.");
    EXPECT_TRUE(record(ohms, "4k7").startsWith(u"Ogiltigt motstånd."));
    EXPECT_EQ(record(diode, "0,6 V"), "Ange ett numeriskt diodvärde.");
    // Names are compared without case or outer spaces, so this clashes with GND. Below, p is the
    // scan's own locked point and cannot be its target too.
    EXPECT_TRUE(promote({.name = " gnd "}).startsWith(u"Punktnamnet måste vara unikt"));
    EXPECT_TRUE(promote({.pointId = "p"}).startsWith(u"Sökpunkten och den låsta"));
    EXPECT_EQ(board, measuredBoard());
}

TEST(QuickSearch, ReadingsBecomeRegularWhenTheirTargetIsTiedToAPoint)
{
    PcbBoard board = measuredBoard();
    board.putQuickScan(QuickScan::create("Kortis", "p", pcb::resistance, noon));
    // Read from the board on each call, because recording changes the stored scan and an older
    // copy would lack the new target.
    const auto scan = [&] { return board.quickScans().at(0); };
    const auto targetAt = [&](PcbSide side) {
        // The tolerance spans the whole photo, so a later call for the front finds the target
        // recorded there instead of placing a new one.
        return quickTargetAt(scan(), PcbPoint::place(side, {0.5, 0.5}), {1, 1});
    };

    recordQuickResult(board, scan(), targetAt(PcbSide::Front), "0,47k", noon);
    // Without a value the target is kept but no measurement is added, so S2 is what remains when
    // tested targets are hidden.
    recordQuickResult(board, scan(), targetAt(PcbSide::Back), std::nullopt, noon);
    EXPECT_EQ(board.measurements().last().value(), "470.0");
    EXPECT_EQ(board.regularMeasurements().size(), 6);
    PcbMarkerSource source{.board = board, .quickScanId = scan().id()};
    EXPECT_EQ(mapped(PcbMarkers::onOverlay(source).targets, &QuickScanMarker::label), (QStringList{"470 Ω", "·"}));
    source.display.testedTargets = false;
    EXPECT_EQ(mapped(PcbMarkers::onOverlay(source).targets, &QuickScanMarker::name), QStringList{"S2"});

    // Tying the target to r adds no point, and its earlier 470 Ω becomes a regular reading between
    // p and r. Both readings are from noon, so the one recorded last is listed first.
    const PcbPoint promoted = promoteQuickTarget(board, scan(), targetAt(PcbSide::Front), {.pointId = "r"});
    recordQuickResult(board, scan(), promoted, "1k", noon);
    EXPECT_EQ(board.pointCount(), 3);
    EXPECT_EQ(mapped(pcbPairHistory(board.regularMeasurements(), "p", "r"), displayPcbReading),
        (QStringList{"1 kΩ", "470 Ω"}));
    EXPECT_EQ(keysOf(board.measurements().last()),
        "id a b visibleInRegular probeRedPointId quickScanId quickTargetId value unit valueOhms originalInput type "
        "power probeBlackPointId probeRedTargetId time note");
}

} // namespace dizur
