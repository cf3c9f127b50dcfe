#pragma once

#include "core/json.h"

#include <QPointF>
#include <QSizeF>

#include <functional>

namespace dizur {

/// A photo is of the front or of the back. A point may also go through the board.
enum class PcbSide { Front, Back, Both };

/// "front", "back" or "both".
QString pcbSideKey(PcbSide side);

/// A place on a board, in fractions of a photo's width and height. With an id and a name it is a saved measuring point
/// or a target of a quick search. The `with…` functions add their key last, and the order of keys is part of the
/// format.
class PcbPoint : public Record {
public:
    using Record::Record;

    static PcbPoint place(PcbSide side, QPointF position);
    static PcbPoint throughHole(QPointF front, QPointF back);
    static PcbPoint sharedVia(const QString& name, QPointF front, QPointF back);

    /// A new saved point where this one lies.
    PcbPoint permanentCopy(const QString& name) const;

    /// Empty for a place that has not been saved.
    QString id() const { return m_json["id"].text(); }
    QString name(const QString& whenMissing = u"Mätpunkt"_s) const { return m_json["name"].text(whenMissing); }
    std::optional<PcbSide> side() const;

    /// On its own side's photo; on the front for a through-hole.
    QPointF position() const;
    /// Nothing when the point does not show on that photo.
    std::optional<QPointF> positionOn(PcbSide photo) const;

    /// The saved point that a quick-search target has become, or empty.
    QString promotedPointId() const { return m_json["promotedPointId"].text(); }

    [[nodiscard]] PcbPoint withId(const QString& id) const { return PcbPoint(m_json.with("id", id)); }
    [[nodiscard]] PcbPoint withName(const QString& name) const { return PcbPoint(m_json.with("name", name)); }
    [[nodiscard]] PcbPoint withApproximatePosition() const { return PcbPoint(m_json.with("approximate", true)); }
    [[nodiscard]] PcbPoint withPromotion(const QString& pointId) const;
};

/// A click on a photo. The tolerance is the radii of an ellipse, in the same fractions as the position.
struct PcbClick {
    QPointF position;
    QSizeF tolerance;
};

/// Where a view shows a point, if it does.
using PcbProjection = std::function<std::optional<QPointF>(const PcbPoint&)>;

PcbProjection photoProjection(PcbSide photo);

/// The nearest point within the click's tolerance; of equally near ones the first.
std::optional<PcbPoint> nearestPcbPoint(
    const QList<PcbPoint>& points, const PcbClick& click, const PcbProjection& projection);

/// Whether the position is within 0..1, edges included.
bool isOnPhoto(QPointF position);

} // namespace dizur
