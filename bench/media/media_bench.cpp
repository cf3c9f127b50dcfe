#include "budget.h"
#include "driver/ui_test.h"
#include "platform/images.h"
#include "platform/pickers.h"
#include "services/media/annotation_renderer.h"
#include "services/media/clipboard_image_service.h"
#include "widgets/media/annotation_canvas.h"
#include "widgets/media/project_image_annotator.h"
#include "widgets/media/swipe_image_gallery.h"

#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>

namespace dizur {
namespace {

/// 12 MP unless asked for more, with enough grain to be as large as a real photo.
QByteArray largePhoto(QSize size = {4000, 3000})
{
    QImage grain(1000, 750, QImage::Format_RGB32);
    QRandomGenerator random(1);
    for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(grain.bits()), grain.sizeInBytes() / 4))
        pixel = 0xFF205020 + (random.generate() & 0x3F3F3F);
    return encodeJpeg(grain.scaled(size));
}

WorkshopAnnotations strokes(int count)
{
    WorkshopAnnotations all(count);
    for (int stroke = 0; stroke < count; ++stroke) {
        for (int step = 0; step < 60; ++step)
            all[stroke].points.append({0.1 + step * 0.01, 0.1 + stroke * 0.004 + 0.02 * std::sin(step * 0.3)});
    }
    return all;
}

} // namespace

class MediaBench : public UiTest {
protected:
    /// What nine frames in ten stay within, from the pointer's move to the painted canvas.
    double frameTimeOfDrag(AnnotationCanvas* canvas, QPoint from)
    {
        QList<double> times;
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 200; ++step) {
            times.append(millisecondsOf([&] {
                QTest::mouseMove(canvas, from + QPoint(step, step % 40));
                canvas->repaint();
            }));
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from);
        std::ranges::sort(times);
        return times[times.size() * 9 / 10];
    }

    const QByteArray photo = largePhoto();
};

TEST_F(MediaBench, DrawingOnALargePhoto)
{
    auto editing = showProjectImageAnnotator(host(), photo, WorkshopAnnotation::encodeList(strokes(200)));
    auto* canvas = widget<AnnotationCanvas>();
    budget("A frame of drawing on 12 MP with 200 strokes", frameTimeOfDrag(canvas, canvas->rect().center()), 16);
    see("201 markeringar");
    click("Markera / flytta");
    budget("A frame of moving one of them", frameTimeOfDrag(canvas, canvas->rect().center() - QPoint(50, 50)), 16);
    budget("Longest stall while flattening it",
        longestStallOf([&] { await(renderAnnotatedImage(photo, strokes(200))); }), 16);
}

TEST_F(MediaBench, SwipingThroughLargePhotos)
{
    const QList<SwipeGalleryItem> items(
        200, {.loader = [this] { return ready(QByteArray(photo.data(), photo.size())); }});
    const double before = residentMiB();
    const double added = addedMemoryOf([&] {
        auto viewing = openSwipeImageGallery(host(), items);
        for (qsizetype page = 1; page < items.size(); ++page) {
            if (page % 4 != 0) // now and then the next swipe comes before the picture does
                settle();
            press(Qt::Key_Right);
        }
        see("200 / 200");
        settle();
    });
    budget("Memory while swiping through 200 photos of 12 MP", before + added, 400, "MiB");
}

TEST(PictureBench, APictureLargerThanACamerasCostsLessThanARealPhoto)
{
    Sandbox sandbox;
    // 22000 × 22000 in 1.9 MB, which would take gigabytes to decode, and the largest photos that most cameras take.
    const QString huge = sandbox.makeFile(u"stor.png"_s, blankPng({22000, 22000}));
    const QString photo = sandbox.makeFile(u"foto.jpg"_s, largePhoto({8660, 5774}));
    const auto pick = [&](const QStringList& paths) {
        return [&sandbox, paths] {
            sandbox.pickers.willPickAll(paths);
            try {
                await(Pickers::get().pickImages());
            } catch (const Error&) {
            }
        };
    };
    // The memory first, as what was freed stays with the process and would serve a second round.
    const auto pickPhoto = pick({photo});
    budget("Memory added by picking a photo of 50 MP", addedMemoryOf(pickPhoto), 64, "MiB");
    budget("Picking it", millisecondsOf(pickPhoto), 500);
    const auto pickHuge = pick({huge});
    budget("Memory added by picking a picture of 22000 × 22000", addedMemoryOf(pickHuge), 16, "MiB");
    budget("Picking it", millisecondsOf(pickHuge), 50);
    budget("Picking four of them at once", millisecondsOf(pick({huge, huge, huge, huge})), 100);
}

TEST(PictureBench, PastingALargePictureLeavesTheWindowFree)
{
    Sandbox sandbox;
    // A scanned drawing of 240 MP in two colours, under the most pixels that a picture may have.
    QImage drawing(16000, 15000, QImage::Format_Indexed8);
    drawing.setColorTable({qRgb(255, 255, 255), qRgb(20, 20, 20)});
    for (int y = 0; y < drawing.height(); ++y)
        std::memset(drawing.scanLine(y), (y / 40) % 2, drawing.bytesPerLine());
    const QByteArray scan = encodePng(drawing);
    drawing = {};
    const auto paste = [](const QByteArray& bytes, const QString& format) {
        // As another program offers it: encoded, beside the picture that Qt would decode from it.
        auto* offered = new QMimeData;
        offered->setData(format, bytes);
        offered->setImageData(QImage(8, 8, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(offered);
        return longestStallOf([] { await(ClipboardImageService::pasteImageToTemp()); });
    };
    budget("Longest stall while a PNG of 240 MP with a palette is pasted", paste(scan, u"image/png"_s), 16);
    budget("Longest stall while a photo of 50 MP is pasted", paste(largePhoto({8660, 5774}), u"image/jpeg"_s), 16);
}

TEST_F(MediaBench, MediaLibrariesWaitForTheirFirstUse)
{
    host();
    settle();
    QFile maps(u"/proc/self/maps"_s);
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    budget("Of libmpv and Qt Multimedia, loaded at start", loaded.contains("libmpv") + loaded.contains("Qt6Multimedia"),
        0, "libraries");
}

} // namespace dizur
