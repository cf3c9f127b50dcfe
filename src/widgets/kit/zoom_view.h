#pragma once

#include "widgets/kit/picture.h"

namespace dizur {

/// A photo with halved copies of itself, so that it paints quickly and smoothly at any scale. Cheap to copy.
class ZoomImage {
public:
    ZoomImage() = default;
    /// Slow: call it off the UI thread, or use load().
    explicit ZoomImage(QImage image);
    static Task<ZoomImage> load(PictureSource source);

    bool isNull() const { return m_levels.isEmpty(); }
    QSize size() const { return isNull() ? QSize() : m_levels.first().size(); }

    /// Stretched into `target`, under the painter's transform.
    void paint(QPainter& painter, const QRectF& target) const;

    bool operator==(const ZoomImage& other) const { return m_levels.constData() == other.m_levels.constData(); }

private:
    QList<QImage> m_levels;
};

/// How far a zoom view is zoomed and panned. At scale 1 the content fits the view.
struct Zoom {
    double scale = 1;
    QPointF offset; ///< of the content's middle from the view's, in pixels

    bool operator==(const Zoom&) const = default;
};

/// Shows content that the wheel zooms and a drag pans. Derive from it to draw markers or to take clicks.
/// A content point runs from (0, 0) at the top left of the content to (1, 1).
class ZoomView : public Widget<> {
public:
    ZoomView();

    void setImage(ZoomImage image);
    /// The content's proportions, where they are not the image's.
    void setContentSize(QSizeF size);
    void setScaleLimits(double minimum, double maximum);

    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);
    void zoomBy(double factor, QPointF aroundViewPoint);

    /// Where the content lies in the view.
    QRectF contentRect() const;
    QPointF toView(QPointF contentPoint) const;
    QPointF toContent(QPointF viewPoint) const;

    QSize sizeHint() const override { return {480, 360}; }

protected:
    /// Both paint in the view's coordinates; the first paints the image unless it is overridden.
    virtual void paintContent(QPainter& painter);
    virtual void paintOverlay(QPainter&) {}
    /// Paints `draw` into a layer of the view's size, bands of it on several threads at once, and lays the layer
    /// over the painter: for content that is slow to draw, such as large photos. `draw` gets a painter in the view's
    /// coordinates, and may only read what stays as it is while the view paints.
    void paintInBands(QPainter& painter, const std::function<void(QPainter&)>& draw);

    /// The left button was released without a drag. Carry out what follows with perform().
    virtual void clicked(QPointF /*viewPoint*/) {}
    virtual void zoomChanged() {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSizeF fittedSize() const;

    ZoomImage m_image;
    QSizeF m_contentSize;
    Zoom m_zoom;
    double m_minimumScale = 1;
    double m_maximumScale = 8;
    std::optional<QPointF> m_lastPointer;
    bool m_dragging = false;
    QImage m_layer;
};

inline namespace ui {

/// What a zoomable picture that cannot be shown says beside its broken-image icon.
struct PictureFailure {
    QString line = QStringLiteral("Kunde inte öppna bilden");
    bool saysWhy = true; ///< followed by why the bytes did not come, such as a server that was not reached

    /// The line alone, as a screen that gives it whole says it; an empty line leaves the icon alone.
    static PictureFailure whole(QString line) { return {std::move(line), false}; }
};

/// A picture in a zoom view, with a spinner while it loads and a text when it cannot.
AnyView zoomablePicture(
    Value<PictureSource> source, double minimumScale = 1, double maximumScale = 8, const PictureFailure& failure = {});

} // namespace ui
} // namespace dizur
