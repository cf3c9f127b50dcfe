/*
 * Converts markings between structs and JSON, singly or as a whole list in text form. fromJson()
 * starts from a default marking, so a field that is absent keeps its default value. decodeList()
 * and encodeList() apply the single conversions to each entry.
 */
#include "models/media/workshop_annotation.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {

WorkshopAnnotation WorkshopAnnotation::fromJson(const Json& json)
{
    WorkshopAnnotation annotation;
    annotation.type = json["type"].text(annotation.type);
    const Json points = json["points"].orElse(Json::array());
    for (const Json& point : points.asArray()) {
        // A point with fewer than two numbers is skipped, and the rest of the marking is kept.
        if (point.items().size() >= 2)
            annotation.points.append({point.at(0).asNumber(), point.at(1).asNumber()});
    }
    annotation.color = truncateToInteger(json["color"].orElse(annotation.color).asNumber());
    annotation.width = json["width"].orElse(annotation.width).asNumber();
    // Keeps a missing text apart from an empty one; toJson() leaves out only the missing.
    if (!json["text"].isNull())
        annotation.text = json["text"].text();
    annotation.fontSize = json["font_size"].orElse(annotation.fontSize).asNumber();
    return annotation;
}

Json WorkshopAnnotation::toJson() const
{
    const JsonList pairs = mapped(points, [](QPointF point) { return Json::array({point.x(), point.y()}); });
    return Json::object({{"type", type}, {"points", pairs}, {"color", color}, {"width", width}})
        .setUnlessNull("text", text)
        .set("font_size", fontSize);
}

WorkshopAnnotations WorkshopAnnotation::decodeList(const QString& text)
{
    if (isBlank(text))
        return {};
    try {
        // An Error from one entry gives up the whole list, not just that entry.
        return mapped(Json::parseText(text).objects(), &WorkshopAnnotation::fromJson);
    } catch (const Error&) {
        return {};
    }
}

QString WorkshopAnnotation::encodeList(const WorkshopAnnotations& annotations)
{
    return Json(mapped(annotations, &WorkshopAnnotation::toJson)).encode();
}

} // namespace dizur
