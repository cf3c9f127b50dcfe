#pragma once

#include "models/registers/register_item.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The photo chosen for an item that is being edited.
struct WorkshopItemPhotoController {
    std::optional<QString> path;
};

/// Takes or chooses one photo, and has the server's AI propose what it shows. It stores nothing. Local mode keeps no
/// photo of an item, so there it only says so.
class WorkshopItemPhotoAssistant : public Section {
public:
    /// `onIdentified` gets the AI's whole answer.
    WorkshopItemPhotoAssistant(
        AppSettings settings, RegisterKind kind, WorkshopItemPhotoController* controller, Handler<Json> onIdentified);

private:
    Task<> setPhoto(Task<std::optional<QString>> source);
    Task<> identify();

    AppSettings m_settings;
    RegisterKind m_kind;
    WorkshopItemPhotoController* m_controller;
    Handler<Json> m_onIdentified;
    BusyFlag m_identifying;
};

} // namespace dizur
