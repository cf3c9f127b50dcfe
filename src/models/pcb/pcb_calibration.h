#pragma once

#include "core/json.h"

#include <QPointF>

namespace dizur {

/// The same feature marked on both photos, each as it is stored: the back is never mirrored here.
class PcbLandmarkPair : public Record {
public:
    using Record::Record;

    static PcbLandmarkPair of(QPointF front, QPointF back);

    /// Nothing unless both coordinates are numbers.
    std::optional<QPointF> front() const;
    std::optional<QPointF> back() const;
    bool isUsable() const;
};

/// Throws, with a message for the user, when `candidate` lies too close to one of `pairs` on either photo.
void requireDistinctLandmark(const QList<PcbLandmarkPair>& pairs, const PcbLandmarkPair& candidate);

/// A shift, a turn and a scaling of the back photo, made by hand on top of the landmarks.
struct PcbManualCalibration {
    bool enabled = false;
    /// In fractions of the front photo's width and height.
    double dx = 0;
    double dy = 0;
    double degrees = 0;
    double scale = 1;

    /// A value that is missing or of another type reads as its default.
    static PcbManualCalibration fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const PcbManualCalibration&) const = default;
};

} // namespace dizur
