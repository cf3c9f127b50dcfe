#pragma once

#include "models/pcb/pcb_photo_guide_outline.h"
#include "widgets/media/camera_preview.h"

#include <QImage>

namespace dizur {

/// How the photo of a board's other side lies over the live picture, as a template for placing the board.
struct PhotoGuide {
    enum class Mirroring { Book, Vertical, None };

    bool shown = true;
    /// The board's outline in place of the faint photo, when one was found.
    bool asOutline = false;
    double opacity = 0.32;
    Mirroring mirroring = Mirroring::Book;
    /// Fills the picture and is cropped, where it would otherwise fit whole.
    bool cover = true;
    double scale = 1;
    /// In fractions of the picture.
    double offsetX = 0;
    double offsetY = 0;

    bool operator==(const PhotoGuide&) const = default;
};

struct GuidePhoto {
    QImage image;
    std::optional<PcbPhotoGuideOutline> outline;

    /// Empty when the file cannot be read. The task never fails.
    static Task<GuidePhoto> load(QString path);
};

/// A camera's live picture with a template over it.
class GuidedCameraView : public CameraPreview {
public:
    GuidedCameraView(Value<Camera*> camera, Condition mirrorLive, Value<PhotoGuide> guide, Value<GuidePhoto> photo);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGuide(QPainter& painter, QSizeF box) const;

    Value<PhotoGuide> m_guide;
    Value<GuidePhoto> m_photo;
};

} // namespace dizur
