#pragma once

#include "widgets/kit/node.h"

namespace dizur {

class Camera;

/// A camera's live picture, whole and centred. It does not keep the camera open, and shows nothing while there is none.
class CameraPreview : public Widget<> {
public:
    CameraPreview(Value<Camera*> camera, Condition mirrored);

    /// Where the picture lies. Until the first one has arrived it is taken to be 4:3.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame() const;

    Value<Camera*> m_camera;
    bool m_mirrored = false;
};

} // namespace dizur
