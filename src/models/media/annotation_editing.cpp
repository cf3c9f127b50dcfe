/*
 * Turns presses and drags on a photo into changes to a list of markings. A drag runs through
 * beginDrag(), dragTo() and endDrag(), and either moves an existing item or builds a new one in
 * m_active, which joins the list only at the end. The selection is an index into m_items, so code
 * that removes items must also reset it. Changes of selection go through select(), which ends a
 * move in progress as well.
 */
#include "models/media/annotation_editing.h"

#include "core/lists.h"

#include <cmath>
#include <limits>

namespace dizur {
namespace {

constexpr double selectReach = 0.13;
// Distances are measured in fractions of the photo, so one reach spans more pixels along the
// longer side.
constexpr double eraseReach = 0.14;
constexpr double handleReach = 0.045;

QPointF clampPoint(QPointF point)
{
    return {std::clamp(point.x(), 0.0, 1.0), std::clamp(point.y(), 0.0, 1.0)};
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// Only a marking's points count, and the middle between its first and its last.
double distanceToAnnotation(const WorkshopAnnotation& annotation, QPointF point)
{
    if (annotation.points.isEmpty())
        return std::numeric_limits<double>::infinity();
    // The middle lets a press inside a rectangle or on an arrow's shaft hit it, although only its
    // two end points are stored.
    double least = distance((annotation.points.first() + annotation.points.last()) / 2, point);
    for (const QPointF own : annotation.points)
        least = std::min(least, distance(own, point));
    return least;
}

/// The earliest of the smallest, if it is within reach.
std::optional<qsizetype> nearest(const QList<double>& distances, double reach)
{
    const auto least = std::min_element(distances.begin(), distances.end());
    // A marking without points is infinitely far away, and so is never within reach. A distance
    // equal to the reach still counts.
    if (least == distances.end() || *least > reach)
        return std::nullopt;
    return least - distances.begin();
}

/// Empty for a tool that a drag draws nothing with.
QString drawnType(AnnotationTool tool)
{
    switch (tool) {
    case AnnotationTool::Pen: return AnnotationType::pen;
    case AnnotationTool::Arrow: return AnnotationType::arrow;
    case AnnotationTool::Rect: return AnnotationType::rect;
    case AnnotationTool::Ellipse: return AnnotationType::ellipse;
    default: return {};
    }
}

} // namespace

void AnnotationEditing::setTool(AnnotationTool tool)
{
    m_tool = tool;
    // Move keeps the selection, so a marking that was just drawn stays selected when the user
    // switches to moving.
    if (tool != AnnotationTool::Move)
        select(std::nullopt);
}

void AnnotationEditing::press(QPointF position)
{
    if (m_tool == AnnotationTool::Move) {
        select(findAt(clampPoint(position), selectReach));
    } else if (m_tool == AnnotationTool::Eraser) {
        if (const auto hit = findAt(clampPoint(position), eraseReach)) {
            // deleteSelected() works on the selection, so the hit must be selected first.
            select(hit);
            deleteSelected();
        }
    }
}

void AnnotationEditing::beginDrag(QPointF position)
{
    if (m_tool == AnnotationTool::Move)
        beginMove(clampPoint(position));
    else if (const QString type = drawnType(m_tool); !type.isEmpty())
        m_active = WorkshopAnnotation{.type = type, .points = {clampPoint(position)}, .color = m_color};
}

void AnnotationEditing::dragTo(QPointF position)
{
    if (m_move) {
        updateMove(clampPoint(position));
    } else if (m_active) {
        // Shapes other than the pen keep their start and the latest position, so they hold two
        // points however long the drag is. The pen collects every position.
        if (m_active->type != AnnotationType::pen)
            m_active->points.resize(1);
        m_active->points.append(clampPoint(position));
    }
}

void AnnotationEditing::endDrag()
{
    m_move.reset();
    // The exchange empties m_active as the finished marking is handed to add().
    if (m_active)
        add(*std::exchange(m_active, std::nullopt));
}

void AnnotationEditing::addText(QPointF position, const QString& text)
{
    add({.type = AnnotationType::text, .points = {clampPoint(position)}, .color = m_color, .text = text});
}

void AnnotationEditing::setSelectedText(const QString& text)
{
    if (m_selected)
        m_items[*m_selected].text = text;
}

void AnnotationEditing::deleteSelected()
{
    if (m_selected)
        m_items.removeAt(*m_selected);
    // The old index would now point at the following item, or past the end.
    select(std::nullopt);
}

void AnnotationEditing::undo()
{
    if (!m_items.isEmpty())
        m_items.removeLast();
    select(std::nullopt);
}

void AnnotationEditing::clear()
{
    m_items.clear();
    select(std::nullopt);
}

std::optional<qsizetype> AnnotationEditing::findAt(QPointF point, double threshold) const
{
    return nearest(mapped(m_items, [point](const auto& item) { return distanceToAnnotation(item, point); }), threshold);
}

void AnnotationEditing::add(WorkshopAnnotation annotation)
{
    m_items.append(std::move(annotation));
    // The new item is selected at once, so setSelectedText() and deleteSelected() apply to it.
    select(m_items.size() - 1);
}

void AnnotationEditing::select(std::optional<qsizetype> index)
{
    m_selected = index;
    // A move holds the points of the item that was selected when it began, and must not be applied
    // to another.
    m_move.reset();
}

void AnnotationEditing::beginMove(QPointF point)
{
    // Must come before m_move is set, since select() clears it.
    select(findAt(point, selectReach));
    const WorkshopAnnotation* item = selected();
    if (!item)
        return;
    m_move = Move{.start = point, .points = item->points};
    // A pen stroke moves only as a whole. Other shapes with two points or more are reshaped when
    // the drag begins within handleReach of a point, and otherwise move whole.
    if (item->type != AnnotationType::pen && item->points.size() >= 2)
        m_move->handle =
            nearest(mapped(item->points, [point](QPointF own) { return distance(own, point); }), handleReach);
}

// Needs both m_move and m_selected; dragTo() checks the first, and select() keeps them in step.
void AnnotationEditing::updateMove(QPointF point)
{
    // Starting from the points as they were lets a shape that was squeezed against an edge come back.
    QList<QPointF> points = m_move->points;
    for (qsizetype index = 0; index < points.size(); ++index) {
        // A point at x 0.9, dragged from 0.5 to 0.8, would reach 1.2 and is held at 1.0. Dragged
        // back to 0.5, it is at 0.9 again.
        if (!m_move->handle || index == m_move->handle)
            points[index] = clampPoint(points[index] + point - m_move->start);
    }
    m_items[*m_selected].points = points;
}

} // namespace dizur
