/*
 * Reads and edits a board and its quick searches directly in their JSON, with no second copy of
 * the state. Lists are changed by reading one out, editing it and setting it back under its key,
 * which the helpers at the top do for appending and for replacing by id. Measuring may first store
 * new points, so that a measurement can refer to both ends by id.
 */
#include "models/pcb/pcb_board.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {

namespace {

// The list is edited as a local value, and only the final set() stores it in the owner.
void appendTo(Json& owner, const JsonKey& key, const Json& item)
{
    Json list = owner[key];
    list.append(item);
    owner.set(key, list);
}

// A match is overwritten where it stands, so the order of the list survives an update; an unknown
// id goes to the end.
void putById(Json& owner, const JsonKey& key, const Json& item)
{
    JsonList list = owner[key].items();
    const auto place = std::ranges::find(list, item["id"], [](const Json& each) { return each["id"]; });
    if (place == list.end())
        return appendTo(owner, key, item);
    *place = item;
    owner.set(key, list);
}

// An empty id finds nothing, even if a stored item has an empty id itself. With duplicate ids the
// first item wins.
template <class T>
std::optional<T> findById(const Json& list, const QString& id)
{
    for (const Json& item : list.items()) {
        if (!id.isEmpty() && item["id"].text() == id)
            return T(item);
    }
    return std::nullopt;
}

// The shift, turn and scale are left out, and PcbManualCalibration::fromJson() reads them as 0, 0,
// 0 and 1.
Json noManualCalibration()
{
    return Json::object({{"enabled", false}});
}

} // namespace

QString pcbHistoryKey(PcbSide side)
{
    return pcbSideKey(side) + u"History"_s;
}

// A blank name is replaced by defaultName(), and each call makes a new id.
QuickScan QuickScan::create(const QString& name, const QString& referenceId, const QString& method, Timestamp now)
{
    return QuickScan(Json::object({
        {"id", newUuid()},
        {"name", nonBlank(name).value_or(defaultName())},
        {"referencePointId", referenceId},
        {"method", method},
        {"createdAt", now.iso()},
        {"targets", Json::array()},
    }));
}

std::optional<PcbPoint> QuickScan::target(const QString& id) const
{
    return findById<PcbPoint>(m_json["targets"], id);
}

void QuickScan::putTarget(const PcbPoint& target)
{
    putById(m_json, "targets", target);
}

// The list of quick searches is not among these keys; the first putQuickScan() adds it.
PcbBoard PcbBoard::create(const QString& id, const QString& name, Timestamp now)
{
    return PcbBoard(Json::object({
        {"id", id},
        {"name", name},
        {"front", nullptr},
        {"back", nullptr},
        {"frontW", nullptr},
        {"frontH", nullptr},
        {"frontHistory", Json::array()},
        {"backHistory", Json::array()},
        {"backW", nullptr},
        {"backH", nullptr},
        {"createdAt", now.iso()},
        {"points", Json::array()},
        {"alignment", Json::array()},
        {"manualCalibration", noManualCalibration()},
        {"mirrorBack", true},
        {"measurements", Json::array()},
    }));
}

QSizeF PcbBoard::photoSize(PcbSide side) const
{
    // Width and height fall back separately. With neither stored the size is 1 by 1, which
    // PcbAlignment turns into an aspect of 1.
    const auto length = [&](QChar axis) { return m_json[QString(pcbSideKey(side) + axis)].optNumber().value_or(1); };
    return {length(u'W'), length(u'H')};
}

QList<PcbEarlierPhoto> PcbBoard::photoHistory(PcbSide side) const
{
    return mapped(m_json[pcbHistoryKey(side)].objects(),
        [](const Json& entry) { return PcbEarlierPhoto{entry["path"].text(), entry["at"].text()}; });
}

// A new photo on either side drops all landmark pairs, since each pair holds a position on both
// photos. Points and mirrorBack stay. The replaced path is not kept here, so a caller that wants
// it in the history must read photo() before this call and pass it to addToPhotoHistory().
void PcbBoard::setPhoto(PcbSide side, const PhotoCopy& copy)
{
    const QString key = pcbSideKey(side);
    m_json.set(key, copy.path).set("alignment", Json::array()).set("manualCalibration", noManualCalibration());
    m_json.set(QString(key + u'W'), copy.size.width()).set(QString(key + u'H'), copy.size.height());
}

void PcbBoard::addToPhotoHistory(PcbSide side, const QString& path, Timestamp at)
{
    appendTo(m_json, pcbHistoryKey(side), Json::object({{"path", path}, {"at", at.iso()}}));
}

std::optional<PcbPoint> PcbBoard::point(const QString& id) const
{
    return findById<PcbPoint>(m_json["points"], id);
}

void PcbBoard::addPoint(const PcbPoint& point)
{
    appendTo(m_json, "points", point);
}

// The number follows from the count of all points, shared vias included: three test points and two
// vias make the next one TP06.
QString PcbBoard::nextPointName(int digits) const
{
    return u"TP"_s + paddedText(pointCount() + 1, digits);
}

// Numbered apart from the test points, by counting the points that lie on both sides: with two of
// them stored, the new one is V3.
QString PcbBoard::addSharedVia(QPointF front, QPointF back)
{
    const QString name = u"V"_s + intText(std::ranges::count(points(), PcbSide::Both, &PcbPoint::side) + 1);
    addPoint(PcbPoint::sharedVia(name, front, back));
    return name;
}

QList<PcbMeasurement> PcbBoard::regularMeasurements() const
{
    return filtered(measurements(), &PcbMeasurement::isRegular);
}

void PcbBoard::addMeasurement(const PcbMeasurement& measurement)
{
    appendTo(m_json, "measurements", measurement);
}

// A pick that has an id is taken to be stored already and is not looked up. Any other pick is
// stored under the next free number, which replaces the name it came with.
QString PcbBoard::savedIdOf(const PcbPoint& pick)
{
    if (!pick.id().isEmpty())
        return pick.id();
    const PcbPoint point = pick.withName(nextPointName()).withId(newUuid());
    addPoint(point);
    return point.id();
}

PcbMeasurement PcbBoard::measureBetween(
    const PcbPoint& a, const PcbPoint& b, const PcbReadingInput& input, Timestamp now)
{
    // Two separate statements, because the evaluation order of function arguments is unspecified.
    // A is stored first, so on a board with six points two new picks become TP07 and TP08.
    const QString idOfA = savedIdOf(a);
    const QString idOfB = savedIdOf(b);
    const auto measurement = PcbMeasurement::create(idOfA, idOfB, input, now);
    addMeasurement(measurement);
    return measurement;
}

// Goes through items() where measurements() uses objects(), so the rewritten list has one entry
// for each stored item, in the same order.
void PcbBoard::changeMeasurements(const std::function<PcbMeasurement(const PcbMeasurement&)>& change)
{
    m_json.set("measurements", Json::arrayOf(mapped(records<PcbMeasurement>(m_json["measurements"].items()), change)));
}

std::optional<PcbMeasurement> PcbBoard::takeLastQuickReading(const QString& scanId)
{
    JsonList list = m_json["measurements"].items();
    // Runs from the end, so the first match is the one stored last. The index is signed and is
    // lowered after the test: three items are visited as 2, 1, 0, and an empty list not at all.
    // Without a match nothing is written to the board.
    for (qsizetype i = list.size(); i-- > 0;) {
        if (PcbMeasurement(list.at(i)).quickScanId() == scanId) {
            PcbMeasurement reading(list.takeAt(i));
            m_json.set("measurements", list);
            return reading;
        }
    }
    return std::nullopt;
}

PcbManualCalibration PcbBoard::manualCalibration() const
{
    return PcbManualCalibration::fromJson(m_json["manualCalibration"]);
}

// Replaces both parts together and checks neither; PcbAlignment::fromBoard() decides later whether
// they give a usable fit.
void PcbBoard::setCalibration(const QList<PcbLandmarkPair>& landmarks, const PcbManualCalibration& manual)
{
    m_json.set("alignment", Json::arrayOf(landmarks)).set("manualCalibration", manual.toJson());
}

std::optional<QuickScan> PcbBoard::quickScan(const QString& id) const
{
    return findById<QuickScan>(m_json["quickScans"], id);
}

void PcbBoard::putQuickScan(const QuickScan& scan)
{
    putById(m_json, "quickScans", scan);
}

} // namespace dizur
