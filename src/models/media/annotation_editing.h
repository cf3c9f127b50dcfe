#pragma once

#include "models/media/workshop_annotation.h"

namespace dizur {

enum class AnnotationTool { Move, Pen, Arrow, Rect, Ellipse, Text, Eraser };

/// The markings of one photo while they are edited. Positions are fractions of the photo, and are held within it.
class AnnotationEditing {
public:
    explicit AnnotationEditing(WorkshopAnnotations items) : m_items(std::move(items)) {}

    const WorkshopAnnotations& items() const { return m_items; }
    /// The marking being drawn, which is not yet among the items.
    const std::optional<WorkshopAnnotation>& activeAnnotation() const { return m_active; }
    /// Null when nothing is selected.
    const WorkshopAnnotation* selected() const { return m_selected ? &m_items[*m_selected] : nullptr; }
    /// The item that a drag is moving.
    std::optional<qsizetype> movingIndex() const { return m_move ? m_selected : std::nullopt; }

    AnnotationTool tool() const { return m_tool; }
    void setTool(AnnotationTool tool);
    qint64 color() const { return m_color; }
    void setColor(qint64 color) { m_color = color; }

    /// A press without a drag: selects or erases, with those tools.
    void press(QPointF position);
    void beginDrag(QPointF position);
    void dragTo(QPointF position);
    void endDrag();

    void addText(QPointF position, const QString& text);
    void setSelectedText(const QString& text);
    void deleteSelected();
    /// Removes the newest marking. Moves and text edits are not undone.
    void undo();
    void clear();

private:
    struct Move {
        QPointF start;
        QList<QPointF> points;
        /// The one point that moves, unless all do.
        std::optional<qsizetype> handle;
    };

    std::optional<qsizetype> findAt(QPointF point, double threshold) const;
    void add(WorkshopAnnotation annotation);
    void select(std::optional<qsizetype> index);
    void beginMove(QPointF point);
    void updateMove(QPointF point);

    WorkshopAnnotations m_items;
    AnnotationTool m_tool = AnnotationTool::Pen;
    qint64 m_color = WorkshopAnnotation::defaultColor;
    std::optional<WorkshopAnnotation> m_active;
    std::optional<qsizetype> m_selected;
    std::optional<Move> m_move;
};

} // namespace dizur
