#pragma once

#include "services/api/api_service.h"

namespace dizur {

struct ProjectMediaResult {
    int total = 0;
    int downloaded = 0;
    int reused = 0;
    /// One line for each image that failed.
    QStringList errors;

    bool complete() const { return errors.isEmpty() && downloaded + reused == total; }
};

/// Verified copies of an account's project images in the offline library. The files are the whole state, and are only
/// ever added. A task that an operation gives does not need the cache to stay alive.
class OfflineProjectMediaCache {
public:
    explicit OfflineProjectMediaCache(AppSettings settings) : m_settings(std::move(settings)) {}

    Task<QByteArray> readImage(Id projectId, Id imageId) const;

    /// Fetches the images that are not stored yet, one at a time. One that fails does not stop the others.
    Task<ProjectMediaResult> prepareImages(const ApiService& api, Id projectId, const JsonList& images) const;

private:
    AppSettings m_settings;
};

} // namespace dizur
