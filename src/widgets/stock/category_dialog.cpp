#include "widgets/stock/category_dialog.h"

#include "core/lists.h"
#include "widgets/kit/kit.h"

namespace dizur {

Task<std::optional<QString>> askCategoryName(Surface& opener, QString title, QString hint, QStringList existing)
{
    QString name;
    const bool accepted = co_await ask(opener,
        {
            .title = title,
            .content = textField(u"Kategorinamn"_s, name).hint(hint).autofocus(),
            .accept = u"Skapa kategori"_s,
            .canAccept = [&name] { return !isBlank(name); },
            .acceptsOnEnter = true,
        });
    const std::optional<QString> typed = accepted ? nonBlank(name) : std::nullopt;
    if (!typed)
        co_return std::nullopt;
    const QString wanted = typed->toLower();
    co_return firstWhere(existing, [&](const QString& known) { return known.toLower() == wanted; }).value_or(*typed);
}

} // namespace dizur
