/*
 * Owns the player for one video and builds the view that shows and steers it. open() creates the
 * player or keeps the failure text, and status() gives both cases the same form, so the view needs
 * only one source. New frames repaint the picture widget, which asks the player for an image at
 * its own size. The controls do nothing while there is no player.
 */
#include "widgets/media/video_session.h"

#include "models/media/workshop_video.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_stage.h"

#include <QPainter>

namespace dizur {

class VideoSession::Picture : public Widget<> {
public:
    explicit Picture(VideoSession& session) : m_session(session) { setAccessibleName(u"Video"_s); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Rendered in physical pixels and drawn into the logical rectangle: 400 by 225 at a ratio
        // of 2 asks for 800 by 450, which stays sharp.
        if (m_session.m_player)
            QPainter(this).drawImage(rect(), m_session.m_player->render(size() * devicePixelRatio()));
    }

private:
    VideoSession& m_session;
};

void VideoSession::open(const QString& path)
{
    // Frames can arrive when no view has been built, so the widget is tested first.
    const auto repaint = [this] {
        if (m_picture)
            m_picture->update();
    };
    try {
        m_player = VideoPlayback::get().open(path, {.onFrame = repaint, .onStatus = stateChanged});
    } catch (const Error& error) {
        m_openFailure = error.message();
    }
}

VideoPlayer::Status VideoSession::status() const
{
    return m_player ? m_player->status() : VideoPlayer::Status{.failure = m_openFailure};
}

void VideoSession::playFrom(std::chrono::milliseconds position)
{
    if (!m_player)
        return;
    // Seeking first keeps playback from starting at the old position.
    m_player->seek(position);
    m_player->play();
}

void VideoSession::togglePlay()
{
    if (m_player)
        status().playing ? m_player->pause() : m_player->play();
}

AnyView VideoSession::view()
{
    // Each call makes a new widget, and frames repaint the latest one.
    m_picture = new Picture(*this);
    const auto failure = [this] { return status().failure; };
    const auto hasFailed = [failure] { return !failure().isEmpty(); };
    return stack({stage({
                     m_picture.get(),
                     centered(480, text(failure).centered()).visibleWhen(hasFailed),
                     padded(8, controls()).align(Qt::AlignBottom).hiddenWhen(hasFailed),
                 })})
        .aspectRatio(16.0 / 9);
}

View VideoSession::controls()
{
    using Seconds = std::chrono::duration<double>;
    // During a drag the slider shows the dragged value. The player's own position can lag behind
    // and would pull the handle back.
    const auto position = [this] { return m_scrubbing.value_or(Seconds(status().position).count()); };
    const auto scrub = [this](double seconds) {
        m_scrubbing = seconds;
        if (m_player)
            m_player->seek(std::chrono::round<std::chrono::milliseconds>(Seconds(seconds)));
    };
    // The length is 0 until a player reports one, and the minimum keeps the slider's range from
    // being empty.
    const auto length = [this] { return std::max(Seconds(status().duration).count(), 0.001); };
    const auto times = [this] {
        return videoTimeText(status().position.count()) + u" / "_s + videoTimeText(status().duration.count());
    };
    // The slider's last callback clears the dragged value, and the slider follows the player
    // again.
    const View bar = row({
        iconButton([this] { return status().playing ? Icon::Pause : Icon::PlayArrow; },
            [this] { return status().playing ? u"Pausa"_s : u"Spela"_s; }, [this] { togglePlay(); })
            .color(QColor(Qt::white)),
        slider(u"Position"_s, bound(position, scrub), 0, length, 0, [this] { m_scrubbing.reset(); }).grow(),
        text(times).lines(1),
    });
    return shade(0.68, bar).padding({4, 0, 12, 0});
}

} // namespace dizur
