#pragma once

#include "screens/registers/register_model.h"
#include "screens/registers/workshop_item_photo_assistant.h"
#include "widgets/kit/dialog.h"
#include "widgets/kit/unclear_write.h"

namespace dizur {

enum class RegisterEdit {
    Saved,
    /// The user dropped the edit to add a picture in its place.
    ImageWanted,
};

/// Adds or edits one item of any register. It stays open, with all that was typed, until the item is stored.
class RegisterEditDialog : public DialogOf<RegisterEdit> {
public:
    RegisterEditDialog(RegisterModel& model, const std::optional<RegisterItem>& item);

    /// A chosen photo is input too, and so is what the AI filled in from it, and a category picked from the menu.
    bool hasUnsavedInput() const override
    {
        return m_photo.path || (m_userChoseCategory && m_draft.category != m_categoryAtOpen)
            || Dialog::hasUnsavedInput();
    }

protected:
    Task<bool> mayClose() override { return ready(!m_saving); }

private:
    View toolFields();
    View supplyFields();
    View freeCategoryField();
    View categoryMenu();

    /// What a field says beneath itself: "Obligatoriskt" while it is blank once "Spara" has been pressed, and
    /// `refusal` while `valid` (when given) says that its text cannot be saved.
    Text refusalBeneath(const QString& typed, bool (RegisterDraft::*valid)() const = nullptr, QString refusal = {});

    void chooseCategory(const QString& category);
    Task<> createCategory();
    void fillFrom(const Json& answer);

    Task<> save();
    /// What to store, which for a new tool may be one more of a similar one. Nothing when the user backs out.
    Task<std::optional<RegisterDraft>> draftToSave();
    Task<> uploadPhoto(std::optional<Id> item);

    RegisterModel& m_model;
    RegisterDraft m_draft;
    WorkshopItemPhotoController m_photo;
    /// What the category field returns to when "Annan…" leads to no name.
    QString m_lastCategory;
    const QString m_categoryAtOpen;
    bool m_userChoseCategory = false;
    /// From then on a blank field that must be filled says so.
    bool m_pressedSave = false;
    BusyFlag m_saving;
    UnclearWrite m_creating;
    Refusal m_error;
};

} // namespace dizur
