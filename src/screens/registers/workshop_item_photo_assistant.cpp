/*
 * Lets the user take, choose or remove one photo for an item being edited, and sends it to the
 * server for identification. The chosen path lives in a controller owned by the caller, which the
 * views read each time they update, so both sides see the same photo. The server's answer goes to
 * the caller's handler first, and a summary is shown once that has finished.
 */
#include "screens/registers/workshop_item_photo_assistant.h"

#include "platform/pickers.h"
#include "screens/registers/register_texts.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"
#include "widgets/media/workshop_camera_dialog.h"

namespace dizur {
namespace {

QString identificationMessage(const Json& answer)
{
    // Used only when the answer asks for a category review; otherwise the message opens with the
    // plain confirmation.
    const QString review = u"AI-kategori \""_s + answer["category_suggestion"].text()
        + u"\" behöver granskas. Välj kategori före sparning."_s;
    QStringList parts{
        answer["category_review_required"].isTrue() ? review : u"AI-förslaget har lagts in i formuläret"_s};
    // The share is turned into whole percent: 0.874 becomes 87.4 and is shown as 87. Without a
    // number the part is left out, and the same goes for the cost below.
    if (const auto confidence = answer["confidence"].optNumber())
        parts.append(intText(truncateToInteger(std::round(*confidence * 100))) + u" % säkerhet"_s);
    if (const auto cost = answer["ai_cost_sek"].optNumber())
        parts.append(fixedText(*cost, 3) + u" kr"_s);
    return parts.join(u" · "_s);
}

} // namespace

// The controller is not owned and is captured as a bare pointer by the views, so it must outlive
// this section.
WorkshopItemPhotoAssistant::WorkshopItemPhotoAssistant(
    AppSettings settings, RegisterKind kind, WorkshopItemPhotoController* controller, Handler<Json> onIdentified)
    : m_settings(std::move(settings)), m_kind(kind), m_controller(controller), m_onIdentified(std::move(onIdentified))
{
    // Local mode keeps no photo of a register item, so it offers none.
    if (!m_settings.isServer()) {
        const View line = row().gap(12).of({
            icon(Icon::CloudOff).size(20).color(Tone::OnSurfaceVariant),
            caption(u"Bild och AI-assistans kräver serverläge."_s).grow(),
        });
        setBody(card(line).background(Tone::SurfaceLow).padding(12));
        return;
    }
    // Both this condition and the photo source read the path when they are called, so taking,
    // replacing or removing a photo shows without rebuilding the section.
    const Condition hasPhoto = [controller] { return controller->path.has_value(); };
    const auto photo = [controller] {
        return controller->path ? PictureSource::file(*controller->path) : PictureSource();
    };
    // A tool gives "Fotografera verktyg".
    const QString cameraTitle = u"Fotografera "_s + RegisterTexts::of(kind).label.toLower();
    // Camera and file picker both hand their pending result to setPhoto, which applies the same
    // checks to either.
    const auto fromCamera = [=, this] { return setPhoto(WorkshopCameraDialog::captureOne(*this, cameraTitle)); };
    const auto fromFile = [this] { return setPhoto(Pickers::get().pickImage()); };

    const View header = row().minHeight(32).of({
        icon(Icon::PhotoCamera).size(20),
        text(u"Bild (valfritt)"_s).bold().grow(),
        iconButton(Icon::Close, u"Ta bort vald bild"_s, [controller] { controller->path.reset(); })
            .dense()
            .visibleWhen(hasPhoto),
    });
    const View buttons = wrap({
        tonalButton(u"Ta bild"_s, Icon::PhotoCamera, fromCamera),
        outlinedButton(u"Välj bild"_s, Icon::PhotoLibrary, fromFile),
        filledButton(u"Identifiera med AI"_s, Icon::AutoAwesome, [this] { return identify(); })
            .busyWhile(m_identifying)
            .enabledWhen(hasPhoto),
    });
    const PictureView preview =
        picture(photo).cover().radius(8).failure(Icon::BrokenImage, u"Kunde inte visa bilden"_s);
    // Header and buttons are locked during identification, so the photo cannot be swapped or
    // removed while the answer about it is on its way.
    const View content = column({
        view(header).disabledWhen(m_identifying),
        preview.height(170).visibleWhen(hasPhoto),
        view(buttons).disabledWhen(m_identifying),
        caption(u"AI fyller i förslag – du granskar alltid fälten innan objektet sparas."_s),
    });
    setBody(card(content).background(Tone::SurfaceLow).padding(12));
}

Task<> WorkshopItemPhotoAssistant::setPhoto(Task<std::optional<QString>> source)
{
    // No path, or a blank one, keeps the photo chosen earlier. The section may also have closed
    // during the wait, and then the controller is left untouched.
    if (const auto path = co_await source; path && !isBlank(*path) && isShown())
        m_controller->path = path;
}

Task<> WorkshopItemPhotoAssistant::identify()
{
    // Held until the caller's handler has finished too, so a second identification cannot start
    // while the first is being entered.
    const auto identifying = m_identifying.hold();
    // The button is enabled only with a photo, so the empty fallback path is not the normal case.
    const Json answer = co_await ApiService(m_settings)
                            .registers()
                            .identifyWorkshopItem(m_kind, m_controller->path.value_or(QString()),
                                u"inventory-"_s + registerKindKey(m_kind));
    // An answer that arrives after the section has closed is dropped, because the form it was
    // meant for may be gone.
    if (!isShown())
        co_return;
    // Awaited before the message, which says that the proposal has been entered. If the handler
    // throws, no such message appears.
    co_await m_onIdentified(answer);
    showMessage(identificationMessage(answer));
}

} // namespace dizur
