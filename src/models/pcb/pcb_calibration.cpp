/*
 * Converts landmark pairs and the hand calibration to and from JSON. Reading is tolerant: a
 * damaged position becomes nothing and a damaged number its default, so callers test for usability
 * instead of catching errors.
 */
#include "models/pcb/pcb_calibration.h"

#include "models/pcb/pcb_point.h"

namespace dizur {

namespace {

Json jsonOf(QPointF position)
{
    return Json::object({{"x", position.x()}, {"y", position.y()}});
}

// One missing coordinate discards the whole position, so no half-read point reaches the fit.
std::optional<QPointF> positionOf(const Json& json)
{
    const auto x = json["x"].optNumber();
    const auto y = json["y"].optNumber();
    return x && y ? std::optional(QPointF(*x, *y)) : std::nullopt;
}

bool areClose(std::optional<QPointF> a, std::optional<QPointF> b)
{
    return a && b && std::hypot(a->x() - b->x(), a->y() - b->y()) < 0.02;
}

} // namespace

PcbLandmarkPair PcbLandmarkPair::of(QPointF front, QPointF back)
{
    return PcbLandmarkPair(Json::object({{"front", jsonOf(front)}, {"back", jsonOf(back)}}));
}

std::optional<QPointF> PcbLandmarkPair::front() const
{
    return positionOf(m_json["front"]);
}

std::optional<QPointF> PcbLandmarkPair::back() const
{
    return positionOf(m_json["back"]);
}

bool PcbLandmarkPair::isUsable() const
{
    const auto onFront = front();
    const auto onBack = back();
    return onFront && onBack && isOnPhoto(*onFront) && isOnPhoto(*onBack);
}

void requireDistinctLandmark(const QList<PcbLandmarkPair>& pairs, const PcbLandmarkPair& candidate)
{
    for (const PcbLandmarkPair& pair : pairs) {
        if (areClose(pair.front(), candidate.front()) || areClose(pair.back(), candidate.back()))
            throw Error(u"Välj ett annat, tydligt åtskilt referenshål."_s);
    }
}

// Ranges are not checked here. The scale falls back to 1, because 0 would shrink the photo to a
// point.
PcbManualCalibration PcbManualCalibration::fromJson(const Json& json)
{
    return {
        .enabled = json["enabled"].isTrue(),
        .dx = json["dx"].optNumber().value_or(0),
        .dy = json["dy"].optNumber().value_or(0),
        .degrees = json["degrees"].optNumber().value_or(0),
        .scale = json["scale"].optNumber().value_or(1),
    };
}

Json PcbManualCalibration::toJson() const
{
    return Json::object({{"enabled", enabled}, {"dx", dx}, {"dy", dy}, {"degrees", degrees}, {"scale", scale}});
}

} // namespace dizur
