#include "models/kits/building_kit.h"

#include "core/numbers.h"
#include "core/portable_name.h"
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

QString BuildingKit::viewerName(const QString& path) const
{
    const QList<KitAttachment> all = attachments();
    // The copy's name is made as any name from outside is, so that it reads as what it is.
    const auto fileName = [](const QString& path) { return portableFileName(path.section(u'/', -1)); };
    const QString key = fileNameKey(fileName(path));
    const auto place = std::ranges::find(all, path, &KitAttachment::path);
    const bool isShared = std::any_of(
        all.begin(), place, [&](const KitAttachment& earlier) { return fileNameKey(fileName(earlier.path())) == key; });
    // An attachment's name has an extension, so it never is one of these folders.
    return isShared ? intText(place - all.begin() + 1) + u'/' + fileName(path) : fileName(path);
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
