#pragma once

#include "core/json.h"

#include <QSet>

namespace dizur {

enum class PointSlot { A, B };

QString slotLetter(PointSlot slot);

/// The points A and B of one board. Either may be missing while it is still to be chosen.
class PcbTarget : public Record {
public:
    using Record::Record;

    static PcbTarget on(const QString& boardId);

    QString boardId() const { return m_json["boardId"].text(); }
    bool hasPoint(PointSlot slot) const;
    QString pointId(PointSlot slot) const;
    /// Those that are there.
    QSet<QString> pointIds() const;
    [[nodiscard]] PcbTarget withPoint(PointSlot slot, const QString& pointId) const;
};

/// Refers to a measurement in the board file, which stays the only place of its value.
class PcbLink : public PcbTarget {
public:
    using PcbTarget::PcbTarget;

    static PcbLink to(const QString& boardId, const Json& pointAId, const Json& pointBId, const QString& measurementId);

    bool namesMeasurement() const { return !m_json["measurementId"].isNull(); }
    QString measurementId() const { return m_json["measurementId"].text(); }
    /// Links with the same key are the same link.
    QString key() const;
};

/// The first of each key.
QList<PcbLink> distinctLinks(const QList<PcbLink>& links);

/// A stored measurement that a step may link to.
struct PcbMeasurementChoice {
    PcbLink link;
    QString boardName;
    QString label;

    bool operator==(const PcbMeasurementChoice&) const = default;
};

} // namespace dizur
