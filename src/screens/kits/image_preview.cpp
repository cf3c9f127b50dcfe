/*
 * Opens a picture in a dialog for zooming, and wraps a smaller picture so that a double-click runs
 * a given action. enlargeable() does not open the dialog itself; its caller supplies the action,
 * which can be a call to showImagePreview().
 */
#include "screens/kits/image_preview.h"

#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/kit/zoom_view.h"

#include <QPainter>

namespace dizur {
namespace {

class ImagePreviewDialog : public Dialog {
public:
    ImagePreviewDialog(const QByteArray& bytes, const QString& name)
    {
        const Value<QSize> room = [] { return Window::current()->size(); };
        // Follows the window as it is resized: 1000 by 800 gives a dialog of 900 by 688.
        // Multiplying first matters, as 90 / 100 alone is 0 in integers.
        bind(room, [this](QSize window) { setSize(window.width() * 90 / 100, window.height() * 86 / 100); });
        setBody(column()
                .padding({20, 0, 20, 16})
                .of({
                    row({title(name).lines(1).grow(),
                        iconButton(Icon::Close, u"Stäng bildvisaren"_s, [this] { close(); })}),
                    zoomablePicture(PictureSource::bytes(bytes), 0.5, 8).grow(),
                    caption(u"Zooma och panorera bilden. Stäng med krysset."_s).centered(),
                }));
    }
};

/// On a light disc, so that it shows on any picture.
QCursor zoomInCursor(qreal pixelRatio)
{
    const QRect area(0, 0, 26, 26);
    // Sized in device pixels: at a ratio of 2 the pixmap is 52 by 52, and the ratio set next lets
    // the painting below keep to 26 by 26.
    QPixmap pixmap(area.size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintRounded(painter, area, 13, Qt::white, Qt::gray);
    paintIcon(painter, area, Icon::ZoomIn, 20, Qt::black);
    painter.end();
    return QCursor(pixmap);
}

} // namespace

Task<> showImagePreview(Surface& opener, QByteArray bytes, QString title)
{
    return opener.open<ImagePreviewDialog>(bytes, title);
}

View enlargeable(const View& picture, const QString& hint, Condition available, Action enlarge)
{
    // Double-click, tooltip and cursor all ask the same condition, so the picture does not promise
    // an enlargement that it would refuse.
    PanelView frame = panel(picture).onDoubleTap([=] { return available() ? enlarge() : ready(); }).tooltip([=] {
        return available() ? hint : QString();
    });
    frame.node().bind(available, [widget = frame.widget()](bool isAvailable) {
        widget->setCursor(isAvailable ? zoomInCursor(widget->devicePixelRatio()) : QCursor());
    });
    return frame;
}

} // namespace dizur
