/*
 * Creates points as JSON records, reads their side and position back, and finds the point that a
 * click hits. A through-hole has its front position in x and y and its back position in backX and
 * backY, and positionOn() chooses between them. The click search knows nothing of sides; a
 * projection tells it where, if anywhere, a point shows.
 */
#include "models/pcb/pcb_point.h"

#include "core/text.h"

namespace dizur {

QString pcbSideKey(PcbSide side)
{
    return side == PcbSide::Front ? u"front"_s : side == PcbSide::Back ? u"back"_s : u"both"_s;
}

PcbPoint PcbPoint::place(PcbSide side, QPointF position)
{
    return PcbPoint(Json::object({{"side", pcbSideKey(side)}, {"x", position.x()}, {"y", position.y()}}));
}

PcbPoint PcbPoint::throughHole(QPointF front, QPointF back)
{
    PcbPoint hole = place(PcbSide::Both, front);
    hole.m_json.set("backX", back.x()).set("backY", back.y());
    return hole;
}

// Id, side and name are set before the positions are merged in, since the order of keys is part of
// the format.
PcbPoint PcbPoint::sharedVia(const QString& name, QPointF front, QPointF back)
{
    Json via = Json::object({{"id", newUuid()}, {"side", pcbSideKey(PcbSide::Both)}, {"name", name}});
    return PcbPoint(via.merge(throughHole(front, back)));
}

// Copies only the side and the coordinates, so marks such as "approximate" and "promotedPointId"
// stay behind with the original.
PcbPoint PcbPoint::permanentCopy(const QString& name) const
{
    Json copy = Json::object({{"id", newUuid()}, {"name", name}});
    for (const char* key : {"side", "x", "y"})
        copy.set(key, m_json[key]);
    if (side() == PcbSide::Both)
        copy.set("backX", m_json["backX"]).set("backY", m_json["backY"]);
    return PcbPoint(copy);
}

// Inverts pcbSideKey() by trying each side, so the texts are defined in one place. An unknown text
// gives nothing, and positionOn() then shows the point on neither photo.
std::optional<PcbSide> PcbPoint::side() const
{
    const QString key = m_json["side"].text();
    for (const PcbSide side : {PcbSide::Front, PcbSide::Back, PcbSide::Both}) {
        if (key == pcbSideKey(side))
            return side;
    }
    return std::nullopt;
}

QPointF PcbPoint::position() const
{
    return {m_json["x"].optNumber().value_or(0), m_json["y"].optNumber().value_or(0)};
}

std::optional<QPointF> PcbPoint::positionOn(PcbSide photo) const
{
    const auto own = side();
    if (own == PcbSide::Both && photo == PcbSide::Back)
        return QPointF(m_json["backX"].optNumber().value_or(0), m_json["backY"].optNumber().value_or(0));
    if (own == photo || own == PcbSide::Both)
        return position();
    return std::nullopt;
}

PcbPoint PcbPoint::withPromotion(const QString& pointId) const
{
    return PcbPoint(m_json.with("promotedPointId", pointId));
}

PcbProjection photoProjection(PcbSide photo)
{
    return [photo](const PcbPoint& point) { return point.positionOn(photo); };
}

std::optional<PcbPoint> nearestPcbPoint(
    const QList<PcbPoint>& points, const PcbClick& click, const PcbProjection& projection)
{
    // A tolerance without width or height hits nothing; this also keeps the divisions below from
    // dividing by zero.
    if (click.tolerance.isEmpty())
        return std::nullopt;
    std::optional<PcbPoint> nearest;
    double shortest = 0;
    for (const PcbPoint& point : points) {
        const auto position = projection(point);
        if (!position)
            continue;
        const QPointF offset = *position - click.position;
        const double distance = std::hypot(offset.x(), offset.y());
        // The ellipse decides what is hit, but the plain distance decides what is nearest. With
        // radii 0.02 and 0.04, an offset of (0.01, 0.02) gives 0.71, a hit at distance 0.022; one
        // of (0.015, 0) also hits, and wins with 0.015.
        const bool hit = std::hypot(offset.x() / click.tolerance.width(), offset.y() / click.tolerance.height()) <= 1;
        if (hit && (!nearest || distance < shortest)) {
            nearest = point;
            shortest = distance;
        }
    }
    return nearest;
}

bool isOnPhoto(QPointF position)
{
    return position.x() >= 0 && position.x() <= 1 && position.y() >= 0 && position.y() <= 1;
}

} // namespace dizur
