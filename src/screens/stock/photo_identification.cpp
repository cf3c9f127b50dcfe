#include "screens/stock/photo_identification.h"

#include "services/api/api_service.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_source_dialog.h"

namespace dizur {

namespace {

constexpr qsizetype mostPhotos = 6;

enum class NextStep { Discard, AddPhoto, Identify };

View photoTile(const QString& path)
{
    return picture(PictureSource::file(path)).asTile(Icon::Image, 64).cover();
}

class PhotoCountDialog : public DialogOf<NextStep> {
public:
    explicit PhotoCountDialog(const QStringList& photos) : m_photos(photos)
    {
        // Escape goes on to another photo, as before; the window's close asks before the photos go.
        setHandsOverWhenClosed();
        const auto answer = [this](NextStep step) { return [this, step] { finish(step); }; };
        setTitle(intText(photos.size()) + (photos.size() == 1 ? u" bild vald"_s : u" bilder valda"_s));
        setContent(column().gap(16).of({
            forEach(wrap(), photos, photoTile),
            text(u"Vill du lägga till en annan vinkel, t.ex. undersida eller sida, innan AI:n identifierar "
                 "komponenten?"_s),
        }));
        setActions({
            textButton(u"Avbryt"_s, answer(NextStep::Discard)),
            onlyIf(photos.size() < mostPhotos,
                outlinedButton(u"Lägg till bild"_s, Icon::AddAPhoto, answer(NextStep::AddPhoto))),
            filledButton(u"Identifiera"_s, Icon::AutoAwesome, answer(NextStep::Identify)),
        });
    }

    /// The photos taken or chosen so far, which only the caller holds.
    bool hasUnsavedInput() const override { return !m_photos.isEmpty(); }

private:
    const QStringList m_photos;
};

/// The request is the dialog's own task, so once the dialog is closed neither an answer nor a failure is heard of.
class IdentificationDialog : public DialogOf<Json> {
public:
    IdentificationDialog(const AppSettings& settings, QStringList photos) : m_api(settings), m_photos(std::move(photos))
    {
        const QString progress = u"Identifierar komponent från "_s + intText(m_photos.size())
            + (m_photos.size() == 1 ? u" bild…"_s : u" bilder…"_s);
        setSize(420);
        setDismissible(false, true);
        setContent(row({spinner(), text(progress)}).gap(16).padding({0, 12}));
        setActions({cancelButton()});
    }

    /// The photos taken or chosen for it, which go with it unless it hands an answer on to the form.
    bool hasUnsavedInput() const override { return !m_photos.isEmpty(); }

protected:
    Task<> start() override
    {
        try {
            finish(co_await request());
        } catch (const Error& error) {
            showMessage(error.text());
            close();
        }
    }

private:
    Task<Json> request() const
    {
        return m_photos.size() == 1 ? m_api.stock().identifyComponent(m_photos.first())
                                    : m_api.stock().identifyComponentMulti(m_photos);
    }

    ApiService m_api;
    QStringList m_photos;
};

} // namespace

Task<QStringList> pickAiPhotos(Surface& opener)
{
    QStringList photos;
    while (photos.size() < mostPhotos) {
        const auto photo = co_await pickPhoto(opener, u"Komponentbild"_s, u"Identifiera komponent"_s);
        if (!photo)
            break;
        photos.append(*photo);
        const std::optional<NextStep> next = co_await opener.open<PhotoCountDialog>(photos);
        if (next == NextStep::Discard)
            co_return {};
        if (next == NextStep::Identify)
            break;
    }
    co_return opener.isShown() ? photos : QStringList();
}

Task<std::optional<Json>> identifyFromPhotos(Surface& opener, const AppSettings& settings, const QStringList& photos)
{
    return opener.open<IdentificationDialog>(settings, photos);
}

} // namespace dizur
