/*
 * Shows stored pictures in a fixed box and, if a caption is given, enlarges them in a dialog. A
 * preview hands the kit a cache key and a function that fetches and checks the bytes; each success
 * enters the key in a set shared by all previews. That set decides whether the enlarge mark
 * appears, which also covers pictures that the kit takes from its cache without calling the fetch.
 */
#include "screens/printing/three_d_image_preview.h"

#include "services/printing/verified_files.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/kit/zoom_view.h"

#include <QSet>

namespace dizur {
namespace {

/// The kit shows these from its cache without a fetch, and they may be enlarged all the same.
QSet<QString>& verifiedKeys()
{
    // Lives until the program ends, and keys are only added.
    static QSet<QString> keys;
    return keys;
}

class EnlargedImage : public Dialog {
public:
    EnlargedImage(const PictureSource& source, const QString& name)
    {
        // Measured once against the current window: 1200 by 800 gives a dialog of 1080 by 680.
        setSize(Window::current()->width() * 90 / 100, Window::current()->height() * 85 / 100);
        setBody(column().padding({16, 4}).of({
            row({
                icon(Icon::Photo),
                title(orElse(name, u"Bild från 3D-projekt"_s)).lines(1).grow(),
                iconButton(Icon::Close, u"Stäng bild"_s, [this] { close(); }),
            }),
            zoomablePicture(source, 0.5, 6).grow(),
            caption(u"Zooma med mushjulet och dra för att flytta bilden."_s).centered(),
        }));
    }
};

class ThreeDImagePreview : public Section {
public:
    ThreeDImagePreview(ApiService api, ThreeDImage image, QSize size, const std::optional<QString>& enlargedCaption)
        : m_api(std::move(api)), m_image(std::move(image))
    {
        // Read when the tooltip is needed, since a fetch may fail long after the view was built.
        // It stays empty until then.
        const auto failure = [this] { return m_failed ? failureText() : QString(); };
        const View shown =
            picture(source()).placeholder(Icon::ImageNotSupported).sized(size.width(), size.height()).tooltip(failure);
        setBody(panel(stack({shown, enlargedCaption ? enlarger(*enlargedCaption) : View()}))
                .background(Tone::SurfaceHighest)
                .radius(8));
    }

private:
    static QString failureText() { return u"Bilden kunde inte förhandsvisas; originalet kan hämtas"_s; }

    // Includes the server and the digest beside the id, so the same id on another server, or with
    // new content, does not hit the older cache entry.
    QString key() const { return m_api.baseUrl() + u"|3d|"_s + intText(m_image.fileId) + u'|' + m_image.sha256; }

    PictureSource source()
    {
        // Without a valid id, or above the size limit, the source is empty and nothing is fetched.
        // A picture of exactly the limit still counts as small enough.
        if (m_image.fileId <= 0 || m_image.size > maxThreeDPreviewBytes)
            return {};
        return {key(), [this] { return verifiedBytes(); }};
    }

    View enlarger(const QString& name)
    {
        const View mark = panel(icon(Icon::ZoomIn).size(22)).background(Tone::Surface).radius(6).padding(1);
        // The source handed to the dialog calls back into this preview, which therefore has to
        // live for as long as the dialog may fetch.
        return panel(view(mark).align(Qt::AlignRight | Qt::AlignBottom))
            .padding(4)
            .radius(8)
            .onTap([=, this] { return open<EnlargedImage>(source(), name); })
            .named(u"Förstora bilden"_s)
            .tooltip(u"Klicka för att förstora bilden"_s)
            .visibleWhen([this, key = key()] { return !m_failed && verifiedKeys().contains(key); });
    }

    Task<QByteArray> verifiedBytes()
    {
        try {
            // Bytes already checked are reused, so opening the enlarged picture need not download
            // them again.
            if (m_bytes.isEmpty())
                m_bytes = co_await fetchVerifiedImage(m_api.printing(), m_image);
        } catch (const Error& error) {
            // Every failure says the same, and never its own words.
            m_failed = true;
            throw error.rephrased(failureText());
        }
        // Reached only after a fetch without error, so a picture that failed its check never gets
        // the enlarge mark through this call.
        verifiedKeys().insert(key());
        co_return m_bytes;
    }

    ApiService m_api;
    ThreeDImage m_image;
    QByteArray m_bytes;
    bool m_failed = false;
};

} // namespace

AnyView threeDImagePreview(
    const ApiService& api, const ThreeDImage& image, QSize size, const std::optional<QString>& enlargedCaption)
{
    return make<ThreeDImagePreview>(api, image, size, enlargedCaption).sized(size.width(), size.height());
}

AnyView threeDCover(const ApiService& api, const std::optional<ThreeDImage>& image, QSize size,
    const std::optional<QString>& enlargedCaption)
{
    if (image)
        return threeDImagePreview(api, *image, size, enlargedCaption);
    // The cube scales with the box, 54 for a width of 150, and the panel takes the full size so
    // that rows with and without a picture line up.
    const View cube = icon(Icon::ViewInAr).size(size.width() * 36 / 100).color(Tone::Outline).align(Qt::AlignCenter);
    return view(panel(cube).background(Tone::SurfaceHigh).radius(8).sized(size.width(), size.height()));
}

} // namespace dizur
