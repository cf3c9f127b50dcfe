#pragma once

#include "models/projects/project.h"
#include "models/projects/project_fields.h"
#include "services/api/api_request.h"

namespace dizur {

/// The most that a project video whose list gives no size may take on the disk. Nothing else bounds it: an upload has
/// no limit either. A work video from the camera runs to a few gigabytes an hour, so this is a whole day's recording; a
/// server that never ends its answer stops here.
inline constexpr qint64 largestServerVideo = qint64(32) << 30;
/// How long a video's download waits for its next piece.
inline constexpr std::chrono::seconds videoIdleLimit{45};

/// Empty texts are left out.
struct ProjectImageUpload {
    QString path;
    QString kind = u"general"_s;
    QString annotationsJson;
    QString caption;
    std::optional<Id> logEntryId;
};

struct ProjectChatRequest {
    QString sessionId;
    /// Nothing when only the AI's memory is brought up to date.
    std::optional<QString> message;
    QList<Id> imageIds;
    bool allowWeb = false;
    bool syncOnly = false;
    bool includeUnsyncedLog = true;
    /// "vurod", "vave" or "radov".
    QString analysisMode = u"vave"_s;
    bool confirmRadov = false;
    std::optional<QString> documentQuery;
};

/// Repair projects with their journal, pictures, videos, consumption and AI dialogue.
class ProjectsApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<QList<Project>> listProjects(Id owner) const;
    Task<Project> getProject(Id project) const;
    Task<Project> createProject(Id owner, const NewProject& project) const;
    Task<Project> updateProject(Id project, const ProjectChange& change) const;
    Task<JsonList> listProjectConsumption(Id project) const;

    Task<JsonList> listProjectLog(Id project, const QString& query = {}) const;
    Task<Json> addProjectLog(Id project, const QString& entryType, const QString& text) const;
    Task<Json> updateProjectLog(Id project, Id entry, const std::optional<QString>& contentJson,
        const std::optional<QString>& entryType = {}, const std::optional<QString>& text = {}) const;
    Task<> deleteProjectLog(Id project, Id entry) const;
    Task<JsonList> reorderProjectLog(Id project, const QList<Id>& entries) const;

    Task<JsonList> listProjectImages(Id project) const;
    /// The picture as it was stored, which is saved and copied as it comes: whole (ApiRequest::picture()).
    Task<QByteArray> projectImageBytes(Id project, Id image) const;
    /// The same file in whatever format it was stored, for a copy that keeps it as it came and checks it is whole. With
    /// `atMost`, a longer file comes cut past it (ApiRequest::successAtMost()), for the caller to refuse by its size.
    Task<QByteArray> projectImageFile(Id project, Id image, std::optional<qint64> atMost = std::nullopt) const;
    Task<QByteArray> projectImageThumbnailBytes(Id project, Id image, int size = 420) const;
    Task<Json> uploadProjectImage(Id project, const ProjectImageUpload& image) const;
    Task<Json> updateProjectImageAnnotations(Id project, Id image, const std::optional<QString>& annotationsJson) const;
    Task<> deleteProjectImage(Id project, Id image) const;

    Task<JsonList> listProjectVideos(Id project) const;
    Task<Json> uploadProjectVideo(Id project, const QString& path) const;
    Task<Json> updateProjectVideo(
        Id project, Id video, const QString& markersJson, std::optional<qint64> durationMs = {}) const;
    Task<> deleteProjectVideo(Id project, Id video) const;
    /// Streams into `path`, which holds the video only once all of it has arrived: a refusal, a broken transfer or a
    /// body of another size than `expectedSize` leaves nothing there. Without one, a video longer than `atMost` is
    /// refused once that much has arrived, and leaves nothing either.
    Task<> downloadProjectVideoToFile(Id project, Id video, QString path,
        std::optional<qint64> expectedSize = std::nullopt, qint64 atMost = largestServerVideo) const;

    Task<JsonList> listProjectAiMessages(Id project) const;
    Task<Json> projectChat(Id project, const ProjectChatRequest& chat) const;
    /// At most eight; one malformed citation fails them all.
    Task<JsonList> projectDocumentCitations(Id project, Id message) const;
};

} // namespace dizur
