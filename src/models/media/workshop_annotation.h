#pragma once

#include "core/json.h"

#include <QPointF>

namespace dizur {

/// The kinds of marking that are drawn. Any other is kept, and draws nothing.
namespace AnnotationType {
inline constexpr QLatin1StringView pen("pen");
inline constexpr QLatin1StringView arrow("arrow");
inline constexpr QLatin1StringView rect("rect");
inline constexpr QLatin1StringView ellipse("ellipse");
inline constexpr QLatin1StringView text("text");
} // namespace AnnotationType

/// One marking on a photo. It is stored beside the photo, never in it.
struct WorkshopAnnotation {
    static constexpr qint64 defaultColor = 0xFFFF3B30;

    QString type = AnnotationType::pen;
    /// Fractions of the photo's width and height.
    QList<QPointF> points;
    /// ARGB.
    qint64 color = defaultColor;
    /// A fraction of the photo's shorter side, as is fontSize.
    double width = 0.004;
    std::optional<QString> text;
    double fontSize = 0.035;

    /// Throws a type error for a value of the wrong type.
    static WorkshopAnnotation fromJson(const Json& json);
    Json toJson() const;

    /// Never fails: blank or damaged text gives an empty list.
    static QList<WorkshopAnnotation> decodeList(const QString& text);
    static QString encodeList(const QList<WorkshopAnnotation>& annotations);

    bool operator==(const WorkshopAnnotation&) const = default;
};

/// Later entries are drawn over earlier ones.
using WorkshopAnnotations = QList<WorkshopAnnotation>;

} // namespace dizur
