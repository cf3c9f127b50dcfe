#pragma once

#include "core/timestamp.h"
#include "services/offline/offline_project_media_cache.h"

namespace dizur {

/// One complete read of a project. The records keep every member that they came with.
struct ProjectContent {
    Project project;
    JsonList images;
    JsonList videos;
    JsonList journal;
    JsonList aiMessages;
    JsonList consumption;
};

/// Asks for all of it at once, waits for every answer, and fails with the failure that came first.
Task<ProjectContent> readProject(ProjectsApi server, Id projectId, QString journalQuery = {});

/// How long a read that has a read copy to fall back on waits for the server. One that has stopped answering would
/// otherwise hold the copy back for good; past this the read counts as failed, and the health check decides.
inline constexpr std::chrono::milliseconds readCopyPatience = 30s;

struct CachedProjectSnapshot : ProjectContent {
    Timestamp fetchedAt; ///< in local time
};

struct CachedProjectIndex {
    QList<Project> projects;
    Timestamp fetchedAt; ///< in local time
};

/// Read-only copies of an account's project list and projects, for when the server cannot be reached.
class OfflineProjectCache {
public:
    explicit OfflineProjectCache(const AppSettings& settings);

    /// Nothing without a copy; a format error for a copy that cannot be trusted.
    std::optional<CachedProjectIndex> readIndex() const;
    std::optional<CachedProjectSnapshot> readSnapshot(Id projectId) const;

    /// Taken as a read for a copy is asked for. Of reads that overlap, the copy keeps the one asked for last, whichever
    /// answers last: a read asked for earlier is not stored once a later one is. Any thread.
    static qint64 beginRead();
    /// `read` is the ticket of the read that gave what is stored; by default, one asked for now.
    void saveIndex(const QList<Project>& projects, qint64 read = beginRead()) const;
    void saveSnapshot(Id projectId, const ProjectContent& content, qint64 read = beginRead()) const;

    /// Reads and stores the whole project, or nothing of it, and then fetches its images. The task does not need the
    /// cache to stay alive.
    Task<ProjectMediaResult> downloadProject(ApiService api, Id projectId) const;

private:
    AppSettings m_settings;
    QString m_scope;
};

} // namespace dizur
