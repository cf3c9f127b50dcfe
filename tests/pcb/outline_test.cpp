#include "models/pcb/pcb_photo_guide_outline.h"
#include "support/testing.h"

namespace dizur {

namespace {

QImage photoOf(const QList<QRect>& boards, QSize size = {430, 320}, QRect hole = {})
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(Qt::white);
    QPainter painter(&photo);
    for (const QRect& board : boards)
        painter.fillRect(board, Qt::darkGreen);
    painter.fillRect(hole, Qt::white);
    return photo;
}

} // namespace

TEST(PcbOutline, FollowsTheOuterEdgeOfTheLargestRegion)
{
    const QRect board(150, 60, 200, 150);
    const auto outline =
        PcbPhotoGuideOutline::fromPhoto(photoOf({QRect(40, 30, 60, 60), board}, {430, 320}, {200, 100, 80, 60}));
    ASSERT_TRUE(outline);
    // A corner lies on two sides but counts once: 400 + 300 - 4 = 696 pixels.
    EXPECT_EQ(outline->points.size(), 2 * 200 + 2 * 150 - 4);
    for (const QPointF point : outline->points) {
        // Points are fractions of the photo. The strict check also rules out the edge of the white
        // hole, which lies inside the board.
        const QPoint pixel(int(point.x() * 430), int(point.y() * 320));
        ASSERT_TRUE(board.contains(pixel) && !board.contains(pixel, true));
    }
}

TEST(PcbOutline, GivesNothingForAnImplausiblePhoto)
{
    const QImage photos[] = {
        {},
        photoOf({}),
        photoOf({QRect(100, 4, 200, 150)}),
        photoOf({QRect(100, 100, 70, 70)}),
        photoOf({QRect(100, 40, 50, 240)}),
        photoOf({QRect(60, 40, 300, 240)}, {430, 320}, {70, 50, 280, 220}),
        photoOf({QRect(100, 20, 200, 40)}, {430, 79}),
        photoOf({QRect(100, 200, 200, 600)}, {430, 1100}),
    };
    for (const QImage& photo : photos)
        EXPECT_FALSE(PcbPhotoGuideOutline::fromPhoto(photo)) << &photo - photos;
    // Five pixels from the top is enough; four, with the same size, was refused above.
    EXPECT_TRUE(PcbPhotoGuideOutline::fromPhoto(photoOf({QRect(100, 5, 200, 150)})));
}

} // namespace dizur
