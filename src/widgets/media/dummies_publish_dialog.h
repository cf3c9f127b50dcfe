#pragma once

#include "models/media/dummies_publish_draft.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/surface.h"

namespace dizur {

struct DummiesPublishCandidate {
    /// Given back as it is.
    QString id;
    QString caption;
    PictureSource thumbnail;
};

/// Asks what to publish, and publishes nothing itself. With no candidates it gives nothing at once.
Task<std::optional<DummiesPublishDraft>> showDummiesPublishDialog(
    Surface& opener, QList<DummiesPublishCandidate> candidates, QString defaultTitle, QString preselectedImageId);

} // namespace dizur
