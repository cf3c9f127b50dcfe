/*
 * Reads and writes the records of locally kept videos and their time markers, and formats file
 * extensions and times for them. A marker is a wrapper around its JSON, while a video is unpacked
 * into plain fields by fromJson() and packed again by toJson(). Both of those must use the same
 * keys, or a value is lost between saving and loading.
 */
#include "models/media/workshop_video.h"

#include "core/text.h"

namespace dizur {
namespace {

// Keeps an unknown number apart from zero.
std::optional<qint64> numberOrNull(const Json& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.asTruncated();
}

} // namespace

WorkshopVideoMarker WorkshopVideoMarker::numbered(qsizetype number, qint64 timeMs)
{
    // The time goes in first; described() then adds the label and an empty note on top of it.
    return WorkshopVideoMarker(Json::object({{"time_ms", timeMs}})).described(defaultLabel(number), {});
}

QString WorkshopVideoMarker::defaultLabel(qsizetype number)
{
    return u"Markör "_s + intText(number);
}

qint64 WorkshopVideoMarker::timeMs() const
{
    return m_json["time_ms"].optTruncated().value_or(0);
}

QString WorkshopVideoMarker::label() const
{
    return m_json["label"].text();
}

QString WorkshopVideoMarker::note() const
{
    return m_json["note"].text();
}

WorkshopVideoMarker WorkshopVideoMarker::described(const QString& label, const QString& note) const
{
    // Builds a new marker and leaves this one as it was. The time must be carried over, as
    // numbered() relies on it.
    return WorkshopVideoMarker(m_json.with("label", label).with("note", note));
}

WorkshopVideoMarkers parseMarkers(const Json& value)
{
    // The markers may come as a JSON list or as a string that holds one. A string that can't be
    // parsed counts as null.
    const Json list = value.isString() ? Json::tryParse(value.asString().toUtf8()).value_or(Json()) : value;
    return records<WorkshopVideoMarker>(list.objects());
}

LocalWorkshopVideo LocalWorkshopVideo::fromJson(const Json& json, Timestamp now)
{
    return {
        .projectId = numberOrNull(json["project_id"]).value_or(0),
        .localPath = json["local_path"].text(),
        .serverId = numberOrNull(json["server_id"]),
        .durationMs = numberOrNull(json["duration_ms"]),
        .fileSizeBytes = numberOrNull(json["file_size_bytes"]),
        .markers = records<WorkshopVideoMarker>(json["markers"].objects()),
        .createdAt = Timestamp::parse(json["created_at"].text()).value_or(now),
        .uploaded = json["uploaded"].isTrue(),
    };
}

Json LocalWorkshopVideo::toJson() const
{
    return Json::object({
        {"project_id", projectId},
        {"local_path", localPath},
        {"server_id", serverId},
        {"duration_ms", durationMs},
        {"file_size_bytes", fileSizeBytes},
        {"markers", Json::arrayOf(markers)},
        {"created_at", createdAt.iso()},
        {"uploaded", uploaded},
    });
}

QString videoExtensionOf(const QString& fileName)
{
    static const QRegularExpression known =
        pattern(uR"(\.(mp4|m4v|mov|mkv|webm|avi|wmv|mpg|mpeg|mts|m2ts|ogv|3gp|flv)$)");
    // The match includes the dot and is anchored at the end: "Clip.MOV" gives ".mov", while
    // "clip.mov.txt" falls back to ".mp4".
    return orElse(known.match(trim(fileName).toLower()).captured(), u".mp4"_s);
}

QString videoTimeText(qint64 milliseconds)
{
    constexpr qint64 hour = 3'600'000;
    if (milliseconds < hour)
        return recordingTimeText(milliseconds);
    // 3,725,000 ms is 1 hour with 125,000 ms left over, which recordingTimeText() shows as 2
    // minutes and 5 seconds.
    return intText(milliseconds / hour) + u':' + recordingTimeText(milliseconds % hour);
}

QString recordingTimeText(qint64 milliseconds)
{
    // Negative times count as zero, and part seconds are dropped: 1999 ms is 1 second. Minutes are
    // not wrapped at 60, which is why videoTimeText() takes off the hours first.
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    return paddedText(seconds / 60) + u':' + paddedText(seconds % 60);
}

} // namespace dizur
