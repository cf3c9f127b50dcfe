#pragma once

#include "widgets/kit/value.h"

#include <QSet>

namespace dizur {

/// How a screen that embeds the PCB workspace steers it.
struct PcbGuidance {
    /// Opened when it or the highlights change, in the view that shows the highlights best.
    QString initialBoardId;
    QSet<QString> highlightPointIds;
    /// The host waits for the user to choose a point.
    bool selectPointMode = false;
    bool visualStepActive = false;

    bool operator==(const PcbGuidance&) const = default;
};

struct PcbMeasurementCreated {
    QString boardId;
    QString measurementId;
    QString pointAId;
    QString pointBId;
};

struct PcbPointSelected {
    QString boardId;
    QString boardName;
    QString pointId;
    QString pointName;
};

struct PcbVisualStepRequest {
    QString boardId;
    QString boardName;
};

/// A screen that embeds the PCB workspace. Every member may be left out. A handler may return a Task, which is awaited.
struct PcbHost {
    Value<PcbGuidance> guidance;
    /// Once a measurement is on the disk; never for a quick search.
    Handler<PcbMeasurementCreated> onMeasurementCreated;
    /// In point-selection mode: for a saved point that was clicked, and for a new one once it is on the disk.
    Handler<PcbPointSelected> onPointSelected;
    Handler<PcbVisualStepRequest> onStartVisualStep;
    Action onCancelVisualStep;
    /// In local mode there is no server: nothing about syncing is shown.
    bool withoutServer = false;
};

} // namespace dizur
