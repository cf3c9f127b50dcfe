#pragma once

#include "core/state.h"
#include "core/task_owner.h"
#include "models/projects/consumption_row.h"
#include "models/projects/project_ai_message.h"
#include "models/projects/project_image.h"
#include "models/projects/project_video.h"
#include "screens/projects/journal/offline_notes.h"
#include "screens/projects/videos/local_videos.h"
#include "services/api/api_service.h"
#include "widgets/kit/unclear_write.h"
#include "widgets/kit/value.h"

namespace dizur {

struct ProjectContent;

/// What every section of an open project shares: its records, where they came from, and their reloading.
class ProjectSession {
public:
    ProjectSession(TaskOwner& owner, AppSettings settings, Project project);

    const AppSettings& settings() const { return m_settings; }
    Id projectId() const { return m_projectId; }
    /// For server mode only.
    ApiService api() const { return ApiService(m_settings); }

    bool isServer() const { return m_settings.isServer(); }
    /// The server cannot be reached: the records are those of the read copy, if there is one.
    bool isOffline() const { return m_offline; }
    /// Server mode, and not on the read copy.
    bool isOnline() const { return isServer() && !m_offline; }
    std::optional<Timestamp> offlineFetchedAt() const { return m_offlineFetchedAt; }
    bool isLoading() const { return m_loading; }
    /// Shown in place of the sections while it is not empty.
    const QString& error() const { return m_error; }
    /// What the journal lacks because the server did not give the origins of its imports.
    const QString& originWarning() const { return m_originWarning; }
    /// Whether the server did not give the origins or the image anchors of the imports, which are then asked for again.
    bool lacksImportDetails() const { return !m_originWarning.isEmpty() || m_lacksImageLinks; }
    /// What `log` was searched for. While this is not empty, `log` holds only what the server found.
    const QString& journalQuery() const { return m_journalQuery; }
    bool hasWholeJournal() const { return m_journalQuery.isEmpty(); }
    /// Changes when a load ends, to a number that no session has had.
    int revision() const { return m_revision; }
    /// How many journal entries are newer than what the AI has been told.
    qsizetype unsyncedLogCount() const;
    const ConsumptionTotals& consumptionTotals() const;

    /// Sends the queued notes and reads everything anew. It never fails, and of overlapping loads the newest wins.
    Task<> load();
    /// Reloads when the write has succeeded, and otherwise shows its failure. Tells whether it succeeded. A write whose
    /// outcome is unknown reloads too, and its failure says what may already have happened: `consequence`, as in
    /// UnclearWrite.
    template <class T>
    Task<bool> reloadAfter(Task<T> write, QString consequence = UnclearWrite::changed)
    {
        const std::optional<Error> failure = co_await failureOf(
            UnclearWrite::after(std::move(write), [this] { return load(); }, std::move(consequence)));
        if (failure)
            m_owner.showMessage(failure->text());
        else
            co_await load();
        co_return !failure;
    }

    /// Reads the server's list of videos again; of this and the loads, the read that began last decides the list.
    Task<> readServerVideos();

    /// Leaves the read copy if the server is back, unless `holdsInput` tells that the page holds unsaved input that the
    /// reload would take away.
    Task<> recheck(Callback<bool()> holdsInput);

    /// The whole picture, from the server or from the offline library. The task does not need the session.
    Task<QByteArray> imageBytes(Id imageId) const;

    Project project;
    ProjectImages images;
    QList<ProjectVideo> videos;
    LocalVideos localVideos;
    QList<JournalEntry> log;
    QList<ProjectAiMessage> aiMessages;
    QList<ConsumptionRow> consumption;

    /// Held by each write, AI turn or other long action for as long as it runs.
    BusyFlag busy;
    /// Every load sends it, trimmed, as the journal's query.
    QString journalSearch;
    OfflineNotes notes;

private:
    bool isCurrent(int ticket) const { return m_owner.isShown() && m_loads.isCurrent(ticket); }
    Task<> readRecords(int ticket);
    Task<> readFromServer(int ticket);
    Task<> readOnline(int ticket, QString query);
    void useReadCopy();
    Task<> saveReadCopy(qint64 read);
    void take(const ProjectContent& content);

    TaskOwner& m_owner;
    AppSettings m_settings;
    Id m_projectId;
    Generation m_loads;
    /// The loads read the videos too. The ticket of the newest load stands beside it.
    Generation m_videoReads;
    int m_loadsVideoRead = 0;
    TaskQueue m_readCopyUse;
    int m_revision = 0;
    bool m_loading = true;
    bool m_offline = false;
    std::optional<Timestamp> m_offlineFetchedAt;
    QString m_error;
    /// Worked out on a worker for what a load reads, and here again only for a list that changed otherwise.
    Memo<std::pair<QList<JournalEntry>, Id>, qsizetype> m_unsynced;
    Memo<QList<ConsumptionRow>, ConsumptionTotals> m_consumptionTotals;
    QString m_journalQuery;
    QString m_originWarning;
    bool m_lacksImageLinks = false;
};

} // namespace dizur
