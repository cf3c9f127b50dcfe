#pragma once

#include "core/error.h"
#include "core/numbers.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// A photo of a lot that is fetched once, wherever it is then shown. A failed download and a file that is no picture
/// are told apart, since the photo is the evidence for a correction.
class LotPhoto {
public:
    /// `subject` begins both failure texts: "Bildfilen".
    explicit LotPhoto(const QString& subject = u"Bildfilen"_s);

    Task<> fetch(Callback<Task<QByteArray>(Id)> load, Id imageId);
    bool wasRequested() const { return m_state != State::Idle; }
    /// After a failed download, as once the server is back (serverReturns()).
    Task<> fetchAgainIfFailed();

    AnyView fitted(int height) const;
    AnyView zoomable() const;

private:
    enum class State { Idle, Loading, Failed, Loaded };

    AnyView whenLoaded(Builder build) const;

    QString m_unreadable;
    QString m_undecodable;
    State m_state = State::Idle;
    QByteArray m_bytes;
    /// Why the download failed, in the failure's own words.
    QString m_failure;
    Callback<Task<QByteArray>(Id)> m_load;
    Id m_imageId = 0;
};

/// Shows one image in a dialog, where it can be zoomed.
Task<> showLotPhoto(Surface& opener, QString title, Callback<Task<QByteArray>(Id)> load, Id imageId);

} // namespace dizur
