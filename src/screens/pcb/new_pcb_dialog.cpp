/*
 * Collects a board name and at most one current photo per side in a single draft, then hands that
 * draft to the function given at construction. Importing two pictures, importing one and
 * photographing all end in replaceDraft, which also keeps the pictures that were replaced.
 * Previews and buttons read the draft through lambdas, so they follow it without being told.
 * Saving awaits the function and finishes the dialog only when a board comes back; an error is
 * shown in the form and the draft stays.
 */
#include "screens/pcb/new_pcb_dialog.h"

#include "platform/pickers.h"
#include "screens/pcb/pcb_camera_capture_dialog.h"
#include "widgets/kit/kit.h"

namespace dizur {

NewPcbDialog::NewPcbDialog(Make make) : m_make(std::move(make))
{
    setTitle(u"Lägg till kretskort"_s);
    setSize(768);
    setDismissible(false, true);
    setContent(column()
            .gap(12)
            .disabledWhen([this] { return m_capturing || m_saving; })
            .of({
                textField(u"Kretskortets namn"_s, m_draft.name),
                caption(
                    u"F9 tar ett foto. Granska det stort och godkänn med F9. Därefter öppnas undersidan automatiskt. Du kan hoppa över en sida. Spara sedan kretskortet; du kan kalibrera det senare."_s),
                wrap({
                    filledButton(u"Öppna kamera"_s, Icon::PhotoCamera, [this] { return capture(); }),
                    outlinedButton(u"Importera bilder"_s, Icon::FolderOpen, [this] { return importBoth(); }),
                }),
                row({preview(u"Ovansida"_s, PcbSide::Front), preview(u"Undersida"_s, PcbSide::Back)}).gap(12),
                textButton(u"Byt plats på ovan-/undersida"_s, Icon::SwapHoriz,
                    [this] { std::swap(m_draft.front, m_draft.back); }),
                errorLine(&m_error).visibleWhen([this] { return !m_error.isEmpty(); }),
            }));
    // One side is enough to save.
    const auto lacksPhoto = [this] { return !m_draft.front.path && !m_draft.back.path; };
    setActions({
        view(cancelButton()).disabledWhen([this] { return m_capturing || m_saving; }),
        filledButton(u"Spara kretskort"_s, [this] { return save(); })
            .unavailableWhen(lacksPhoto, u"Välj eller fotografera minst en sida av kortet först."_s)
            .disabledWhen(m_capturing)
            .busyWhile(m_saving),
    });
}

View NewPcbDialog::preview(const QString& heading, PcbSide side)
{
    // Looks the path up on each call instead of capturing it, so a replaced or swapped photo turns
    // up in the right preview.
    const auto photo = [this, side] {
        const auto& path = m_draft.side(side).path;
        return path ? PictureSource::file(*path) : PictureSource();
    };
    const auto label = [this, side] { return m_draft.side(side).path ? u"Byt bild"_s : u"Välj bild"_s; };
    return card().padding(8).grow().of(column({
        text(heading).bold().centered(),
        picture(photo)
            .placeholder(Icon::ImageNotSupported)
            .failure(Icon::BrokenImage, u"Kan inte visa bilden"_s)
            .height(150),
        textButton(label, Icon::FolderOpen, [this, side] { return importSide(side); }).align(Qt::AlignHCenter),
    }));
}

void NewPcbDialog::replaceDraft(PcbSide side, const QString& path)
{
    BoardDraft::Side& chosen = m_draft.side(side);
    // A photo that could not be stored may be the one replaced.
    m_error.clear();
    // Choosing a.jpg and then b.jpg leaves b.jpg as the path and a.jpg in the history; choosing
    // b.jpg once more adds nothing.
    if (chosen.path && chosen.path != path)
        chosen.history.append(*chosen.path);
    chosen.path = path;
}

Task<> NewPcbDialog::importBoth()
{
    // The first picked is the front and the second the back, so a refused one leaves its own side as it was.
    const PickedPictures picked = co_await Pickers::get().pickImages(2);
    // The position decides the side, so an empty entry still counts: with the first refused and
    // the second good, 0 is skipped and 1 goes to the back.
    for (qsizetype position = 0; position < picked.paths.size(); ++position) {
        if (const std::optional<QString>& path = picked.paths[position])
            replaceDraft(position == 0 ? PcbSide::Front : PcbSide::Back, *path);
    }
    // Thrown after the loop, so that the pictures that were accepted are already in the draft.
    if (picked.refusal)
        throw *picked.refusal;
}

Task<> NewPcbDialog::importSide(PcbSide side)
{
    if (const auto path = co_await Pickers::get().pickImage())
        replaceDraft(side, *path);
}

Task<> NewPcbDialog::capture()
{
    const auto capturing = m_capturing.hold();
    try {
        // The draft's front photo goes along as a guide for the back, for when the front is
        // skipped this time. A skipped side is absent from the result and keeps its draft photo.
        const PcbPhotoPaths taken =
            co_await PcbCameraCaptureDialog::capture(this, m_draft.front.path, {PcbSide::Front, PcbSide::Back});
        for (const PcbSide side : taken.keys())
            replaceDraft(side, taken.value(side));
    } catch (const Error& error) {
        showMessage(u"Kameran kunde inte öppnas: "_s + error.message());
    }
}

Task<> NewPcbDialog::save()
{
    if (m_saving)
        co_return;
    // A blank name leaves the dialog as it is, with nothing said: the name is there to be typed.
    const auto name = nonBlank(m_draft.name);
    if (!name)
        co_return;
    const auto saving = m_saving.hold();
    m_error.clear();
    try {
        // An error from m_make passes by finish, so the form stays open for another try.
        finish(co_await m_make({*name, m_draft.front, m_draft.back}));
    } catch (const Error& error) {
        m_error = u"Kunde inte skapa kretskort: "_s + error.message();
    }
}

} // namespace dizur
