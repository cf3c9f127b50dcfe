#pragma once

#include "platform/video.h"
#include "widgets/kit/view.h"

#include <QPointer>

namespace dizur {

/// One file's playback, which outlives the views that show it.
class VideoSession {
public:
    /// Starts playing. When that is impossible, the view says why.
    void open(const QString& path);
    void close() { m_player.reset(); }

    void playFrom(std::chrono::milliseconds position);
    void togglePlay();

    /// The picture on black in a 16:9 box, with play and pause, a position slider and the times. One at a time.
    AnyView view();

private:
    class Picture;

    VideoPlayer::Status status() const;
    View controls();

    std::unique_ptr<VideoPlayer> m_player;
    QString m_openFailure;
    QPointer<QWidget> m_picture;
    /// Where the user holds the slider, in seconds.
    std::optional<double> m_scrubbing;
};

} // namespace dizur
