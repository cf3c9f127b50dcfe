/*
 * Gives the list intake its photo picker, removable photo chips and counted labels.
 */
#include "screens/intake/intake_photos.h"

#include "core/files.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_source_dialog.h"

namespace dizur {

Task<std::optional<QString>> pickIntakePhoto(Surface& opener)
{
    return pickPhoto(opener, u"Listbild / sortimentslåda"_s, u"Fotografera lista / låda"_s);
}

AnyView photoChips(const QStringList& paths, Handler<qsizetype> onRemove)
{
    const auto photo = [onRemove](const QString& path, qsizetype index) {
        return chip(baseName(path), Icon::Image).onRemove(u"Ta bort bilden"_s, [=] { return onRemove(index); });
    };
    // Chips and visibility read the caller's list by reference, so that list must outlive the
    // view.
    return view(forEach(wrap(), &paths, photo)).hiddenWhen([&paths] { return paths.isEmpty(); });
}

Text countedLabel(const QString& label, const QStringList& paths, qsizetype limit)
{
    // Reads the size at each call, so the count follows added and removed photos.
    return [label, &paths, limit] { return label + u" ("_s + intText(paths.size()) + u'/' + intText(limit) + u')'; };
}

} // namespace dizur
