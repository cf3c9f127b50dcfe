/*
 * Shows photos with their markings on a black stage, and copies them to the clipboard with the
 * markings drawn in. On screen the markings are an overlay that paintAnnotations() paints over the
 * zoomed picture, while for the clipboard they are composed into a decoded copy. AnnotatedPhoto
 * loads the photo and hands it to its AnnotatedZoomView, which follows the markings by itself, so
 * a changed marking needs a repaint but no new load.
 */
#include "widgets/media/photo_stage.h"

#include "services/media/annotation_renderer.h"
#include "services/media/clipboard_image_service.h"
#include "widgets/kit/kit.h"

#include <QPainter>

namespace dizur {
namespace {

class AnnotatedZoomView : public ZoomView {
public:
    explicit AnnotatedZoomView(Value<WorkshopAnnotations> annotations)
    {
        setScaleLimits(0.4, 7);
        bind(std::move(annotations), [this](const WorkshopAnnotations& now) {
            m_annotations = now;
            update();
        });
    }

    void setPhoto(const ZoomImage& photo)
    {
        m_photoSize = photo.size();
        setImage(photo);
    }

protected:
    void paintOverlay(QPainter& painter) override
    {
        // Until a photo is set the size is empty, and the scale in paintAnnotations() would divide
        // by zero.
        if (!m_photoSize.isEmpty())
            paintAnnotations(painter, contentRect(), m_photoSize, m_annotations);
    }

private:
    WorkshopAnnotations m_annotations;
    QSize m_photoSize;
};

class AnnotatedPhoto : public Section {
public:
    AnnotatedPhoto(PictureSource source, Value<WorkshopAnnotations> annotations, const View& failure)
        : m_source(std::move(source)), m_view(new AnnotatedZoomView(std::move(annotations)))
    {
        setBody(stack({m_view, loadingState().visibleWhen(m_loading), view(failure).visibleWhen(&m_failed)}));
    }

protected:
    Task<> start() override
    {
        const auto loading = m_loading.hold();
        const std::optional<ZoomImage> photo = co_await orNothing(ZoomImage::load(m_source));
        m_failed = !photo;
        // After a failure the view gets an empty image, and the failure layer is shown over it.
        m_view->setPhoto(photo.value_or(ZoomImage()));
    }

private:
    PictureSource m_source;
    // Placed in the body by the constructor, and kept here for start() to give it the photo.
    AnnotatedZoomView* m_view;
    BusyFlag m_loading;
    bool m_failed = false;
};

} // namespace

PanelView stage(const Views& layers)
{
    return panel(stack(layers)).background(QColor(Qt::black)).grow();
}

PanelView shade(double opacity, const View& content)
{
    return panel(content).background(QColor::fromRgbF(0, 0, 0, float(opacity))).radius(12).padding({12, 8});
}

AnyView pictureFailure(Text message, Text detail)
{
    const Color dimmed = Color(QColor(Qt::white)).withOpacity(0.7);
    return centered(520,
        column({
            icon(Icon::BrokenImage).size(42).color(dimmed).align(Qt::AlignHCenter),
            text(std::move(message)).centered(),
            text(std::move(detail)).color(dimmed).centered(),
        }));
}

AnyView annotatedPhoto(PictureSource source, Value<WorkshopAnnotations> annotations, const View& failure)
{
    return make<AnnotatedPhoto>(std::move(source), std::move(annotations), failure);
}

void paintAnnotations(QPainter& painter, const QRectF& area, QSize photoSize, const WorkshopAnnotations& annotations)
{
    painter.save();
    // Set before the painter is moved, since the area is in the caller's coordinates. It narrows a
    // clip already in force.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.topLeft());
    // From here on the painter counts in photo pixels. A 4000x3000 photo in an 800x600 area gives
    // 0.2 on both axes, so (1000, 500) lands 200 across and 100 down from the corner.
    painter.scale(area.width() / photoSize.width(), area.height() / photoSize.height());
    WorkshopAnnotationPainter{annotations}.paint(painter, photoSize);
    painter.restore();
}

Task<> copyAnnotatedImage(TaskOwner& owner, PictureSource source, WorkshopAnnotations annotations)
{
    // Taken before the decoding is awaited, so that the number does not depend on how long this
    // picture takes to decode.
    const int request = ClipboardImageService::nextCopyRequest();
    try {
        const QImage plain = co_await decodeWorkshopImage(source.load ? co_await source.load() : QByteArray());
        const QImage annotated = co_await compositeWorkshopAnnotations(plain, annotations);
        // Decoding may outlast the owner, and the clipboard is then left alone.
        if (owner.isShown())
            co_await ClipboardImageService::copyImage(annotated, request);
    } catch (const Error& error) {
        owner.showMessage(u"Kunde inte kopiera bilden: "_s + error.text());
    }
}

} // namespace dizur
