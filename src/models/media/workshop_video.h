#pragma once

#include "core/json.h"
#include "core/timestamp.h"

namespace dizur {

/// A named moment of a work video. Keys that we do not know are kept.
class WorkshopVideoMarker : public Record {
public:
    using Record::Record;

    /// The marker that a recording gets as its `number`th, counted from 1.
    static WorkshopVideoMarker numbered(qsizetype number, qint64 timeMs);
    static QString defaultLabel(qsizetype number);

    qint64 timeMs() const;
    QString label() const;
    QString note() const;

    [[nodiscard]] WorkshopVideoMarker described(const QString& label, const QString& note) const;
};

/// `Json::arrayOf(markers)` is their stored form.
using WorkshopVideoMarkers = QList<WorkshopVideoMarker>;

/// The objects of a list, or of a text that holds one as JSON. Anything else gives none.
WorkshopVideoMarkers parseMarkers(const Json& value);

/// A finished recording, as the camera dialog hands it over.
struct WorkshopVideoCapture {
    QString path;
    qint64 durationMs = 0;
    WorkshopVideoMarkers markers;
};

/// A video of the local library: the content of its sidecar.
struct LocalWorkshopVideo {
    Id projectId = 0;
    QString localPath;
    std::optional<Id> serverId;
    std::optional<qint64> durationMs;
    std::optional<qint64> fileSizeBytes;
    WorkshopVideoMarkers markers;
    Timestamp createdAt;
    bool uploaded = false;

    /// `now` stands in for a time that cannot be read. Throws a type error when a number is something else.
    static LocalWorkshopVideo fromJson(const Json& json, Timestamp now);
    Json toJson() const;
};

/// The name's extension in lower case, with its dot, when it is a video's; otherwise ".mp4". A stored video is opened
/// with its default application, so a name from outside must never make a program of it.
QString videoExtensionOf(const QString& fileName);

/// "01:05", and "1:02:05" from one hour.
QString videoTimeText(qint64 milliseconds);

/// "01:05", and "75:03" for an hour and a quarter.
QString recordingTimeText(qint64 milliseconds);

} // namespace dizur
