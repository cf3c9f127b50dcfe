/*
 * Asks whether a photo is to come from a file or the camera, and passes the request on to the file
 * picker or the camera dialog.
 */
#include "widgets/media/photo_source_dialog.h"

#include "platform/pickers.h"
#include "widgets/kit/dialog.h"

namespace dizur {

Task<std::optional<PhotoSource>> choosePhotoSource(Surface& opener, QString title, QString message)
{
    return choose<PhotoSource>(opener, std::move(title),
        {{PhotoSource::File, u"Bildfil"_s, Icon::FolderOpen}, {PhotoSource::Camera, u"Kamera"_s, Icon::PhotoCamera}},
        ChoiceStyle::Buttons, std::move(message));
}

Task<std::optional<QString>> pickPhoto(Surface& opener, QString title, QString cameraTitle, CameraOptions options)
{
    const std::optional<PhotoSource> source = co_await choosePhotoSource(opener, title);
    // No source was chosen, so neither the picker nor the camera is opened.
    if (!source)
        co_return std::nullopt;
    if (source == PhotoSource::File)
        co_return co_await Pickers::get().pickImage();
    co_return co_await WorkshopCameraDialog::captureOne(opener, cameraTitle, options);
}

} // namespace dizur
