/*
 * Runs the dialogs behind changing an item and then reloads the register, so the list shows what
 * the store holds. Backing out of a dialog or question ends the action before anything is written
 * or reloaded.
 */
#include "screens/registers/register_actions.h"

#include "screens/registers/register_edit_dialog.h"
#include "widgets/media/photo_source_dialog.h"

namespace dizur {

Task<> editItem(Surface& opener, RegisterModel& model, std::optional<RegisterItem> item)
{
    // `ImageWanted` comes from a button that the dialog shows only when it was given an item, so
    // `item` has a value where its id is read.
    const auto outcome = co_await opener.open<RegisterEditDialog>(model, item);
    if (outcome == RegisterEdit::Saved)
        co_await model.load();
    else if (outcome == RegisterEdit::ImageWanted)
        co_await addItemImage(opener, model, item->id());
}

Task<bool> deleteItem(Surface& opener, RegisterModel& model, RegisterItem item)
{
    const RegisterTexts& texts = model.texts();
    if (!co_await confirmDestructive(
            opener, texts.deleteTitle, u"Ta bort "_s + item.name() + texts.deleteEnding, u"Ta bort"_s))
        co_return false;
    const auto remove = [&] { return model.store().remove(item.id()); };
    co_await UnclearWrite::once(remove, [&] { return model.load(); }, UnclearWrite::deleted);
    co_await model.load();
    co_return true;
}

Task<> addItemImage(Surface& opener, RegisterModel& model, Id item)
{
    const auto path = co_await pickPhoto(opener, model.texts().photoTitle, u"Fotografera "_s + model.texts().noun);
    if (!path)
        co_return;
    co_await UnclearWrite::once([&] { return model.store().addImage(item, *path); }, [&] { return model.load(); });
    co_await model.load();
}

} // namespace dizur
