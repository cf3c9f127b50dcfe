#pragma once

#include "core/task.h"
#include "platform/service.h"

#include <QImage>

#include <chrono>

namespace dizur {

/// Plays one file with sound, until it is destroyed. UI thread only.
class VideoPlayer {
public:
    struct Status {
        std::chrono::milliseconds position{0};
        std::chrono::milliseconds duration{0};
        bool playing = false;
        /// Why the file cannot be played; empty when it can.
        QString failure;
    };

    struct Listener {
        std::function<void()> onFrame;
        std::function<void()> onStatus;
    };

    virtual ~VideoPlayer() = default;

    virtual const Status& status() const = 0;

    /// At the end it starts over.
    virtual void play() = 0;
    virtual void pause() = 0;

    /// A seek made while the file is still opening takes effect when it has opened.
    virtual void seek(std::chrono::milliseconds position) = 0;

    /// The current picture, fitted on black into `size` pixels.
    virtual QImage render(QSize size) = 0;
};

/// libmpv, loaded by the first call.
class VideoPlayback : public Service<VideoPlayback> {
public:
    static VideoPlayback& system();

    /// Starts playing at once. Throws when the computer has no libmpv.
    virtual std::unique_ptr<VideoPlayer> open(const QString& path, VideoPlayer::Listener listener) = 0;
};

} // namespace dizur
