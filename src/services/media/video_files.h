#pragma once

#include "models/media/workshop_video.h"

// How the local video library lies on the disk: a folder for each project, and beside each video a sidecar, which is
// its only index. Safe on any thread.

namespace dizur {

/// Creates the folder.
QString projectVideoFolder(const QString& root, Id projectId);

QString videoSidecarPath(const QString& videoPath);
bool isVideoSidecar(const QString& path);

/// Nothing when the JSON is no object or names a video other than the one beside it. Throws when the sidecar is
/// damaged.
std::optional<LocalWorkshopVideo> readVideoSidecar(const QString& sidecarPath);
void writeVideoSidecar(const LocalWorkshopVideo& video);

/// Claims a path for a new video by creating it empty: `name` in `folder`, or a variant of it when that is taken.
QString claimVideoPath(const QString& folder, const QString& name);

} // namespace dizur
