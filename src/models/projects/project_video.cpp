/*
 * Words a video's caption, length and size for display, with a fallback or an empty text where the
 * value is missing.
 */
#include "models/projects/project_video.h"

#include "core/text.h"

namespace dizur {

QString ProjectVideo::caption(const QString& fallback) const
{
    const QString stored = m_json["caption"].text();
    return isBlank(stored) ? fallback : stored;
}

QString videoDuration(std::optional<qint64> milliseconds)
{
    // An empty optional compares as less than 0, so it is never dereferenced.
    return milliseconds > 0 ? videoTimeText(*milliseconds) : u"okänd längd"_s;
}

QString videoSize(std::optional<qint64> bytes)
{
    constexpr double megabyte = 1 << 20;
    constexpr double gigabyte = 1 << 30;
    const auto size = double(bytes.value_or(0));
    if (size <= 0)
        return {};
    // 1,610,612,736 bytes is 1.5 times 2^30 and so gets one decimal.
    return size < gigabyte ? fixedText(size / megabyte, 0) + u" MB"_s : fixedText(size / gigabyte, 1) + u" GB"_s;
}

} // namespace dizur
