#pragma once

#include "models/pcb/pcb_calibration.h"
#include "models/pcb/pcb_measurement.h"
#include "models/pcb/pcb_point.h"

#include <QSize>

namespace dizur {

/// A photo that has been copied into the board store.
struct PhotoCopy {
    QString path;
    QSize size;
};

/// An earlier photo of one side, and when it stopped being the current one.
struct PcbEarlierPhoto {
    QString path;
    QString at;
};

/// A hunt for a short circuit: the black probe stays on one saved point while the red one visits the targets.
class QuickScan : public Record {
public:
    using Record::Record;

    static QuickScan create(const QString& name, const QString& referenceId, const QString& method, Timestamp now);
    static QString defaultName() { return u"Kortslutningssökning"_s; }
    static QStringList methods() { return {pcb::continuity, pcb::resistance, pcb::diodeTest}; }

    QString id() const { return m_json["id"].text(); }
    QString name() const { return m_json["name"].text(u"Snabbsökning"_s); }
    QString referencePointId() const { return m_json["referencePointId"].text(); }
    QString method() const { return m_json["method"].text(pcb::continuity); }
    QList<PcbPoint> targets() const { return records<PcbPoint>(m_json["targets"].objects()); }
    std::optional<PcbPoint> target(const QString& id) const;

    /// Replaces the target with the same id, or adds this one.
    void putTarget(const PcbPoint& target);
};

/// One circuit board of a project. The sync fingerprints its JSON text, so no change here ever reorders keys.
class PcbBoard : public Record {
public:
    using Record::Record;

    /// A board without photos.
    static PcbBoard create(const QString& id, const QString& name, Timestamp now);

    QString id() const { return m_json["id"].text(); }
    QString name(const QString& whenMissing = u"Kretskort"_s) const { return m_json["name"].text(whenMissing); }

    /// The path of that side's photo, whether or not the file exists.
    std::optional<QString> photo(PcbSide side) const { return m_json[pcbSideKey(side)].optString(); }
    bool hasBothPhotos() const { return photo(PcbSide::Front) && photo(PcbSide::Back); }
    /// In pixels; a missing width or height counts as 1.
    QSizeF photoSize(PcbSide side) const;
    /// Oldest first.
    QList<PcbEarlierPhoto> photoHistory(PcbSide side) const;
    /// Also resets the calibration, which was made for the photo before.
    void setPhoto(PcbSide side, const PhotoCopy& copy);
    void addToPhotoHistory(PcbSide side, const QString& path, Timestamp at);

    QList<PcbPoint> points() const { return records<PcbPoint>(m_json["points"].objects()); }
    qsizetype pointCount() const { return m_json["points"].items().size(); }
    std::optional<PcbPoint> point(const QString& id) const;
    void addPoint(const PcbPoint& point);
    /// "TP07": what the next point is called unless the user names it.
    QString nextPointName(int digits = 2) const;
    /// Adds a through-hole point, and gives its name.
    QString addSharedVia(QPointF front, QPointF back);

    /// Oldest first.
    QList<PcbMeasurement> measurements() const { return records<PcbMeasurement>(m_json["measurements"].objects()); }
    QList<PcbMeasurement> regularMeasurements() const;
    qsizetype measurementCount() const { return m_json["measurements"].items().size(); }
    void addMeasurement(const PcbMeasurement& measurement);
    /// Adds the reading, and a new point for each of A and B that has no id yet.
    PcbMeasurement measureBetween(const PcbPoint& a, const PcbPoint& b, const PcbReadingInput& input, Timestamp now);
    /// Replaces each measurement with what `change` makes of it.
    void changeMeasurements(const std::function<PcbMeasurement(const PcbMeasurement&)>& change);
    /// Removes the reading that the search stored last.
    std::optional<PcbMeasurement> takeLastQuickReading(const QString& scanId);

    /// Every stored item, the unusable ones too.
    QList<PcbLandmarkPair> landmarks() const { return records<PcbLandmarkPair>(m_json["alignment"].items()); }
    PcbManualCalibration manualCalibration() const;
    void setCalibration(const QList<PcbLandmarkPair>& landmarks, const PcbManualCalibration& manual);
    bool mirrorBack() const { return !m_json["mirrorBack"].isFalse(); }
    void setMirrorBack(bool mirrored) { m_json.set("mirrorBack", mirrored); }

    QList<QuickScan> quickScans() const { return records<QuickScan>(m_json["quickScans"].objects()); }
    std::optional<QuickScan> quickScan(const QString& id) const;
    /// Replaces the search with the same id, or adds this one.
    void putQuickScan(const QuickScan& scan);

private:
    QString savedIdOf(const PcbPoint& pick);
};

/// "frontHistory" or "backHistory".
QString pcbHistoryKey(PcbSide side);

} // namespace dizur
