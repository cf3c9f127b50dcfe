#pragma once

#include "models/printing/three_d_record.h"
#include "services/api/api_service.h"
#include "widgets/kit/view.h"

namespace dizur {

/// A stored picture, fetched when it comes into sight and shown only if it matches its digest.
/// With a caption, a click opens it enlarged under that.
AnyView threeDImagePreview(
    const ApiService& api, const ThreeDImage& image, QSize size, const std::optional<QString>& enlargedCaption = {});

/// The same, or a cube where a project or a part has no picture.
AnyView threeDCover(const ApiService& api, const std::optional<ThreeDImage>& image, QSize size,
    const std::optional<QString>& enlargedCaption = {});

} // namespace dizur
