#pragma once

#include "models/media/dummies_publish_draft.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/surface.h"

#include <functional>

namespace dizur {

struct DummiesPublishCandidate {
    /// Given back as it is.
    QString id;
    QString caption;
    PictureSource thumbnail;
};

/// Publishes what was chosen, or throws why it could not.
using DummiesPublish = std::function<Task<>(DummiesPublishDraft choice)>;

/// Asks what to publish. With `publish`, the choice is sent before the dialog closes, so that a failure stands beneath
/// the form, which keeps what was typed and chosen for another press; without it, the dialog publishes nothing itself.
/// With no candidates it gives nothing at once.
Task<std::optional<DummiesPublishDraft>> showDummiesPublishDialog(Surface& opener,
    QList<DummiesPublishCandidate> candidates, QString defaultTitle, QString preselectedImageId,
    DummiesPublish publish = {});

} // namespace dizur
