/*
 * Asks for one name in a dialog and gives nullopt when it is cancelled.
 */
#include "widgets/stock/category_dialog.h"

#include "widgets/kit/kit.h"

namespace dizur {

Task<std::optional<QString>> askCategoryName(Surface& opener, QString title, QString hint)
{
    // The field and canAccept refer to this local, which the suspended coroutine keeps alive until
    // the question is answered.
    QString name;
    const bool accepted = co_await ask(opener,
        {
            .title = title,
            .content = textField(u"Kategorinamn"_s, name).hint(hint).autofocus(),
            .accept = u"Skapa kategori"_s,
            .canAccept = [&name] { return !isBlank(name); },
            .acceptsOnEnter = true,
        });
    co_return accepted ? nonBlank(name) : std::nullopt;
}

} // namespace dizur
