#pragma once

#include "models/pcb/pcb_board.h"

#include <QSet>

namespace dizur {

/// The switches of the toolbar that decide what a photo shows.
struct PcbDisplay {
    bool markers = true;
    bool names = true;
    bool values = true;
    bool frontPoints = true;
    bool backPoints = true;
    bool throughPoints = true;
    /// In a quick search: the targets that have a reading.
    bool testedTargets = true;

    /// The side filter. A point that it hides cannot be clicked either.
    bool pointVisible(const PcbPoint& point) const;

    bool operator==(const PcbDisplay&) const = default;
};

/// All that decides the markers of a board. Cheap to copy and to compare.
struct PcbMarkerSource {
    PcbBoard board;
    PcbDisplay display;
    QSet<QString> highlightedIds;
    /// A tool takes the clicks, so links are out of the way.
    bool toolActive = false;
    /// The picks A and B, or the current place of a quick search.
    QList<PcbPoint> pending;
    /// Set during a quick search.
    std::optional<QString> quickScanId;

    bool operator==(const PcbMarkerSource&) const = default;
};

struct PointMarker {
    QPointF position;
    QString label;
    PcbSide side = PcbSide::Front;
    bool highlighted = false;

    bool operator==(const PointMarker&) const = default;
};

/// The latest reading between two points.
struct MeasurementLink {
    QPointF start;
    QPointF end;
    QString label;
    QString pointA;
    QString pointB;

    bool operator==(const MeasurementLink&) const = default;
};

struct QuickScanMarker {
    QPointF position;
    QString name;
    QString label;
    bool tested = false;

    bool operator==(const QuickScanMarker&) const = default;
};

struct PendingMarker {
    QPointF position;
    QString label;

    bool operator==(const PendingMarker&) const = default;
};

/// What is drawn over a photo, from the bottom layer up. Positions are fractions of the photo.
struct PcbMarkers {
    QList<MeasurementLink> links;
    QList<QuickScanMarker> targets;
    QList<PointMarker> points;
    QList<PendingMarker> pending;

    static PcbMarkers onPhoto(const PcbMarkerSource& source, PcbSide photo);
    static PcbMarkers onOverlay(const PcbMarkerSource& source);

    bool operator==(const PcbMarkers&) const = default;
};

} // namespace dizur
