/*
 * Plays video through libmpv, loaded at run time, and draws its pictures into a QImage in
 * software. Commands go out through send() without waiting. libmpv's threads call wake(), which
 * queues serve() on the player's own thread; serve() empties the event queue, updates the status
 * through follow() and store(), and then tells the listener. The shared state is therefore touched
 * on that one thread and needs no lock.
 */
#include "platform/video.h"

#include "core/numbers.h"

#include <QFileInfo>
#include <QLibrary>

#include <mpv/client.h>
#include <mpv/render.h>

#include <clocale>

namespace dizur {
namespace {

using std::chrono::milliseconds;

/// The functions of libmpv that we use, bound by name.
class Mpv {
    static QLibrary& library()
    {
        static QLibrary library;
        // The names are tried in order until one loads; once one has, later calls leave the loop
        // at once. If none does, resolve() fails and throws.
        for (const char* name : {"libmpv.so.2", "libmpv-2", "mpv-2"}) {
            if (library.isLoaded())
                break;
            library.setFileName(QString::fromLatin1(name));
            library.load();
        }
        return library;
    }

    static QFunctionPointer resolve(const char* name)
    {
        if (const QFunctionPointer function = library().resolve(name))
            return function;
        throw Error(u"Videon kan inte spelas här eftersom libmpv saknas. Öppna råvideon i en extern spelare."_s);
    }

public:
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is the member's name, not an expression
#define DIZUR_BIND(name) decltype(&mpv_##name) name = reinterpret_cast<decltype(&mpv_##name)>(resolve("mpv_" #name))
    // Expands to a member `create` with the type of mpv_create, filled from resolve("mpv_create").
    // The header supplies just the types, so the program does not link against libmpv. As these
    // are member initializers, one missing function makes the construction of Mpv throw, before
    // any player handle exists.
    DIZUR_BIND(create);
    DIZUR_BIND(initialize);
    DIZUR_BIND(terminate_destroy);
    DIZUR_BIND(set_option_string);
    DIZUR_BIND(command_async);
    DIZUR_BIND(observe_property);
    DIZUR_BIND(set_wakeup_callback);
    DIZUR_BIND(wait_event);
    DIZUR_BIND(render_context_create);
    DIZUR_BIND(render_context_set_update_callback);
    DIZUR_BIND(render_context_update);
    DIZUR_BIND(render_context_render);
    DIZUR_BIND(render_context_free);
#undef DIZUR_BIND
};

// Set between create() and initialize(). "vo" sends the video to the render context, and
// "keep-open" holds the last frame at the end instead of unloading the file, which lets play()
// seek back to the start.
constexpr std::pair<const char*, const char*> options[] = {
    {"vo", "libmpv"},
    {"keep-open", "yes"},
    {"hr-seek", "yes"},
    {"sw-fast", "yes"},
    {"video-timing-offset", "0"},
    {"osd-level", "0"},
    {"osc", "no"},
    {"load-scripts", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
    // A file from the server may be a playlist in disguise, which must not reach other files or hosts.
    {"access-references", "no"},
};

// The numbers are given to observe_property() and come back as reply_userdata, which tells
// follow() which property changed.
enum Watched : uint64_t { Position = 1, Duration, Paused, AtEnd };

/// The UI thread renders, so it must never wait for the player: commands are sent, and properties are watched.
class MpvPlayer : public VideoPlayer {
public:
    MpvPlayer(const QString& path, Listener listener) : m_listener(std::move(listener))
    {
        std::setlocale(LC_NUMERIC, "C"); // libmpv refuses to start otherwise
        m_handle.reset(m_mpv.create());
        // create() reports failure by a null handle and no code, so one is supplied for the
        // message.
        check(m_handle ? MPV_ERROR_SUCCESS : MPV_ERROR_NOMEM);
        for (const auto& [name, value] : options)
            m_mpv.set_option_string(m_handle.get(), name, value); // a build may lack some of them
        check(m_mpv.initialize(m_handle.get()));
        // The renderer must exist before the file is loaded, or libmpv has nowhere to send the
        // video.
        createRenderer();
        m_mpv.observe_property(m_handle.get(), Position, "time-pos", MPV_FORMAT_DOUBLE);
        m_mpv.observe_property(m_handle.get(), Duration, "duration", MPV_FORMAT_DOUBLE);
        m_mpv.observe_property(m_handle.get(), Paused, "pause", MPV_FORMAT_FLAG);
        m_mpv.observe_property(m_handle.get(), AtEnd, "eof-reached", MPV_FORMAT_FLAG);
        m_mpv.set_wakeup_callback(m_handle.get(), &MpvPlayer::wake, this);
        // An absolute path cannot be taken for an address.
        send({"loadfile", QFileInfo(path).absoluteFilePath().toUtf8().constData()});
    }

    const Status& status() const override { return m_status; }

    void play() override
    {
        // Unpausing alone would leave the player on its last frame.
        if (m_atEnd)
            seek(milliseconds(0));
        send({"set", "pause", "no"});
    }

    void pause() override { send({"set", "pause", "yes"}); }

    void seek(milliseconds position) override
    {
        if (!m_loaded) {
            // Before the file has loaded there is nothing to seek in. A later early seek replaces
            // this one, and follow() carries it out.
            m_earlySeek = position;
            return;
        }
        // Cleared now rather than when libmpv reports it, so that a play() straight after the seek
        // does not jump to the start.
        m_atEnd = false;
        // 12345 ms becomes 12.345 s, and a negative position becomes 0. A negative number must not
        // reach libmpv, where an absolute seek would count it from the end.
        const double seconds = std::max(0.0, double(position.count()) / 1000);
        send({"seek", fixedText(seconds, 3).toLatin1().constData(), "absolute"});
    }

    QImage render(QSize size) override
    {
        QImage image(size, QImage::Format_RGBX8888);
        // A size with no pixels gives a null image, which has no memory to draw into.
        if (image.isNull())
            return image;
        image.fill(Qt::black);
        int extent[] = {size.width(), size.height()};
        // Red, green, blue and a padding byte: the same layout in memory as Format_RGBX8888.
        char format[] = "rgb0";
        size_t stride = image.bytesPerLine();
        // Zero tells libmpv not to sleep until the frame is due, which would hold up the calling
        // thread.
        int waitForItsTime = 0;
        mpv_render_param parameters[] = {
            {MPV_RENDER_PARAM_SW_SIZE, extent},
            {MPV_RENDER_PARAM_SW_FORMAT, format},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &waitForItsTime},
            {},
        };
        m_mpv.render_context_render(m_renderer.get(), parameters);
        return withOpaqueFourthByte(std::move(image));
    }

private:
    /// libmpv leaves the fourth byte undefined, and Qt takes it for alpha when it draws.
    static QImage withOpaqueFourthByte(QImage image)
    {
        const std::span bytes(image.bits(), image.sizeInBytes());
        // Rows of four-byte pixels have no padding, so the whole image is one run and the fourth
        // bytes lie at 3, 7, 11 and so on.
        for (size_t index = 3; index < bytes.size(); index += 4)
            bytes[index] = 0xff;
        return image;
    }

    /// Called on libmpv's own threads.
    static void wake(void* player)
    {
        auto* self = static_cast<MpvPlayer*>(player);
        // libmpv forbids calls to its API from within these callbacks, hence the queue. With the
        // mailbox as receiver, Qt drops calls still waiting when the player is destroyed.
        QMetaObject::invokeMethod(&self->m_mailbox, [self] { self->serve(); }, Qt::QueuedConnection);
    }

    /// libmpv's own texts are English, and speak of its options and properties.
    static QString failureText(int code) { return u"Videon kunde inte spelas: "_s + causeOf(code); }

    static QString causeOf(int code)
    {
        switch (code) {
        case MPV_ERROR_NOMEM: return u"datorn har inte tillräckligt med minne."_s;
        case MPV_ERROR_LOADING_FAILED:
            return u"filen kunde inte öppnas. Kontrollera att den finns kvar och inte används av ett annat program."_s;
        case MPV_ERROR_UNKNOWN_FORMAT:
        case MPV_ERROR_NOTHING_TO_PLAY:
            return u"filen är skadad eller har ett format som spelaren inte känner igen. Öppna råvideon i en extern "
                   "spelare."_s;
        case MPV_ERROR_AO_INIT_FAILED: return u"ljudet kunde inte spelas upp på den här datorn."_s;
        case MPV_ERROR_VO_INIT_FAILED: return u"bilden kunde inte visas på den här datorn."_s;
        case MPV_ERROR_UNSUPPORTED:
        case MPV_ERROR_NOT_IMPLEMENTED:
            return u"den här versionen av libmpv kan inte spela den. Öppna råvideon i en extern spelare."_s;
        default:
            return u"spelaren gav ett oväntat fel (libmpv "_s + intText(code)
                + u"). Öppna råvideon i en extern spelare."_s;
        }
    }

    void check(int code) const
    {
        // libmpv's errors are negative; zero and above mean success.
        if (code < 0)
            throw Error(failureText(code));
    }

    void createRenderer()
    {
        char kind[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, kind}, {}};
        mpv_render_context* renderer = nullptr;
        check(m_mpv.render_context_create(&renderer, m_handle.get(), parameters));
        m_renderer.reset(renderer);
        m_mpv.render_context_set_update_callback(renderer, &MpvPlayer::wake, this);
    }

    void send(std::vector<const char*> command)
    {
        // libmpv finds the end of the arguments by a null pointer. It copies them during the call,
        // so the callers' temporary strings need not live longer.
        command.push_back(nullptr);
        m_mpv.command_async(m_handle.get(), 0, command.data());
    }

    void serve()
    {
        bool changed = false;
        // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty. One wakeup
        // may stand for several events, so all are taken. An event is valid only until the next
        // wait_event(), so follow() must keep no pointer into it.
        for (const mpv_event* event; (event = m_mpv.wait_event(m_handle.get(), 0))->event_id != MPV_EVENT_NONE;) {
            follow(*event);
            changed = true;
        }
        // Worked out after the whole batch, so the listener is called once and sees a status that
        // agrees with itself.
        m_status.playing = m_loaded && !m_paused && !m_atEnd && m_status.failure.isEmpty();
        if (changed)
            m_listener.onStatus();
        // The same wake-up serves events and frames, so libmpv is asked whether there is a new
        // frame to draw.
        if (m_mpv.render_context_update(m_renderer.get()) & MPV_RENDER_UPDATE_FRAME)
            m_listener.onFrame();
    }

    void follow(const mpv_event& event)
    {
        if (event.event_id == MPV_EVENT_FILE_LOADED) {
            // Must come before the seek below, which would otherwise be put aside again.
            m_loaded = true;
            if (m_earlySeek)
                seek(*std::exchange(m_earlySeek, std::nullopt));
        } else if (event.event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            // This event also comes when a file ends or is stopped normally; only the error reason
            // is a failure.
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                m_status.failure = failureText(end->error);
        } else if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
            // The data is null while a property has no value, such as the duration before the file
            // is open. The last known value then stays.
            if (const void* value = static_cast<const mpv_event_property*>(event.data)->data)
                store(Watched(event.reply_userdata), value);
        }
    }

    void store(Watched property, const void* value)
    {
        // libmpv gives seconds as a double: 1.5 becomes 1500 ms. Flags arrive as int, not bool,
        // which is why they are read through that type.
        const auto time = [value] {
            return milliseconds(truncateToInteger(*static_cast<const double*>(value) * 1000));
        };
        const auto flag = [value] { return *static_cast<const int*>(value) != 0; };
        switch (property) {
        case Position: m_status.position = time(); break;
        case Duration: m_status.duration = time(); break;
        case Paused: m_paused = flag(); break;
        case AtEnd: m_atEnd = flag(); break;
        }
    }

    // Declared before the handles because their deleters are copied from it.
    const Mpv m_mpv;
    Listener m_listener;
    Status m_status;
    bool m_loaded = false;
    bool m_paused = false;
    bool m_atEnd = false;
    std::optional<milliseconds> m_earlySeek;

    // Destroyed from the bottom up: libmpv's threads are gone before the mailbox that they post to.
    QObject m_mailbox;
    std::unique_ptr<mpv_handle, decltype(m_mpv.terminate_destroy)> m_handle{nullptr, m_mpv.terminate_destroy};
    // Last, so that it is freed first: libmpv requires the render context to go before the handle
    // it was made from.
    std::unique_ptr<mpv_render_context, decltype(m_mpv.render_context_free)> m_renderer{
        nullptr, m_mpv.render_context_free};
};

class SystemPlayback : public VideoPlayback {
public:
    std::unique_ptr<VideoPlayer> open(const QString& path, VideoPlayer::Listener listener) override
    {
        return std::make_unique<MpvPlayer>(path, std::move(listener));
    }
};

} // namespace

VideoPlayback& VideoPlayback::system()
{
    static SystemPlayback playback;
    return playback;
}

} // namespace dizur
