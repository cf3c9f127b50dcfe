/*
 * Checks markings on photos in three stages: their JSON text, their drawing and their editing by
 * press and drag. Points are fractions of the picture counted from its top left corner, so the
 * same marking fits any size. The drawing tests paint one marking on a transparent image and look
 * at where ink appears. The editing tests drive AnnotationEditing as a pointer would and compare
 * the list it holds afterwards.
 */
#include "models/media/annotation_editing.h"
#include "services/media/annotation_renderer.h"
#include "support/testing.h"

#include <QPainter>

namespace dizur {
namespace {

// The ground is transparent, so alpha alone tells whether something was drawn. The default size is
// twice as wide as high, which brings out mixed-up axes.
QImage painted(const WorkshopAnnotation& annotation, QSize size = {1000, 500})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    WorkshopAnnotationPainter{{annotation}}.paint(painter, size);
    return image;
}

// Counts a pixel as ink from alpha 65 up, so that faint antialiased edges do not widen the result.
// An image without ink gives the empty rectangle it starts from.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 64)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The path needs at least one point; with just one, the drag ends where it began.
void drag(AnnotationEditing& editing, AnnotationTool tool, const QList<QPointF>& path)
{
    editing.setTool(tool);
    editing.beginDrag(path.first());
    for (const QPointF point : path.sliced(1))
        editing.dragTo(point);
    editing.endDrag();
}

} // namespace

TEST(AnnotationFormat, WritesCompactJsonThatReadsBack)
{
    const WorkshopAnnotations list = {
        {.type = "arrow", .points = {{0, 0.25}, {1, 0.1}}}, {.type = "star", .color = 0x80FFFFFF, .text = u""_s}};
    const QString text = WorkshopAnnotation::encodeList(list);
    // Colours are written as unsigned numbers, so 0x80FFFFFF becomes 2164260863 and not a negative
    // int. The arrow has no text and no such key; the star's empty text is written.
    EXPECT_EQ(text,
        R"([{"type":"arrow","points":[[0.0,0.25],[1.0,0.1]],"color":4294916912,"width":0.004,"font_size":0.035},)"
        R"({"type":"star","points":[],"color":2164260863,"width":0.004,"text":"","font_size":0.035}])");
    EXPECT_EQ(WorkshopAnnotation::decodeList(text), list);
}

TEST(AnnotationFormat, SkipsWhatItCanAndGivesUpOnWrongTypes)
{
    const WorkshopAnnotations expected = {{.points = {{1, 2}}, .color = 7, .text = u"5"_s}};
    // Items that are not objects and points without two numbers are skipped. Of the rest, [1, 2,
    // 3] loses its third number, 7.9 becomes 7 and the number 5 the text "5".
    EXPECT_EQ(WorkshopAnnotation::decodeList(R"([1, "a", {"points": [[1], 4, [1, 2, 3]], "color": 7.9, "text": 5}])"),
        expected);

    // One value of the wrong type gives up the whole list, so not even the {} in front of it is
    // returned.
    for (const char* damaged : {"", " ", "[{", "{}", "3", R"([{}, {"points": "x"}])", R"([{}, {"color": "red"}])",
             R"([{}, {"points": [["1", 2]]}])", R"([{}, {"width": true}])"})
        EXPECT_TRUE(WorkshopAnnotation::decodeList(damaged).isEmpty()) << damaged;
}

TEST(AnnotationPainter, DrawsShapesAtTheirPlaceAndSize)
{
    // The corners come in reverse order. On 1000 by 500 they span x 200 to 600 and y 100 to 400;
    // the line is 0.02 · 500 = 10 wide and reaches 5 beyond them, from 195 to 605 and from 95 to
    // 405.
    const QImage rect = painted({.type = "rect", .points = {{0.6, 0.8}, {0.2, 0.2}}, .width = 0.02});
    EXPECT_EQ(inkBounds(rect), QRect(195, 95, 410, 310));
    EXPECT_EQ(rect.pixel(200, 250), WorkshopAnnotation::defaultColor);
    EXPECT_EQ(rect.pixel(400, 250), 0U);

    const QImage ellipse = painted({.type = "ellipse", .points = {{0.2, 0.2}, {0.6, 0.8}}, .width = 0.02});
    EXPECT_EQ(inkBounds(ellipse), inkBounds(rect));
    EXPECT_EQ(ellipse.pixel(200, 100), 0U);

    // A lone point becomes a ring around (500, 250), open in the middle. The line is 0.04 · 500 =
    // 20 wide and the whole ring 60.
    const QImage ring = painted({.points = {{0.5, 0.5}}, .width = 0.04});
    EXPECT_EQ(inkBounds(ring), QRect(470, 220, 60, 60));
    EXPECT_EQ(ring.pixel(500, 250), 0U);

    const QImage arrow = painted({.type = "arrow", .points = {{0.1, 0.5}, {0.9, 0.5}}});
    EXPECT_GT(qAlpha(arrow.pixel(890, 244)), 64) << "a barb points back from the tip";
    EXPECT_GT(qAlpha(arrow.pixel(890, 255)), 64);
    // As far in from the tail as the pixels above are from the tip, but here there is no barb.
    EXPECT_EQ(arrow.pixel(110, 244), 0U);
}

TEST(AnnotationPainter, WrapsTextFromItsPoint)
{
    const QRect line = inkBounds(painted({.type = "text", .points = {{0.1, 0.2}}, .text = u" R1 "_s}));
    // 0.1 · 1000 and 0.2 · 500: the blank in front of the text does not shift it.
    EXPECT_EQ(line.topLeft(), QPoint(100, 100));

    const QRect block =
        inkBounds(painted({.type = "text", .points = {{0.1, 0.2}}, .text = u"mät här "_s.repeated(30)}));
    // A wide tolerance, since the width depends on where words of the font in use break.
    EXPECT_NEAR(block.width(), 760, 41);
    EXPECT_GT(block.height(), line.height() * 2);
}

TEST(AnnotationPainter, DrawsNothingForIncompleteOrUnknownMarkings)
{
    // An arrow needs two points, a text more than blanks, and the type has to be known; alpha 0
    // leaves nothing to see. The last one's numbers go far beyond an int and must neither crash
    // nor leave ink.
    const WorkshopAnnotations invisible = {
        {.type = "arrow", .points = {{0.5, 0.5}}},
        {.type = "text", .points = {{0.5, 0.5}}, .text = u"  "_s},
        {.type = "star", .points = {{0.1, 0.1}, {0.5, 0.5}}},
        {.points = {{0.1, 0.1}, {0.5, 0.5}}, .color = 0x00FF0000},
        {.type = "text", .points = {{1e300, -1e300}}, .text = u"a"_s, .fontSize = 1e300},
    };
    for (const WorkshopAnnotation& annotation : invisible)
        EXPECT_TRUE(inkBounds(painted(annotation, {100, 50})).isEmpty()) << annotation.toJson().encode();
}

TEST(AnnotationEditing, DrawsWithinThePhotoAndUndoesOnlyAdditions)
{
    AnnotationEditing editing({});
    editing.press({0.5, 0.5});
    drag(editing, AnnotationTool::Text, {{0.1, 0.1}, {0.2, 0.2}});
    EXPECT_TRUE(editing.items().isEmpty());

    // The last point lies outside the photo and is pulled to its edge: (1.5, -1) becomes (1, 0).
    drag(editing, AnnotationTool::Pen, {{0.1, 0.1}, {0.2, 0.2}, {1.5, -1}});
    editing.setColor(0xFFFFCC00);
    drag(editing, AnnotationTool::Arrow, {{0.5, 0.5}, {0.6, 0.6}, {0.9, 0.9}});
    // The pen keeps each point, the arrow just its first and last. The new colour applies from the
    // next marking on.
    const WorkshopAnnotations expected = {{.points = {{0.1, 0.1}, {0.2, 0.2}, {1, 0}}},
        {.type = "arrow", .points = {{0.5, 0.5}, {0.9, 0.9}}, .color = 0xFFFFCC00}};
    EXPECT_EQ(editing.items(), expected);
    EXPECT_EQ(editing.selected(), &editing.items().last());

    drag(editing, AnnotationTool::Move, {{0.1, 0.1}, {0.1, 0.3}});
    // Takes away the arrow, the latest addition, and not the later move, so the pen line's first
    // point stays at (0.1, 0.3).
    editing.undo();
    ASSERT_EQ(editing.items().size(), 1);
    EXPECT_EQ(editing.items()[0].points[0], QPointF(0.1, 0.3));
    EXPECT_EQ(editing.selected(), nullptr);
}

TEST(AnnotationEditing, MovesOnePointNearAnEndAndTheWholeShapeElsewhere)
{
    // An end moves by the distance dragged and does not jump to the pointer. Moving the whole
    // shape 0.4 to the right stops each point at the edge by itself, so the arrow shortens to 0.6
    // and 1. Coming back to 0.6 restores its length, because the distance counts from the start of
    // the drag: 0.1 in all. A press at 0.35, on the line but 0.15 from both its end and its
    // middle, grabs nothing.
    const struct {
        QList<QPointF> drag, result;
    } cases[] = {
        {{{0.78, 0.5}, {0.78, 0.7}}, {{0.2, 0.5}, {0.8, 0.7}}},
        {{{0.5, 0.5}, {0.5, 0.7}}, {{0.2, 0.7}, {0.8, 0.7}}},
        {{{0.5, 0.5}, {0.9, 0.5}}, {{0.6, 0.5}, {1, 0.5}}},
        {{{0.5, 0.5}, {0.9, 0.5}, {0.6, 0.5}}, {{0.3, 0.5}, {0.9, 0.5}}},
        {{{0.35, 0.5}, {0.35, 0.9}}, {{0.2, 0.5}, {0.8, 0.5}}},
    };
    for (const auto& each : cases) {
        AnnotationEditing editing({{.type = "arrow", .points = {{0.2, 0.5}, {0.8, 0.5}}}});
        drag(editing, AnnotationTool::Move, each.drag);
        EXPECT_EQ(editing.items()[0].points, each.result);
    }
}

TEST(AnnotationEditing, TheEraserReachesFurtherAndTakesTheEarlierOfEquals)
{
    AnnotationEditing editing({{.points = {{0.5, 0.5}}, .color = 1}, {.points = {{0.5, 0.5}}, .color = 2}});
    editing.setTool(AnnotationTool::Move);
    // 0.135 away from both points is too far for moving but near enough for the eraser, for which
    // 0.15 is too far in turn.
    editing.press({0.635, 0.5});
    EXPECT_EQ(editing.selected(), nullptr);

    editing.setTool(AnnotationTool::Eraser);
    editing.press({0.65, 0.5});
    editing.press({0.635, 0.5});
    ASSERT_EQ(editing.items().size(), 1);
    EXPECT_EQ(editing.items()[0].color, 2);
}

} // namespace dizur
