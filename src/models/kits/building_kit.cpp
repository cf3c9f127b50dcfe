#include "models/kits/building_kit.h"

#include "core/text.h"

namespace dizur {

QString BuildStep::diagramPath() const
{
    return u"assets/"_s + diagram();
}

QString BuildingKit::title() const
{
    return manifest["title"].text(u"Utan namn"_s);
}

QString BuildingKit::board() const
{
    return manifest["board"]["type"].text(u"okänt"_s);
}

bool BuildingKit::hasAttachment(const QString& path) const
{
    return std::ranges::count(attachments(), path, &KitAttachment::path) > 0;
}

std::optional<QString> BuildingKit::previewPath(const BuildStep& step) const
{
    static const QStringList pictures{u".png"_s, u".jpg"_s, u".jpeg"_s, u".webp"_s};
    QString path = step.diagramPath();
    if (path.endsWith(u".svg"))
        path = path.chopped(4) + u".png"_s;
    const bool isPicture = std::ranges::any_of(pictures, [&](const QString& end) { return path.endsWith(end); });
    return isPicture && hasAttachment(path) ? std::optional(path) : std::nullopt;
}

QString ServerKit::title() const
{
    return m_json["title"].text(u"Byggsats"_s);
}

} // namespace dizur
