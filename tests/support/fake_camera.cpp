/*
 * Stands in for real cameras with a drawn scene and a generated video. Tests set names, scene and
 * failures beforehand, and afterwards read openings, pictures and recordings. Every opened camera
 * refers back to its FakeCameras, which must outlive it.
 */
#include "support/fake_camera.h"

#include "core/lists.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace dizur {
namespace {

// Takes the text by value, so the coroutine has its own copy across the wait. A failure comes a
// turn later, never during the call itself.
Task<> step(QString failure)
{
    co_await nextTurn();
    if (!failure.isEmpty())
        throw Error(failure);
}

/// A circuit board on a bench, different on its left and right.
QImage benchScene()
{
    QImage scene(640, 480, QImage::Format_RGB32);
    scene.fill(0x3a3f44);
    QPainter painter(&scene);
    painter.fillRect(100, 90, 440, 300, QColor(0x1d7a45));
    painter.fillRect(150, 140, 130, 100, QColor(0x151515));
    for (int pad = 0; pad < 8; ++pad)
        painter.fillRect(150 + pad * 45, 340, 26, 36, QColor(0xd9b44a));
    return scene;
}

} // namespace

class FakeCameras::OpenCamera : public Camera {
public:
    // The copied pointer keeps the use count of m_inUse raised for as long as this camera lives.
    explicit OpenCamera(FakeCameras& cameras) : m_cameras(cameras), m_inUse(cameras.m_inUse) {}

    QImage frame() const override { return m_cameras.scene; }

    Task<QString> takePicture() override
    {
        co_await step(m_cameras.failures.picture);
        const QString path = addFile(m_cameras.pictures, u".jpg"_s);
        EXPECT_TRUE(m_cameras.scene.save(path, "JPEG", 95));
        co_return path;
    }

    Task<> startRecording() override { return step(m_cameras.failures.startRecording); }

    Task<QString> stopRecording() override
    {
        co_await step(m_cameras.failures.stopRecording);
        const QString path = addFile(m_cameras.recordings, u".mp4"_s);
        writeSampleVideo(path);
        co_return path;
    }

private:
    QString addFile(QStringList& files, const QString& extension) const
    {
        // Pictures and recordings are numbered separately: the first of each is kamera_1.jpg and
        // kamera_1.mp4.
        const QString name = u"kamera_"_s + intText(files.size() + 1) + extension;
        files.append(QDir::toNativeSeparators(m_cameras.m_folder.filePath(name)));
        return files.last();
    }

    FakeCameras& m_cameras;
    std::shared_ptr<void> m_inUse;
};

FakeCameras::FakeCameras() : names{u"Bänkkamera"_s}, scene(benchScene()) {}

Task<QList<CameraInfo>> FakeCameras::list()
{
    co_await step(failures.list);
    co_return mapped(names, [](const QString& name) { return CameraInfo{name.toUtf8(), name}; });
}

Task<std::shared_ptr<Camera>> FakeCameras::open(CameraInfo camera, CameraResolution resolution, CameraSound sound)
{
    // Noted before the step that may throw, so failed attempts are listed too.
    openings.append({camera.name, resolution, sound});
    // The microphone's failure applies only with sound on and when opening itself is not set to
    // fail.
    co_await step(failures.open.isEmpty() && sound == CameraSound::On ? failures.microphone : failures.open);
    co_return std::make_shared<OpenCamera>(*this);
}

void writeSampleVideo(const QString& path)
{
    // C444 stores all three planes at full size, so Y, U and V take 2304 bytes each.
    constexpr int pixels = 64 * 36;
    constexpr uchar colors[][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}}; // Y, U, V
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("YUV4MPEG2 W64 H36 F5:1 Ip A1:1 C444\n");
    // Twenty frames at 5 per second last 4 seconds, and frame / 5 changes the colour once a
    // second.
    for (int frame = 0; frame < 20; ++frame) {
        file.write("FRAME\n");
        for (const uchar level : colors[frame / 5])
            file.write(QByteArray(pixels, char(level)));
    }
}

} // namespace dizur
