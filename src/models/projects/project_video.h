#pragma once

#include "models/media/workshop_video.h"

namespace dizur {

/// A work video in the server's library.
class ProjectVideo : public Record {
public:
    using Record::Record;

    std::optional<Id> id() const { return m_json["id"].optTruncated(); }
    /// As stored; `fallback` when it is blank.
    QString caption(const QString& fallback) const;
    std::optional<qint64> durationMs() const { return m_json["duration_ms"].optTruncated(); }
    std::optional<qint64> fileSizeBytes() const { return m_json["file_size_bytes"].optTruncated(); }
    WorkshopVideoMarkers markers() const { return parseMarkers(m_json["markers_json"]); }
    QString createdAt() const { return m_json["created_at"].text(); }
};

/// "01:01", "1:02:05" or "okänd längd".
QString videoDuration(std::optional<qint64> milliseconds);
/// "12 MB" or "1.5 GB"; empty when it is not known.
QString videoSize(std::optional<qint64> bytes);

} // namespace dizur
