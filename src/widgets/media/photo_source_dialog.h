#pragma once

#include "widgets/media/workshop_camera_dialog.h"

namespace dizur {

enum class PhotoSource { File, Camera };

/// Asks "Avbryt / Bildfil / Kamera".
Task<std::optional<PhotoSource>> choosePhotoSource(Surface& opener, QString title,
    QString message = u"Ta en ny bild med tryvoskameran eller välj en befintlig bildfil."_s);

/// Asks for the source under `title`, and gives the path of one photo from the file picker or the camera.
Task<std::optional<QString>> pickPhoto(Surface& opener, QString title, QString cameraTitle, CameraOptions options = {});

} // namespace dizur
