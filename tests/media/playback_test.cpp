/*
 * Plays a generated video and follows the player by polling its status. A listener renders the
 * current frame into m_picture, and shows() judges the frame by its centre pixel. The last test
 * asks the system's cameras for one that is not there.
 */
#include "platform/video.h"
#include "support/fake_camera.h"
#include "support/testing.h"

namespace dizur {

using namespace std::chrono_literals;

class Playback : public testing::Test {
protected:
    void open()
    {
        m_player = VideoPlayback::get().open(m_path, {[this] { m_picture = m_player->render({64, 64}); }, [] {}});
    }

    bool shows(QColor color) const
    {
        // The differences of the three channels are added and must stay below 90, which leaves
        // room for colours shifted by video coding. Before the first frame the picture counts as
        // black.
        const QColor seen = m_picture.isNull() ? QColor(Qt::black) : m_picture.pixelColor(32, 32);
        return qAbs(seen.red() - color.red()) + qAbs(seen.green() - color.green()) + qAbs(seen.blue() - color.blue())
            < 90;
    }

    // m_path is built from m_folder and must follow it. The player comes last, so it is destroyed
    // before the picture and the folder.
    QTemporaryDir m_folder;
    QString m_path = m_folder.filePath(u"lödning.mp4"_s);
    QImage m_picture;
    std::unique_ptr<VideoPlayer> m_player;
};

TEST_F(Playback, ShowsTheMomentSoughtAndStartsOverAtTheEnd)
{
    writeSampleVideo(m_path);
    open();
    m_player->pause();
    m_player->seek(2400ms);
    waitUntil([&] { return shows(Qt::blue) && m_player->status().position >= 2399ms; });
    EXPECT_NEAR(m_player->status().duration.count(), 4000, 200);
    EXPECT_FALSE(m_player->status().playing);
    EXPECT_EQ(m_picture.pixel(32, 2), qRgb(0, 0, 0)) << "fitted, not stretched";

    m_player->seek(3600ms);
    m_player->play();
    waitUntil([&] { return m_player->status().position > 3700ms && !m_player->status().playing; });
    EXPECT_TRUE(shows(Qt::white));

    // Falling below 3000 ms after passing 3700 shows a start from the beginning.
    m_player->play();
    waitUntil([&] { return m_player->status().position < 3000ms && m_player->status().playing; });
}

TEST_F(Playback, SaysWhenTheFileCannotBePlayed)
{
    // No video was written to m_path here.
    open();
    waitUntil([&] { return !m_player->status().failure.isEmpty(); });
    EXPECT_FALSE(m_player->status().playing);
}

TEST(SystemCamera, LoadsItsLibraryAndRefusesACameraThatIsGone)
{
    await(Cameras::system().list());
    EXPECT_EQ(errorOf(Cameras::system().open({"gone", "Borta"}, CameraResolution::High, CameraSound::Off)).message(),
        u"Kameran är inte längre ansluten."_s);
}

} // namespace dizur
