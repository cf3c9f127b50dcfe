/*
 * Fetches one photo, keeps its bytes, and shows it at a given height or zoomable. fetch() moves
 * m_state through Loading to Loaded or Failed, and whenLoaded() rebuilds its view as the state
 * changes, building the picture only from bytes that arrived. PhotoDialog wraps this for a single
 * image.
 */
#include "screens/review/lot_photo.h"

#include "core/text.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/kit/zoom_view.h"

namespace dizur {
namespace {

class PhotoDialog : public Dialog {
public:
    PhotoDialog(const QString& title, Callback<Task<QByteArray>(Id)> load, Id imageId)
        : m_load(std::move(load)), m_imageId(imageId)
    {
        setTitle(title);
        setSize(768, 620);
        setBody(padded({24, 8}, m_photo.zoomable()));
        setActions({cancelButton(u"Stäng bild"_s)});
        reloadWhenChanged(*this, [] { return serverReturns(); }, [this] { return m_photo.fetchAgainIfFailed(); });
    }

protected:
    Task<> start() override { return m_photo.fetch(m_load, m_imageId); }

private:
    Callback<Task<QByteArray>(Id)> m_load;
    Id m_imageId;
    LotPhoto m_photo;
};

} // namespace

LotPhoto::LotPhoto(const QString& subject)
    : m_unreadable(subject + u" kunde inte läsas."_s), m_undecodable(subject + u" är oläsbar."_s)
{
}

Task<> LotPhoto::fetch(Callback<Task<QByteArray>(Id)> load, Id imageId)
{
    // Kept so that fetchAgainIfFailed() can repeat the same request. load is a copy of its own, so
    // a repeat may pass m_load itself.
    m_load = load;
    m_imageId = imageId;
    m_state = State::Loading;
    try {
        // The bytes are in place before the state changes, since the views rebuild on m_state and
        // read m_bytes then. The failure text below precedes its state for the same reason.
        m_bytes = co_await load(imageId);
        m_state = State::Loaded;
    } catch (const Error& error) {
        m_failure = error.message();
        m_state = State::Failed;
    }
}

Task<> LotPhoto::fetchAgainIfFailed()
{
    // The other states are left alone, so a returning server neither doubles a running download
    // nor replaces a photo already shown.
    if (m_state == State::Failed && m_load)
        co_await fetch(m_load, m_imageId);
}

AnyView LotPhoto::fitted(int height) const
{
    const auto photo = [=, this] {
        return picture(PictureSource::bytes(m_bytes)).failure(Icon::BrokenImage, m_undecodable).height(height);
    };
    return view(column({whenLoaded(photo).grow()}).height(height));
}

AnyView LotPhoto::zoomable() const
{
    return whenLoaded([this] { return zoomablePicture(PictureSource::bytes(m_bytes), 0.5, 8, {m_undecodable}); });
}

AnyView LotPhoto::whenLoaded(Builder build) const
{
    return rebuildOn([this] { return m_state; },
        [=, this](State state) -> View {
            if (state == State::Failed)
                return emptyState(Icon::BrokenImage, joinSentences(m_unreadable, sentence(m_failure)));
            if (state != State::Loaded)
                return loadingState();
            // A download can succeed and still bring nothing: zero bytes count as an undecodable
            // picture, not as a failed read.
            return m_bytes.isEmpty() ? emptyState(Icon::BrokenImage, m_undecodable) : build();
        });
}

Task<> showLotPhoto(Surface& opener, QString title, Callback<Task<QByteArray>(Id)> load, Id imageId)
{
    return opener.open<PhotoDialog>(title, load, imageId);
}

} // namespace dizur
